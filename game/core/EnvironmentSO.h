#pragma once

#include "engine/math/Color.h"
#include "game/core/PurchasableItemSO.h"

namespace engine {
class Material;
class Sprite;
class Texture;
}  // namespace engine

namespace kitefight {

// An environment the level is dressed in: surroundings, sky and ground colour.
class EnvironmentSO : public PurchasableItemSO {
public:
    using PurchasableItemSO::PurchasableItemSO;

    // The picture on the environment's button.
    engine::Sprite* cover = nullptr;
    // Main texture of the gameplay scene's environment material.
    engine::Texture* envTexture = nullptr;
    // The scene's sky.
    engine::Material* skyboxMaterial = nullptr;
    // Colour of the ground material.
    engine::Color groundColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kitefight
