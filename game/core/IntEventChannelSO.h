#pragma once

#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

// A channel that carries one 32-bit integer.
// A raise calls the listeners present at that moment, synchronously and in subscription order; with
// no listener it does nothing and is not remembered.
class IntEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(int32_t)> OnEventRaised;

    void RaiseEvent(int32_t value);
};

}  // namespace kitefight
