/*
 * Passes a float straight to the subscribed listeners, storing nothing.
 */
#include "game/core/FloatEventChannelSO.h"

namespace kitefight {

void FloatEventChannelSO::RaiseEvent(float value) {
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke(value);
}

}  // namespace kitefight
