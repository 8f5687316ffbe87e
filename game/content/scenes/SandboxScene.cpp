/*
 * Builds a playable test scene in one pass: it dresses the shared materials and the global skybox
 * from the catalogue's first environment, places the view and its surroundings, then adds a
 * steerable kite, three more on strings and a small UI. The registry supplies the materials, and
 * the objects are joined by pointers handed over here. After the build, control lies with the
 * components and with two button handlers, which step through the catalogue and change the kite's
 * sprite or the string material's colour.
 */
#include "game/content/scenes/SandboxScene.h"

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/UiKit.h"
#include "game/content/tables/Catalogue.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/InputReader.h"
#include "game/core/KiteSO.h"
#include "game/core/ReelSO.h"
#include "game/sandbox/SandboxPivot.h"
#include "game/sandbox/StringBetween.h"
#include "game/sandbox/Sway.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The root is the string's ground end and carries the line; the kite is its child. Both positions
// are set through SetPosition, root first, because moving the root afterwards would carry the kite
// along. Returns the root, so a caller reaches the kite by its name.
GameObject& KiteOnString(engine::Scene& scene, std::string name, engine::Sprite* look, Vector3 anchor,
                         Vector3 kitePos, engine::Material* stringMaterial) {
    GameObject& root = scene.CreateObject(std::move(name));
    root.transform().SetPosition(anchor);
    GameObject& kite = root.CreateChild("Kite");
    kite.transform().SetPosition(kitePos);
    kite.transform().SetLocalScale({2.6f, 2.6f, 2.6f});
    kite.AddComponent<engine::SpriteRenderer>().sprite = look;
    auto& line = root.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.startWidth = line.endWidth = 0.12f;
    line.material = stringMaterial;
    auto& between = root.AddComponent<StringBetween>();
    between.from = &root.transform();
    between.to = &kite.transform();
    return root;
}

}  // namespace

// The catalogue must hold at least one environment, one reel and four kites, as the fixed indices
// below take them without a check. The button handlers keep references to the catalogue and the
// kite's renderer, so both must live as long as the buttons can be pressed.
void BuildSandboxScene(engine::Scene& scene) {
    engine::AssetRegistry& reg = engine::World::Current().assets();
    Catalogue& catalogue = CreateCatalogue(reg);
    EnvironmentSO* env = catalogue.environments.front();
    engine::RenderSettings::skybox = env->skyboxMaterial;
    auto& groundMat = reg.Get<engine::Material>(assets::GroundMaterial);
    groundMat.color = env->groundColor;
    auto& envMat = reg.Get<engine::Material>(assets::EnvironmentMaterial);
    envMat.mainTexture = env->envTexture;
    auto* stringMat = &reg.Get<engine::Material>(assets::EnemyStringMaterial);
    auto* reelMat = &reg.Get<engine::Material>(assets::PlayerReelMaterial);
    reelMat->color = catalogue.reels.front()->reelColor;

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.transform().SetPosition({0.f, 6.f, -12.f});
    // The direction is target minus camera position, (0, 4, 52), which tilts the view up by about
    // 4 degrees.
    camera.transform().SetRotation(
        Quaternion::LookRotation(Vector3{0.f, 10.f, 40.f} - Vector3{0.f, 6.f, -12.f}));
    camera.AddComponent<engine::Camera>();
    scene.CreateObject("Ground").AddComponent<engine::GroundRenderer>().material = &groundMat;
    GameObject& backdrop = scene.CreateObject("Surroundings");
    backdrop.transform().SetPosition({0.f, 0.f, 300.f});
    auto& quad = backdrop.AddComponent<engine::QuadRenderer>();
    quad.size = {640.f, 160.f};
    quad.pivot = {0.5f, 0.f};
    quad.material = &envMat;

    // The kite on its pivot.
    GameObject& pivot = scene.CreateObject("Pivot");
    pivot.transform().SetPosition({0.f, 1.f, 0.f});
    pivot.transform().SetRotation(Quaternion::Euler(-20.f, 0.f, 0.f));
    GameObject& kite = pivot.CreateChild("Kite");
    // The kite sits 22 units out along the pivot's z axis, so turning the pivot swings it on an
    // arc of that radius while the string's near end stays put.
    kite.transform().SetLocalPosition({0.f, 0.f, 22.f});
    kite.transform().SetLocalScale({2.6f, 2.6f, 2.6f});
    auto& kiteRenderer = kite.AddComponent<engine::SpriteRenderer>();
    kiteRenderer.sprite = catalogue.kites.front()->sprite;
    kiteRenderer.sortingOrder = 10;
    auto& pivotLine = pivot.AddComponent<engine::LineRenderer>();
    pivotLine.SetPositionCount(2);
    pivotLine.startWidth = pivotLine.endWidth = 0.1f;
    pivotLine.material = reelMat;
    auto& pivotString = pivot.AddComponent<StringBetween>();
    pivotString.from = &pivot.transform();
    pivotString.to = &kite.transform();
    pivot.AddComponent<SandboxPivot>().inputReader = &reg.Get<InputReader>(assets::InputReaderAsset);

    // Three kites on strings.
    for (int i = 0; i < 3; ++i) {
        // Gives x = -18, 0 and 18 for the anchors; the kites go to x = -19.8, 0 and 19.8 at
        // heights 16, 18 and 20. Index i + 1 skips the kite already on the pivot.
        const float x = -18.f + 18.f * static_cast<float>(i);
        GameObject& other = KiteOnString(scene, "StringKite" + std::to_string(i + 1),
                                         catalogue.kites[static_cast<size_t>(i + 1)]->sprite, {x, 0.f, 30.f},
                                         {x * 1.1f, 16.f + 2.f * static_cast<float>(i), 50.f}, stringMat);
        // The lookup relies on the child name given in KiteOnString, so a rename there has to be
        // made here too.
        other.transform().Find("Kite")->gameObject().AddComponent<Sway>();
    }

    // Screen: the stick and two buttons.
    GameObject& canvas = uikit::Canvas(scene, "SandboxCanvas");
    uikit::Stick(reg, canvas, "Joystick");

    auto* caption = &uikit::Label(canvas, "SandboxCaption", "Sandbox: fly the kite with the stick or W A S D",
                                  uikit::kTop, {0.f, 70.f}, {1400.f, 80.f}, 48.f, Color::White(), true);
    engine::Sprite* buttonSprite = Pictures::Panel(reg, "Button_Sandbox", 340, 110, 55.f,
                                                   Color{0.2f, 0.42f, 0.8f, 1.f}, Color::White(), 4.f);
    // The counter is shared because the handler outlives this function and std::function may copy
    // it; copies then step the same index. It starts at 0 to match the kite already shown, so the
    // first press gives index 1, and with four kites 3 wraps to 0.
    auto nextKite = std::make_shared<size_t>(0);
    uikit::Button(
        canvas, "KiteButton", buttonSprite, uikit::kBottomRight, {-220.f, -300.f}, {340.f, 110.f},
        [&kiteRenderer, &catalogue, nextKite, caption] {
            *nextKite = (*nextKite + 1) % catalogue.kites.size();
            kiteRenderer.sprite = catalogue.kites[*nextKite]->sprite;
            caption->text = "Kite: " + catalogue.kites[*nextKite]->name();
        },
        nullptr, "Next kite", 44.f);
    auto nextReel = std::make_shared<size_t>(0);
    uikit::Button(
        canvas, "ReelButton", buttonSprite, uikit::kBottomRight, {-220.f, -150.f}, {340.f, 110.f},
        [reelMat, &catalogue, nextReel, caption] {
            *nextReel = (*nextReel + 1) % catalogue.reels.size();
            // Recolours the material, not the line: the pivot's string draws with this same
            // material.
            reelMat->color = catalogue.reels[*nextReel]->reelColor;
            caption->text = "String: " + catalogue.reels[*nextReel]->name();
        },
        nullptr, "Next string", 44.f);
}

}  // namespace kitefight
