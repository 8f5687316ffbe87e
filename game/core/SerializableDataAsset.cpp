#include "game/core/SerializableDataAsset.h"

#include <fmt/format.h>

#include <cstdint>

namespace kitefight {

namespace {
// FNV-1a, 64 bit, from a chosen offset basis.
uint64_t Fnv1a(const std::string& text, uint64_t basis) {
    uint64_t hash = basis;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}
}  // namespace

std::string SerializableDataAsset::StableGuidFor(const std::string& assetName) {
    // Two independent 64-bit hashes give the usual 32 hexadecimal digits of an asset identifier.
    const uint64_t high = Fnv1a(assetName, 0xcbf29ce484222325ull);
    const uint64_t low = Fnv1a(assetName, 0x84222325cbf29ce4ull);
    return fmt::format("{:016x}{:016x}", high, low);
}

void SerializableDataAsset::OnEnable() {
    if (_guid.empty()) _guid = StableGuidFor(name());
}

}  // namespace kitefight
