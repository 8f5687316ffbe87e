/*
 * Passes an integer straight to the subscribed listeners, storing nothing.
 */
#include "game/core/IntEventChannelSO.h"

namespace kitefight {

void IntEventChannelSO::RaiseEvent(int32_t value) {
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke(value);
}

}  // namespace kitefight
