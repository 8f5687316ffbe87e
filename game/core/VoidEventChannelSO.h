#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

// A channel that carries no payload: the message is the raise itself.
// A raise calls the listeners present at that moment, synchronously and in subscription order; with
// no listener it does nothing and is not remembered.
class VoidEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void()> OnEventRaised;

    void RaiseEvent();
};

}  // namespace kitefight
