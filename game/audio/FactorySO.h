#pragma once

#include "engine/core/Asset.h"
#include "game/audio/IFactory.h"

namespace kitefight {

// A factory that is a data asset, so pools can name it.
template <class T>
class FactorySO : public engine::Asset, public IFactory<T> {
public:
    T* Create() override = 0;
};

}  // namespace kitefight
