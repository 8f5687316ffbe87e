#pragma once

#include "game/core/PurchasableItemSO.h"

namespace engine {
class Sprite;
}

namespace kitefight {

// A kite the player can fly.
class KiteSO : public PurchasableItemSO {
public:
    using PurchasableItemSO::PurchasableItemSO;

    // The kite's picture: shown in the kite carousel and, once chosen, drawn as the player's kite.
    engine::Sprite* sprite = nullptr;
};

}  // namespace kitefight
