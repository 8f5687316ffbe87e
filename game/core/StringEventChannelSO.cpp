/*
 * Passes a raised text on to the channel's listeners when there are any.
 */
#include "game/core/StringEventChannelSO.h"

namespace kitefight {

void StringEventChannelSO::RaiseEvent(const std::string& value) {
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke(value);
}

}  // namespace kitefight
