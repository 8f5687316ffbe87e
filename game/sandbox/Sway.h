#pragma once

#include "engine/core/Component.h"

namespace kitefight {

// Sways its object to and fro once the scene runs.
class Sway : public engine::Component {
protected:
    void Start() override;
};

}  // namespace kitefight
