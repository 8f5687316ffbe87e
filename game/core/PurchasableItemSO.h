#pragma once

#include <string>

#include "game/core/SerializableDataAsset.h"

namespace kitefight {

// Common base of the items the player chooses from: kites, reels and environments.
class PurchasableItemSO : public SerializableDataAsset {
public:
    using SerializableDataAsset::SerializableDataAsset;

    // The name the menus show under the item's picture: a player picks by look and by name.
    std::string displayName;
};

}  // namespace kitefight
