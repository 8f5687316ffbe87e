#include "engine/core/Asset.h"

namespace engine {

AssetRegistry::~AssetRegistry() { Clear(); }

void AssetRegistry::Clear() {
    // Disable in reverse creation order: later assets may reference earlier ones.
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) (*it)->OnDisable();
    _byName.clear();
    while (!_order.empty()) _order.pop_back();
}

}  // namespace engine
