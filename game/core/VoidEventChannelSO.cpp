/*
 * Notifies the channel's listeners of a raise when there are any.
 */
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

void VoidEventChannelSO::RaiseEvent() {
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke();
}

}  // namespace kitefight
