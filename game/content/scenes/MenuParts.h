#pragma once

#include <vector>

namespace engine {
class AssetRegistry;
class Button;
class GameObject;
class Image;
class Scene;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class EnvironmentSO;
class EnvironmentSelectionManager;
class GameSceneSO;
class KiteSO;
class KiteSelectionManager;
class LevelSelectionManager;
class LoadEventChannelSO;
class MainMenuManager;
class MenuAnimationScript;
class MenuFocus;
class MenuTuningSO;
class ReelSO;
class ReelSelectionManager;

// The menu scene is built in parts, each by one function that returns what it made; WireMenu then sets
// every pointer from one part to another and from the managers to the run's data assets, and binds the
// buttons. Builders give a part its looks and the pointers inside it; nothing is found by name. The
// content's scene builder and the menu tests build with the same functions.

// The data assets the scene refers to. The content takes them from the run's registry (MenuAssetsOf);
// a test makes its own and leaves out what it does not use.
struct MenuAssets {
    const MenuTuningSO* tuning = nullptr;
    DataControllerSO* dataController = nullptr;
    std::vector<KiteSO*> kites;
    std::vector<ReelSO*> reels;
    std::vector<EnvironmentSO*> environments;
    std::vector<engine::Sprite*> backgrounds;  // painted from the tuning's backdrops
    GameSceneSO* gameplayScene = nullptr;
    LoadEventChannelSO* loadGameplayChannel = nullptr;
};

// The run's data assets, as the content creates them; paints the backdrops on the first call.
MenuAssets MenuAssetsOf(engine::AssetRegistry& registry);

// What every panel has: its object (centred on the canvas, so its local and anchored positions agree),
// the slide-and-fade animation and the keyboard and controller focus.
struct MenuPanel {
    engine::GameObject* root = nullptr;
    MenuAnimationScript* animation = nullptr;
    MenuFocus* focus = nullptr;
};

// The canvas with the backdrop image the main panel shows its background in.
struct MenuCanvas {
    engine::GameObject* canvas = nullptr;  // "MenuCanvas", a scene root
    engine::Image* background = nullptr;
    // "MenuPageButtons": a place for buttons that stay up on every page (the jukebox's), drawn over
    // the pages and under the overlay dialogs, which cover them as they cover the pages.
    engine::GameObject* pageButtons = nullptr;
};
MenuCanvas BuildMenuCanvas(engine::Scene& scene);

// The main panel: title, Play, More games and Exit, and a free place for the settings button.
struct MainPanel {
    MenuPanel panel;
    MainMenuManager* manager = nullptr;
    engine::GameObject* title = nullptr;
    engine::Button* play = nullptr;
    engine::Button* more = nullptr;
    engine::Button* exit = nullptr;
    // Top right, empty: where the sound settings' open button goes.
    engine::GameObject* settingsSlot = nullptr;
};
MainPanel BuildMainPanel(engine::AssetRegistry& pictures, engine::GameObject& canvas,
                         const MenuAssets& assets);

// An overlay dialog of the main panel: a dimmed panel, inactive, holding a dialog box at scale 0.
struct MenuDialog {
    engine::GameObject* panel = nullptr;
    engine::Transform* dialog = nullptr;
    MenuFocus* focus = nullptr;
    engine::Button* confirm = nullptr;  // Exit, or Rate us
    engine::Button* dismiss = nullptr;  // Stay, or Later
};
MenuDialog BuildExitDialog(engine::AssetRegistry& pictures, engine::GameObject& canvas);
MenuDialog BuildRateUsDialog(engine::AssetRegistry& pictures, engine::GameObject& canvas);

// A carousel panel (kites or reels): the item's picture on a card with its name under it, Previous and
// Next beside it, Select under it and Back in the corner. Inactive.
struct CarouselPanel {
    MenuPanel panel;
    engine::Image* picture = nullptr;
    engine::Text* name = nullptr;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
    engine::Button* select = nullptr;
    engine::Button* back = nullptr;
};
struct KitePanel {
    CarouselPanel carousel;
    KiteSelectionManager* manager = nullptr;
};
struct ReelPanel {
    CarouselPanel carousel;
    ReelSelectionManager* manager = nullptr;
};
KitePanel BuildKitePanel(engine::AssetRegistry& pictures, engine::GameObject& canvas,
                         const MenuAssets& assets);
ReelPanel BuildReelPanel(engine::AssetRegistry& pictures, engine::GameObject& canvas,
                         const MenuAssets& assets);

// The environment grid: one button per environment with its name under it, and Back. Inactive.
struct EnvironmentPanel {
    MenuPanel panel;
    EnvironmentSelectionManager* manager = nullptr;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> names;
    engine::Button* back = nullptr;
};
EnvironmentPanel BuildEnvironmentPanel(engine::AssetRegistry& pictures, engine::GameObject& canvas,
                                       const MenuAssets& assets);

// Level selection: one button per level (its number, a caption, and the lock marker as child 2), and
// Back. Inactive.
struct LevelPanel {
    MenuPanel panel;
    LevelSelectionManager* manager = nullptr;
    std::vector<engine::Button*> buttons;
    engine::Button* back = nullptr;
};
LevelPanel BuildLevelPanel(engine::AssetRegistry& pictures, engine::GameObject& canvas,
                           const MenuAssets& assets);

struct MenuParts {
    MenuCanvas canvas;
    MainPanel main;
    KitePanel kite;
    ReelPanel reel;
    EnvironmentPanel environment;
    LevelPanel level;
    MenuDialog exit;
    MenuDialog rateUs;
};

// Builds every part of the menu under the canvas, in drawing order (the overlays last).
MenuParts BuildMenuParts(engine::Scene& scene, engine::AssetRegistry& pictures, const MenuAssets& assets);

// The one place where the parts are connected. WireMenu does all of it; a test that builds only some
// parts calls the steps for those.
void WireMenu(const MenuParts& parts, const MenuAssets& assets);
void WireMainPanel(const MainPanel& main, const MenuCanvas& canvas, const KitePanel& kite,
                   const MenuDialog& exit, const MenuDialog& rateUs, const MenuAssets& assets);
void WireKitePanel(const KitePanel& kite, const MainPanel& main, const ReelPanel& reel,
                   const MenuAssets& assets);
void WireReelPanel(const ReelPanel& reel, const KitePanel& kite, const EnvironmentPanel& environment,
                   const MenuAssets& assets);
void WireEnvironmentPanel(const EnvironmentPanel& environment, const ReelPanel& reel, const LevelPanel& level,
                          const MenuAssets& assets);
void WireLevelPanel(const LevelPanel& level, const EnvironmentPanel& environment, const MenuAssets& assets);

// The menu scene: every panel of the path from the main menu to a level.
void BuildMenuScene(engine::Scene& scene);

}  // namespace kitefight
