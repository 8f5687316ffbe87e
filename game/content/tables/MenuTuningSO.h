#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/content/pictures/Pictures.h"

namespace kitefight {

// The settings of the menu scene: the store addresses, the panels' animation time, the number of level
// buttons and the backdrops the main panel picks from. The menu scene builds from the run's one
// instance (assets::MenuTuning); a test builds from its own and changes what it needs.
class MenuTuningSO : public engine::Asset {
public:
    // The store's details link; the package identifier is appended, percent-encoded, as the value of
    // its `id` parameter, so the store shows this very app, ready to be rated.
    std::string storeDetailsUrl = "https://play.google.com/store/apps/details?id=";
    // The store's page listing the maker's games.
    std::string moreGamesUrl = "https://play.google.com/store/apps/developer?id=Kitefight+Games";

    // Seconds of a panel's slide and fade and of each item's pop.
    float panelFadeTime = 0.8f;
    // One button per level of the game (levels 0 to 9).
    int levelCount = 10;

    // The backdrops of the main panel: painted while the scene loads, one picked at random at start.
    struct Backdrop {
        Pictures::Scenery scenery;
        Pictures::SkyKind light;
        uint32_t seed;
    };
    std::vector<Backdrop> backdrops{
        {Pictures::Scenery::Rooftops, Pictures::SkyKind::Day, 11},
        {Pictures::Scenery::Hills, Pictures::SkyKind::Dusk, 12},
        {Pictures::Scenery::Seaside, Pictures::SkyKind::Day, 13},
        {Pictures::Scenery::Village, Pictures::SkyKind::Night, 14},
    };
};

}  // namespace kitefight
