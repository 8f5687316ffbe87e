#pragma once

#include "engine/math/Color.h"
#include "game/core/PurchasableItemSO.h"

namespace engine {
class Sprite;
}

namespace kitefight {

// A reel: the colour of the player's string.
class ReelSO : public PurchasableItemSO {
public:
    using PurchasableItemSO::PurchasableItemSO;

    // The string colour; copied to the player data when the reel is chosen.
    engine::Color reelColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The reel's picture in the reel carousel.
    engine::Sprite* reelSprite = nullptr;
};

}  // namespace kitefight
