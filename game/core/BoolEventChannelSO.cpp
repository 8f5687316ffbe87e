/*
 * Hands a raised flag to the listeners, if there are any.
 */
#include "game/core/BoolEventChannelSO.h"

namespace kitefight {

void BoolEventChannelSO::RaiseEvent(bool value) {
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke(value);
}

}  // namespace kitefight
