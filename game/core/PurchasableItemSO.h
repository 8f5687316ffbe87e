#pragma once

#include "game/core/SerializableDataAsset.h"

namespace kitefight {

// Common base of the items the player chooses from: kites, reels and environments.
class PurchasableItemSO : public SerializableDataAsset {
public:
    using SerializableDataAsset::SerializableDataAsset;
};

}  // namespace kitefight
