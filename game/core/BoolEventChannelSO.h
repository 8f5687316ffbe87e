#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

// A channel that carries one flag (for example: show or hide the loading screen).
// A raise calls the listeners present at that moment, synchronously and in subscription order; with
// no listener it does nothing and is not remembered.
class BoolEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(bool)> OnEventRaised;

    void RaiseEvent(bool value);
};

}  // namespace kitefight
