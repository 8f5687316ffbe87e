/*
 * Assembles the start-up scene from separate steps: find the shared assets, build the backdrop,
 * build the consent panel on its canvas, create the loader, then connect them. The builders leave
 * the loader's fields unset, and the wiring step fills them and binds the consent buttons to its
 * methods. From then on the flow belongs to the loader, which acts on the player's answer through
 * those bindings.
 */
#include "game/content/scenes/StartupScene.h"

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/ConsentPanel.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/persistence/SaveSystem.h"
#include "game/scenes/InitializationLoader.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
namespace ui = uikit;

// Get hands back references, so each field ends up pointing at an asset the registry holds, not at
// a copy.
StartupAssets FindStartupAssets(engine::AssetRegistry& reg) {
    StartupAssets found;
    found.persistentManagersScene = &reg.Get<GameSceneSO>(assets::PersistentManagersSceneSO);
    found.menuScene = &reg.Get<GameSceneSO>(assets::MainMenuSceneSO);
    found.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    found.loadMenuChannel = &reg.Get<LoadEventChannelSO>(assets::LoadMenuChannel);
    found.saveDataChannel = &reg.Get<VoidEventChannelSO>(assets::SaveDataChannel);
    found.saveSystem = &reg.Get<SaveSystem>(assets::SaveSystemAsset);
    return found;
}

GameObject& BuildStartupBackdrop(engine::Scene& scene) {
    GameObject& canvas = ui::Canvas(scene, "StartupCanvas", 0);
    // Flat bands of colour only, light towards the horizon: this is the first frame a player sees, and
    // a painted picture would delay it.
    GameObject& sky = ui::Fill(canvas, "StartupSky");
    constexpr int kBands = 12;
    const Color top{0.22f, 0.45f, 0.80f, 1.f};
    const Color horizon{0.78f, 0.88f, 0.97f, 1.f};
    for (int i = 0; i < kBands; ++i) {
        // Dividing by kBands - 1 makes the last band exactly the horizon colour: t runs 0, 1/11,
        // ... 1. At least two bands are needed, or this divides zero by zero.
        const float t = static_cast<float>(i) / static_cast<float>(kBands - 1);
        const float height = 1080.f / kBands;
        // Each band is 1080 / 12 = 90 high, centred at 45, 135, ... 1035. The extra unit of height
        // makes neighbours overlap by one, so rounding can't open a seam between them.
        GameObject& band = ui::Node(sky, "StartupSkyBand" + std::to_string(i), ui::kTop,
                                    {0.f, height * (static_cast<float>(i) + 0.5f)}, {1920.f, height + 1.f});
        ui::Picture(band, nullptr, Color::Lerp(top, horizon, t)).raycastTarget = false;
    }
    ui::Label(canvas, "StartupTitle", "Kite Fight", ui::kTop, {0.f, 120.f}, {1400.f, 180.f}, 140.f,
              Color{0.12f, 0.16f, 0.35f, 1.f}, true)
        .raycastTarget = false;
    return canvas;
}

InitializationLoader& BuildInitializationLoader(engine::Scene& scene) {
    return scene.CreateObject("InitializationLoader").AddComponent<InitializationLoader>();
}

// The consent panel's three buttons must already exist, since they are dereferenced here. The
// handlers hold the loader's address, so it has to outlive any click they can receive.
void WireStartup(const StartupAssets& assets, InitializationLoader& loader,
                 const ConsentPanelParts& consent) {
    loader.persistentManagersScene = assets.persistentManagersScene;
    loader.menuScene = assets.menuScene;
    loader.dataController = assets.dataController;
    loader.loadMenuChannel = assets.loadMenuChannel;
    loader.saveDataChannel = assets.saveDataChannel;
    loader.saveSystem = assets.saveSystem;
    loader.privacyPolicyPanel = consent.panel;
    consent.accept->onClick.Add(&loader, &InitializationLoader::AcceptPrivacyPolicy);
    consent.decline->onClick.Add(&loader, &InitializationLoader::DeclinePrivacyPolicy);
    consent.privacyPolicy->onClick.Add(&loader, &InitializationLoader::GoToPrivacyPolicy);
}

void BuildStartupScene(engine::Scene& scene, GameSceneSO* developerScene) {
    engine::AssetRegistry& reg = engine::World::Current().assets();
    GameObject& canvas = BuildStartupBackdrop(scene);
    const ConsentPanelParts consent = BuildConsentPanel(reg, canvas);
    InitializationLoader& loader = BuildInitializationLoader(scene);
    WireStartup(FindStartupAssets(reg), loader, consent);
    // Set apart from the other fields because it comes from the caller, not from the registry;
    // null means the normal start.
    loader.developerScene = developerScene;
}

}  // namespace kitefight
