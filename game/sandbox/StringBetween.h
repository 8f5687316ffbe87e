#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace kitefight {

// Keeps the line renderer of its object between two transforms.
class StringBetween : public engine::Component {
public:
    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;

protected:
    void Update() override;
};

}  // namespace kitefight
