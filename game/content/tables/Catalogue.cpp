/*
 * Turns three constant tables into the assets a player can choose from and gathers them in one
 * Catalogue. CreateCatalogue first looks for a registered catalogue and returns it if found;
 * otherwise it walks the kite, reel and environment tables in turn. For each row it creates the
 * item under its fixed name and GUID, has Pictures make the images, and appends a pointer to the
 * matching list. Each list therefore keeps the order of its table.
 */
#include "game/content/tables/Catalogue.h"

#include <string>

#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/content/pictures/Pictures.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/KiteSO.h"
#include "game/core/ReelSO.h"

namespace kitefight {

namespace {

// Identifiers are fixed here once and for all: save files refer to them.
struct KiteEntry {
    const char* name;
    const char* guid;
    const char* displayName;
};
// Row order matters beyond the list order: a kite's colour scheme is chosen by its row index, so
// inserting or moving a row repaints the kites after it.
constexpr KiteEntry kKites[] = {
    {"Kite_Diagonal", "5f0c2a8e-1b4d-4c61-9a3e-0d2f6b7c8a11", "Split Sail"},
    {"Kite_Circle", "a1d9e3b2-77c4-4f0a-8b5e-2c6d9e0f1a22", "Bullseye"},
    {"Kite_Crescent", "c3e1f5a4-2d6b-4e8c-9f1a-3b5d7e9f0b33", "Crescent Moon"},
    {"Kite_Stripes", "e5a3b7c6-4f8d-4a0e-8b2c-4d6f8a0b1c44", "Three Bands"},
    {"Kite_Star", "07c5d9e8-6b0f-4c2a-9d4e-5f7b9c1d2e55", "Lone Star"},
    {"Kite_Quarters", "29e7fb0a-8d2b-4e4c-8f6a-6b9d1e3f4a66", "Pinwheel"},
    {"Kite_Cap", "4b09ad2c-af4d-4a6e-9b8c-7d1f3a5b6c77", "Top Cap"},
    {"Kite_Border", "6d2bcf4e-c16f-4c8a-8dae-8f3b5c7d8e88", "Framed Diamond"},
};

struct ReelEntry {
    const char* name;
    const char* guid;
    const char* displayName;
    engine::Color color;
};
const ReelEntry kReels[] = {
    {"Reel_Crimson", "8f4de16a-e38b-4eac-9fc0-9b5d7e9f0a99", "Crimson", {0.86f, 0.12f, 0.18f, 1.f}},
    {"Reel_Saffron", "a16f038c-05ad-4ace-8b1e-ad7f9b1c2baa", "Saffron", {1.00f, 0.60f, 0.10f, 1.f}},
    {"Reel_Emerald", "c381259e-27cf-4cf0-9d3a-bf9b1d3e4cbb", "Emerald", {0.10f, 0.70f, 0.35f, 1.f}},
    {"Reel_Indigo", "e5a347b0-49e1-4e12-8f5c-c1bd3f5a6dcc", "Indigo", {0.25f, 0.25f, 0.85f, 1.f}},
    {"Reel_Magenta", "07c569d2-6b03-4034-9b7e-d3df5b7c8edd", "Magenta", {0.90f, 0.20f, 0.70f, 1.f}},
    {"Reel_Ivory", "29e78bf4-8d25-4256-8d9a-e5f17d9e0fee", "Ivory", {0.97f, 0.95f, 0.88f, 1.f}},
};

struct EnvironmentEntry {
    const char* name;
    const char* guid;
    const char* displayName;
    Pictures::SkyKind sky;
    Pictures::Scenery scenery;
    // Passed alike to the sky, the surroundings and the cover of one environment.
    uint32_t seed;
};
constexpr EnvironmentEntry kEnvironments[] = {
    {"Env_RooftopsDay", "4b09ad16-af47-4478-9fbc-f7139fb1a0ff", "Rooftops", Pictures::SkyKind::Day,
     Pictures::Scenery::Rooftops, 3},
    {"Env_HillsDusk", "6d2bcf38-c169-469a-8dde-0935b1d3c201", "Dusk Hills", Pictures::SkyKind::Dusk,
     Pictures::Scenery::Hills, 5},
    {"Env_VillageNight", "8f4de15a-e38b-48bc-9f0a-2b57d3f5e312", "Night Village", Pictures::SkyKind::Night,
     Pictures::Scenery::Village, 7},
    {"Env_SeasideDay", "a16f037c-05ad-4ade-8b2c-4d79f5b7a423", "Seaside", Pictures::SkyKind::Day,
     Pictures::Scenery::Seaside, 9},
};

}  // namespace

Catalogue& CreateCatalogue(engine::AssetRegistry& registry) {
    // A second call must stop here, or every item would be created again under a name and GUID
    // already used.
    if (auto* existing = registry.Find<Catalogue>("Catalogue")) return *existing;
    Catalogue& catalogue = registry.Create<Catalogue>("Catalogue");

    const auto schemes = Pictures::StockKiteSchemes();
    for (size_t i = 0; i < std::size(kKites); ++i) {
        auto& kite = registry.Create<KiteSO>(kKites[i].name, kKites[i].guid);
        kite.displayName = kKites[i].displayName;
        // The modulo lets the table outgrow the schemes: with 6 schemes, row 7 would reuse scheme
        // 1. It needs at least one scheme, as a remainder by zero is undefined.
        kite.sprite =
            Pictures::Kite(registry, std::string(kKites[i].name) + "_Sprite", schemes[i % schemes.size()]);
        catalogue.kites.push_back(&kite);
        // Enemies share the kite's own sprite, so entry i here shows the same picture as kites[i].
        catalogue.enemyKiteSprites.push_back(kite.sprite);
    }
    for (const auto& entry : kReels) {
        auto& reel = registry.Create<ReelSO>(entry.name, entry.guid);
        reel.displayName = entry.displayName;
        reel.reelColor = entry.color;
        reel.reelSprite = Pictures::Reel(registry, std::string(entry.name) + "_Sprite", entry.color);
        catalogue.reels.push_back(&reel);
    }
    for (const auto& entry : kEnvironments) {
        auto& env = registry.Create<EnvironmentSO>(entry.name, entry.guid);
        env.displayName = entry.displayName;
        // Prefix for the names of the derived assets, for example Env_HillsDusk_Sky and
        // Env_HillsDusk_Cover.
        const std::string name = entry.name;
        engine::Sprite* sky = Pictures::Sky(registry, name + "_Sky", entry.sky, entry.seed);
        auto& skyMaterial = registry.Create<engine::Material>(name + "_SkyMaterial");
        // The material and envTexture take just the texture out of the sprite made for them,
        // whereas the cover is kept as returned.
        skyMaterial.mainTexture = sky->texture;
        env.skyboxMaterial = &skyMaterial;
        env.envTexture =
            Pictures::Surroundings(registry, name + "_Surroundings", entry.scenery, entry.sky, entry.seed)
                ->texture;
        // Must be set before the cover is made, because the cover is painted with this ground
        // colour.
        env.groundColor = Pictures::SuggestedGroundColor(entry.scenery, entry.sky);
        env.cover = Pictures::EnvironmentCover(registry, name + "_Cover", entry.scenery, entry.sky,
                                               env.groundColor, entry.seed);
        catalogue.environments.push_back(&env);
    }
    return catalogue;
}

}  // namespace kitefight
