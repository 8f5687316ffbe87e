/*
 * Turns separately built menu parts into one working path: main panel, kites, reels, environments,
 * levels, and back again. Each Wire step fills its own panel's manager with data assets and with
 * the root objects of the neighbouring panels, then binds that panel's buttons to the manager's
 * methods. A click therefore runs a manager method first and, where a panel opens, that panel's
 * fade-in next. No step reads what another step wrote, so their order is free, but the parts a
 * step binds must be built before it.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/MenuParts.h"
#include "game/content/tables/MenuTuningSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/menus/EnvironmentSelectionManager.h"
#include "game/menus/KiteSelectionManager.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuAnimationScript.h"
#include "game/menus/ReelSelectionManager.h"

namespace kitefight {

namespace {

// A button that does `operation` on `target`; when `opens` is given, that panel then comes in with its
// animation (it is active by then: the operation shows it first).
template <typename T>
void OnClick(engine::Button& button, T& target, void (T::*operation)(), const MenuPanel* opens = nullptr) {
    // Reads the animation now, not at the click, so the handler keeps no pointer to the MenuPanel,
    // which may be a local of the caller and gone by then. The target is held by reference and
    // must live as long as the button can be clicked. A neighbour that was left
    // default-constructed has a null animation, and its click then just runs the operation.
    MenuAnimationScript* animation = opens != nullptr ? opens->animation : nullptr;
    button.onClick.Add(&button, [&target, operation, animation] {
        (target.*operation)();
        if (animation != nullptr) animation->PanelFadeIn();
    });
}

}  // namespace

void WireMenu(const MenuParts& parts, const MenuAssets& assets) {
    WireMainPanel(parts.main, parts.canvas, parts.kite, parts.exit, parts.rateUs, assets);
    WireKitePanel(parts.kite, parts.main, parts.reel, assets);
    WireReelPanel(parts.reel, parts.kite, parts.environment, assets);
    WireEnvironmentPanel(parts.environment, parts.reel, parts.level, assets);
    WireLevelPanel(parts.level, parts.environment, assets);
}

// The two dialogs have no manager of their own: their buttons are bound to the main panel's
// manager as well. Both dialogs must therefore be built before this step, while from the kite
// panel it takes just the root and the animation, which may be null here.
void WireMainPanel(const MainPanel& main, const MenuCanvas& canvas, const KitePanel& kite,
                   const MenuDialog& exit, const MenuDialog& rateUs, const MenuAssets& assets) {
    MainMenuManager& manager = *main.manager;
    manager.exitPanel = exit.panel;
    manager.exitDialog = exit.dialog;
    manager.rateUsPanel = rateUs.panel;
    manager.rateUsDialog = rateUs.dialog;
    manager.kiteSelectionMenu = kite.carousel.panel.root;
    manager.backgrounds = assets.backgrounds;
    manager.bgImage = canvas.background;
    // Without a tuning asset, as in a test that leaves it out, both addresses keep the values the
    // manager already has.
    if (assets.tuning != nullptr) {
        manager.storeDetailsUrl = assets.tuning->storeDetailsUrl;
        manager.moreGamesUrl = assets.tuning->moreGamesUrl;
    }

    // Play is the one button here that leads to another panel, so it alone passes one to fade in.
    OnClick(*main.play, manager, &MainMenuManager::Play, &kite.carousel.panel);
    OnClick(*main.more, manager, &MainMenuManager::More);
    OnClick(*main.exit, manager, &MainMenuManager::ShowExitDialog);
    OnClick(*exit.confirm, manager, &MainMenuManager::ExitGame);
    OnClick(*exit.dismiss, manager, &MainMenuManager::HideExitDialog);
    OnClick(*rateUs.confirm, manager, &MainMenuManager::RateUs);
    OnClick(*rateUs.dismiss, manager, &MainMenuManager::HideRateUsDialog);
}

void WireKitePanel(const KitePanel& kite, const MainPanel& main, const ReelPanel& reel,
                   const MenuAssets& assets) {
    KiteSelectionManager& manager = *kite.manager;
    const CarouselPanel& c = kite.carousel;
    manager.kites = assets.kites;
    manager.kiteImage = c.picture;
    manager.kiteNameText = c.name;
    manager.nextKiteButton = c.next;
    manager.previousKiteButton = c.previous;
    manager.dataController = assets.dataController;
    // The manager gets the roots of both neighbours, one for Select and one for Back. The matching
    // fade-ins are not its business: they are bound below with the same two panels, so a change of
    // destination has to be made in both places.
    manager.reelSelectionMenu = reel.carousel.panel.root;
    manager.mainMenu = main.panel.root;

    OnClick(*c.next, manager, &KiteSelectionManager::NextKite);
    OnClick(*c.previous, manager, &KiteSelectionManager::PreviousKite);
    OnClick(*c.select, manager, &KiteSelectionManager::SelectKite, &reel.carousel.panel);
    OnClick(*c.back, manager, &KiteSelectionManager::Back, &main.panel);
}

void WireReelPanel(const ReelPanel& reel, const KitePanel& kite, const EnvironmentPanel& environment,
                   const MenuAssets& assets) {
    ReelSelectionManager& manager = *reel.manager;
    const CarouselPanel& c = reel.carousel;
    manager.reels = assets.reels;
    manager.reelImage = c.picture;
    manager.reelNameText = c.name;
    manager.nextReelButton = c.next;
    manager.previousReelButton = c.previous;
    manager.dataController = assets.dataController;
    // Same pattern as the kite panel, one step further along: forward is the environment grid,
    // back is the kite carousel.
    manager.envSelectionMenu = environment.panel.root;
    manager.kiteSelectionMenu = kite.carousel.panel.root;

    OnClick(*c.next, manager, &ReelSelectionManager::NextReel);
    OnClick(*c.previous, manager, &ReelSelectionManager::PreviousReel);
    OnClick(*c.select, manager, &ReelSelectionManager::SelectReel, &environment.panel);
    OnClick(*c.back, manager, &ReelSelectionManager::Back, &kite.carousel.panel);
}

void WireEnvironmentPanel(const EnvironmentPanel& environment, const ReelPanel& reel, const LevelPanel& level,
                          const MenuAssets& assets) {
    EnvironmentSelectionManager& manager = *environment.manager;
    manager.dataController = assets.dataController;
    manager.levelSelectionMenu = level.panel.root;
    manager.reelSelectionMenu = reel.carousel.panel.root;
    manager.environments = assets.environments;
    // Buttons and environments are matched by index, so both lists must be in the same order.
    manager.envButtons = environment.buttons;

    MenuAnimationScript* levelAnimation = level.panel.animation;
    // Stops at the shorter list: with six buttons and four environments, indices 0 to 3 are wired
    // and the last two buttons get neither name nor handler. The names list must reach as far as
    // that, and the environments within it must not be null, since their display names are read
    // here.
    for (size_t i = 0; i < environment.buttons.size() && i < assets.environments.size(); ++i) {
        EnvironmentSO* choice = assets.environments[i];
        environment.names[i]->text = choice->displayName;
        // Bound by hand because OnClick takes methods without arguments, and this one needs its
        // environment. Each handler holds its own choice pointer. The level panel must have its
        // animation, as the handler calls it directly.
        environment.buttons[i]->onClick.Add(environment.buttons[i], [&manager, choice, levelAnimation] {
            manager.TrySelectEnvironment(choice);
            levelAnimation->PanelFadeIn();
        });
    }
    OnClick(*environment.back, manager, &EnvironmentSelectionManager::Back, &reel.carousel.panel);
}

void WireLevelPanel(const LevelPanel& level, const EnvironmentPanel& environment, const MenuAssets& assets) {
    LevelSelectionManager& manager = *level.manager;
    manager.dataController = assets.dataController;
    manager.gameplayScene = assets.gameplayScene;
    // Takes the environment panel's root object, despite the field's name, not its manager
    // component.
    manager.envSelectionManager = environment.panel.root;
    manager.levelBtns = level.buttons;
    manager.loadGameplayChannel = assets.loadGameplayChannel;

    for (size_t i = 0; i < level.buttons.size(); ++i) {
        // Levels are passed counting from zero: the first button calls LoadGameplay(0), the third
        // LoadGameplay(2). The number is captured by value, so each handler keeps its own. No
        // panel is faded in, because this click asks for gameplay rather than another menu page.
        const int number = static_cast<int>(i);
        level.buttons[i]->onClick.Add(level.buttons[i], [&manager, number] { manager.LoadGameplay(number); });
    }
    OnClick(*level.back, manager, &LevelSelectionManager::Back, &environment.panel);
}

}  // namespace kitefight
