/*
 * Builds the plain main menu and makes its Play button start a level. Lookup, construction and
 * wiring are separate functions that BuildMainMenuScene chains together. Construction leaves a
 * first caption in place, and the wiring then replaces it from the player data and adds the click
 * action.
 */
#include "game/content/scenes/MainMenuScene.h"

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
namespace P = Pictures;
namespace ui = uikit;

namespace {
// Levels are counted from 0 in the data and from 1 on screen: index 0 reads "Level 1" and index 4
// "Level 5".
std::string LevelCaption(int levelIndex) { return "Level " + std::to_string(levelIndex + 1); }
}  // namespace

MainMenuAssets FindMainMenuAssets(engine::AssetRegistry& reg) {
    MainMenuAssets found;
    found.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    found.gameplayScene = &reg.Get<GameSceneSO>(assets::GameplaySceneSO);
    found.loadGameplayChannel = &reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel);
    return found;
}

// The sky is made first so that the later nodes lie over it. Sky, kite and banner are decoration
// and do not catch touches.
MainMenuParts BuildMainMenu(engine::Scene& scene, engine::AssetRegistry& reg) {
    MainMenuParts parts;
    GameObject& canvas = ui::Canvas(scene, "MainMenuCanvas", 0);
    GameObject& sky = ui::Fill(canvas, "MainMenuSky");
    ui::Picture(sky, P::Sky(reg, "MainMenuSkyPicture", P::SkyKind::Day, 5)).raycastTarget = false;

    GameObject& kite = ui::Node(canvas, "MainMenuKite", ui::kCentre, {600.f, 60.f}, {340.f, 340.f});
    // Uses the first stock scheme, so the list must not be empty.
    ui::Picture(kite, P::Kite(reg, "MainMenuKitePicture", P::StockKiteSchemes().front())).raycastTarget =
        false;
    GameObject& title = ui::Node(canvas, "MainMenuTitle", ui::kTop, {0.f, 230.f}, {1300.f, 260.f});
    ui::Picture(title, P::TitleBanner(reg, "MainMenuBanner", 1300, 260, Color{0.80f, 0.15f, 0.20f, 1.f}))
        .raycastTarget = false;
    ui::Label(title, "MainMenuTitleText", "Kite Fight", ui::kCentre, {0.f, -16.f}, {1000.f, 160.f}, 120.f,
              Color::White(), true);

    // Reads "Level 1" until WireMainMenu puts in the real level.
    parts.levelText = &ui::Label(canvas, "MainMenuLevelText", LevelCaption(0), ui::kCentre, {0.f, 110.f},
                                 {900.f, 90.f}, 60.f, Color{0.12f, 0.16f, 0.35f, 1.f}, true);
    // The corner radius of 70 is half the height of 140, giving fully round ends.
    parts.play = &ui::Button(canvas, "MenuPlayButton",
                             P::Panel(reg, "Button_MenuPlay", 440, 140, 70.f, Color{0.20f, 0.62f, 0.32f, 1.f},
                                      Color{1.f, 1.f, 1.f, 0.9f}, 4.f),
                             ui::kCentre, {0.f, 260.f}, {440.f, 140.f}, nullptr,
                             P::IconPicture(reg, "Icon_Play", P::Icon::Play, 96), "PLAY", 60.f);
    // Enter or Space plays.
    canvas.AddComponent<DialogKeys>().submit = parts.play;
    parts.canvas = &canvas;
    return parts;
}

void WireMainMenu(const MainMenuAssets& assets, const MainMenuParts& parts) {
    DataControllerSO* data = assets.dataController;
    // UnlockedLevels serves as a zero-based index: a value of 3 shows "Level 4", and the click
    // below stores 3.
    parts.levelText->text = LevelCaption(data->UnlockedLevels());
    // Captured by value, since the struct passed in by BuildMainMenuScene is a temporary. The
    // level is read again at the click, so Play follows the data as it is then, not as it was when
    // the caption was written.
    parts.play->onClick.Add(parts.play, [assets] {
        // Must come before the event, so that the choice is already stored when loading begins.
        assets.dataController->selectedLevel = assets.dataController->UnlockedLevels();
        assets.loadGameplayChannel->RaiseEvent(assets.gameplayScene, true, true);
    });
}

void BuildMainMenuScene(engine::Scene& scene) {
    engine::AssetRegistry& reg = engine::World::Current().assets();
    // C++ does not fix which argument is evaluated first; that is harmless because lookup and
    // construction do not use each other's results.
    WireMainMenu(FindMainMenuAssets(reg), BuildMainMenu(scene, reg));
}

}  // namespace kitefight
