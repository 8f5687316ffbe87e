#pragma once

#include "engine/core/Asset.h"

namespace kitefight {

// A float shared between components through an asset (for example the progress of a scene load,
// 0 to 1, written by the scene loader and read by the loading screen).
class FloatVariableSO : public engine::Asset {
public:
    float value = 0.0f;
};

}  // namespace kitefight
