#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

// A channel that carries one float (for example: a normalised volume).
// A raise calls the listeners present at that moment, synchronously and in subscription order; with
// no listener it does nothing and is not remembered.
class FloatEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(float)> OnEventRaised;

    void RaiseEvent(float value);
};

}  // namespace kitefight
