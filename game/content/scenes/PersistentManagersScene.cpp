/*
 * Builds the scene loader, loading screen, fade image, audio, ad service and save manager, and
 * connects them through shared assets. The builders create objects and return the pieces that
 * others need; WirePersistentManagers then fills in the component fields, so a component from a
 * builder here is not ready before that. The loader holds no pointer to the loading screen or the
 * fade: it shares a progress variable and event channels with them. Creation order matters in
 * BuildPersistentManagersScene, and wiring comes last because it needs the finished parts.
 */
#include "game/content/scenes/PersistentManagersScene.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/scenes/AdService.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/FloatVariableSO.h"
#include "game/core/GameAssets.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/scenes/FadeController.h"
#include "game/scenes/LoadingInterfaceController.h"
#include "game/scenes/SceneLoader.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
namespace P = Pictures;
namespace ui = uikit;

// Does the registry lookups for the wiring in one place, so WirePersistentManagers needs no
// registry and works just as well with a struct filled by its caller. The assets must outlive the
// components that receive these pointers.
SceneFlowAssets FindSceneFlowAssets(engine::AssetRegistry& reg) {
    SceneFlowAssets found;
    found.sceneLoadProgress = &reg.Get<FloatVariableSO>(assets::SceneLoadProgress);
    found.loadMenu = &reg.Get<LoadEventChannelSO>(assets::LoadMenuChannel);
    found.loadGameplay = &reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel);
    found.toggleLoadingScreen = &reg.Get<BoolEventChannelSO>(assets::ToggleLoadingScreenChannel);
    found.onSceneReady = &reg.Get<VoidEventChannelSO>(assets::SceneReadyChannel);
    found.fadeChannel = &reg.Get<FadeEventChannelSO>(assets::FadeChannel);
    found.saveDataChannel = &reg.Get<VoidEventChannelSO>(assets::SaveDataChannel);
    found.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    found.saveSystem = &reg.Get<SaveSystem>(assets::SaveSystemAsset);
    found.musicVolumeChannel = &reg.Get<FloatEventChannelSO>(assets::MusicVolumeChannel);
    found.sfxVolumeChannel = &reg.Get<FloatEventChannelSO>(assets::SFXVolumeChannel);
    return found;
}

// The returned loader has none of its channels yet; they are set in WirePersistentManagers.
SceneLoader& BuildSceneLoader(engine::Scene& scene) {
    return scene.CreateObject("SceneLoader").AddComponent<SceneLoader>();
}

LoadingScreenParts BuildLoadingScreen(engine::Scene& scene, engine::AssetRegistry& reg) {
    LoadingScreenParts parts;
    GameObject& canvas = ui::Canvas(scene, "LoadingScreen", kLoadingScreenSortingOrder);
    // The controller sits on the canvas, not on the screen object below it. The screen is switched
    // inactive at the end of this function, and the controller's own object has to stay active to
    // bring it back.
    parts.controller = &canvas.AddComponent<LoadingInterfaceController>();

    // The screen takes every touch while it is up, so nothing behind it is pressed during a change.
    GameObject& screen = ui::Fill(canvas, "LoadingInterface");
    // This full-size picture is the one that catches the touches; the kite, the bar frame and the
    // fill switch their raycastTarget off.
    ui::Picture(screen, P::Sky(reg, "LoadingSky", P::SkyKind::Dusk, 11));
    GameObject& kite = ui::Node(screen, "LoadingKite", ui::kCentre, {0.f, -170.f}, {300.f, 300.f});
    ui::Picture(kite, P::Kite(reg, "LoadingKitePicture", P::StockKiteSchemes().front())).raycastTarget =
        false;
    ui::Label(screen, "LoadingText", "Loading...", ui::kCentre, {0.f, 90.f}, {900.f, 90.f}, 64.f,
              Color::White(), true);

    GameObject& bar = ui::Node(screen, "LoadingBar", ui::kCentre, {0.f, 220.f}, {900.f, 70.f});
    ui::Picture(bar, P::ProgressBarFrame(reg, "LoadingBarFrame", 900, 70)).raycastTarget = false;
    // Smaller than the 900 by 70 frame and centred in it, which leaves a border of 14 units at the
    // left and right and 12 at the top and bottom. Resize both together, along with the sizes
    // given to the two pictures.
    GameObject& fill = ui::Node(bar, "LoadingBarFill", ui::kCentre, {0.f, 0.f}, {872.f, 46.f});
    engine::Image& fillImage =
        ui::Picture(fill, P::ProgressBarFill(reg, "LoadingBarFillPicture", 872, 46,
                                             Color{1.f, 0.78f, 0.25f, 1.f}, Color{0.3f, 0.85f, 0.35f, 1.f}));
    fillImage.raycastTarget = false;
    // Progress is shown by uncovering the picture rather than by resizing the object: at a fill
    // amount of 0.5, 436 of the 872 units are visible and the colours are not squeezed.
    fillImage.type = engine::Image::Type::Filled;
    fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
    // Starts empty, so the bar does not appear full before any progress has been reported.
    fillImage.SetFillAmount(0.f);
    // Hidden once its children are in place. The wiring gives the controller this object together
    // with the toggle channel.
    screen.SetActive(false);

    parts.loadingInterface = &screen;
    parts.fillImage = &fillImage;
    return parts;
}

// The fade has a canvas and sorting order of its own, so it is layered independently of the
// loading screen. It needs no picture: a null sprite with a black colour is enough, and the alpha
// decides how much it covers.
FadeParts BuildFadeImage(engine::Scene& scene) {
    FadeParts parts;
    GameObject& canvas = ui::Canvas(scene, "FadeCanvas", kFadeSortingOrder);
    parts.controller = &canvas.AddComponent<FadeController>();
    GameObject& image = ui::Fill(canvas, "FadeImage");
    // Transparent at start: the first change after start-up asks for no fade.
    parts.fadeImage = &ui::Picture(image, nullptr, Color{0.f, 0.f, 0.f, 0.f});
    // The image fills the canvas even while its alpha is 0, so as a raycast target it would
    // swallow touches meant for what lies under it.
    parts.fadeImage->raycastTarget = false;
    return parts;
}

SaveManager& BuildSaveManager(engine::Scene& scene) {
    return scene.CreateObject("SaveManager").AddComponent<SaveManager>();
}

// Every part must exist here, since the components are dereferenced without a test. Asset pointers
// are passed on as they are, so one left null stays null in its component.
void WirePersistentManagers(const SceneFlowAssets& assets, const PersistentManagersParts& parts) {
    SceneLoader& loader = *parts.sceneLoader;
    loader.sceneLoadProgress = assets.sceneLoadProgress;
    loader.loadMenu = assets.loadMenu;
    loader.loadGameplay = assets.loadGameplay;
    loader.toggleLoadingScreen = assets.toggleLoadingScreen;
    loader.onSceneReady = assets.onSceneReady;
    // The same channel goes to the fade controller below. The two ends must match, or the loader's
    // requests reach nobody.
    loader.fadeRequestChannel = assets.fadeChannel;

    LoadingInterfaceController& loading = *parts.loadingScreen.controller;
    // The progress variable and the toggle channel are the very ones the loader got above: the
    // loader's side and the screen's side meet in these two assets.
    loading.loadingProgress = assets.sceneLoadProgress;
    loading.fillImage = parts.loadingScreen.fillImage;
    loading.loadingInterface = parts.loadingScreen.loadingInterface;
    loading.toggleLoadingScreen = assets.toggleLoadingScreen;

    FadeController& fade = *parts.fade.controller;
    fade.fadeImage = parts.fade.fadeImage;
    fade.fadeChannel = assets.fadeChannel;

    SaveManager& save = *parts.saveManager;
    save.SaveDataEvent = assets.saveDataChannel;
    save._dataController = assets.dataController;
    save._saveSystem = assets.saveSystem;
    // These must be the volume channels the audio manager listens on, or the stored volumes would
    // be announced without effect.
    save._changeMusicVolumeEventChannel = assets.musicVolumeChannel;
    save._changeSFXVolumeEventChannel = assets.sfxVolumeChannel;
}

void BuildPersistentManagersScene(engine::Scene& scene) {
    // Needs a current world, whose registry supplies both the pictures and the shared assets.
    engine::AssetRegistry& reg = engine::World::Current().assets();
    PersistentManagersParts parts;
    parts.sceneLoader = &BuildSceneLoader(scene);
    parts.loadingScreen = BuildLoadingScreen(scene, reg);
    parts.fade = BuildFadeImage(scene);
    // The audio manager and the rewarded-ad service come before the save manager: objects wake in
    // this order, and the audio manager must be listening on the volume channels when the save
    // manager announces the stored volumes on its creation.
    BuildAudioManager(scene.CreateObject("Audio"), reg);
    BuildAdService(scene.CreateObject("Ads"), reg);
    parts.saveManager = &BuildSaveManager(scene);
    // The found assets are a temporary, which is enough because the components keep the pointers
    // and not the struct. Audio and ads are absent from the parts: their builders received the
    // registry directly, and nothing is wired to them here.
    WirePersistentManagers(FindSceneFlowAssets(reg), parts);
}

}  // namespace kitefight
