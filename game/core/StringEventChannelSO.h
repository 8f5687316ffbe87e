#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

// A channel that carries one text.
// A raise calls the listeners present at that moment, synchronously and in subscription order; with
// no listener it does nothing and is not remembered.
class StringEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(const std::string&)> OnEventRaised;

    void RaiseEvent(const std::string& value);
};

}  // namespace kitefight
