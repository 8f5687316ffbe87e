#pragma once

#include <vector>

#include "engine/core/Asset.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace kitefight {

class EnvironmentSO;
class KiteSO;
class ReelSO;

// The items a player can choose: kites, reels (string colours) and environments, with their pictures.
struct Catalogue : engine::Asset {
    std::vector<KiteSO*> kites;
    std::vector<ReelSO*> reels;
    std::vector<EnvironmentSO*> environments;
    std::vector<engine::Sprite*> enemyKiteSprites;  // the looks enemy kites draw from
};

// Creates the item assets once (idempotent) and returns them.
Catalogue& CreateCatalogue(engine::AssetRegistry& registry);

}  // namespace kitefight
