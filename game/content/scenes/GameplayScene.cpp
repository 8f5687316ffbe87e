#include "game/content/scenes/GameplayScene.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/Analytics.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioPlayer.h"
#include "game/content/tables/Catalogue.h"
#include "game/content/tables/GameplayLayout.h"
#include "game/content/tables/Levels.h"
#include "game/content/scenes/GameContent.h"
#include "game/ui/HoldButton.h"
#include "game/ui/KeyShortcut.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/InputReader.h"
#include "game/core/KiteSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/EnvironmentManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ClearOfKitesPlacement.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"
#include "game/gameplay/ReachableStringHighlight.h"
#include "game/gameplay/TuttorialForLevel1.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace P = Pictures;
namespace ui = uikit;

namespace {

const Color kPanelFill{0.10f, 0.13f, 0.25f, 0.94f};
const Color kPanelBorder{1.f, 0.78f, 0.25f, 1.f};
const Color kGold{1.f, 0.82f, 0.30f, 1.f};
const Color kButtonGreen{0.20f, 0.62f, 0.32f, 1.f};
const Color kButtonBlue{0.20f, 0.42f, 0.80f, 1.f};
const Color kButtonOrange{0.92f, 0.50f, 0.12f, 1.f};
const Color kDim{0.f, 0.f, 0.f, 0.55f};

// The parts of the scene the level flow is wired to.
struct Hud {
    GameObject* gameplayUI = nullptr;
    engine::Text* levelNumText = nullptr;
    engine::Text* remainingEnemiesText = nullptr;
    engine::Slider* progress = nullptr;
    GameObject* peechaStartImage = nullptr;
    GameObject* peechaTutorial = nullptr;
    HoldButton* pull = nullptr;
    HoldButton* release = nullptr;
};

engine::Sprite* PanelSprite(engine::AssetRegistry& reg, const char* name, int w, int h) {
    return P::Panel(reg, name, w, h, 36.f, kPanelFill, kPanelBorder, 5.f);
}

engine::Sprite* ButtonSprite(engine::AssetRegistry& reg, const char* name, int w, int h, Color fill) {
    return P::Panel(reg, name, w, h, static_cast<float>(h) * 0.5f, fill, Color{1.f, 1.f, 1.f, 0.9f}, 4.f);
}

// A hint: a rounded panel with one sentence, optionally with a hand pointing somewhere.
GameObject& Hint(engine::AssetRegistry& reg, GameObject& parent, std::string name, std::string text,
                 Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& hint = ui::Node(parent, std::move(name), anchor, position, size);
    ui::Picture(hint, P::Panel(reg,
                               ("HintPanel" + std::to_string(static_cast<int>(size.x)) + "x" +
                                std::to_string(static_cast<int>(size.y)))
                                   .c_str(),
                               static_cast<int>(size.x), static_cast<int>(size.y), 28.f,
                               Color{1.f, 0.97f, 0.88f, 0.95f}, kGold, 4.f))
        .raycastTarget = false;
    auto& label = ui::Label(hint, hint.name + "Text", std::move(text), ui::kCentre, {0.f, 0.f},
                            {size.x - 48.f, size.y - 24.f}, 38.f, Color{0.15f, 0.12f, 0.25f, 1.f}, true);
    label.raycastTarget = false;
    hint.SetActive(false);
    return hint;
}

GameObject& HandPointer(engine::AssetRegistry& reg, GameObject& parent, std::string name, Vector2 anchor,
                        Vector2 position) {
    GameObject& hand = ui::Node(parent, std::move(name), anchor, position, {150.f, 150.f});
    ui::Picture(hand, P::IconPicture(reg, "Icon_Hand", P::Icon::Hand, 160, Color::White())).raycastTarget =
        false;
    hand.SetActive(false);
    return hand;
}

// The enemy template: a root at the placement point; the kite high above it; the string from the ground
// anchor (moved by the placement) up to the kite.
void BuildEnemy(GameObject& root, engine::Material* stringMaterial,
                const std::vector<engine::Sprite*>& looks) {
    auto& enemy = root.AddComponent<EnemyKite>();
    auto& string = root.AddComponent<EnemyKiteString>();

    GameObject& kite = root.CreateChild("Kite");
    kite.transform().SetLocalPosition({0.f, layout::kEnemyKiteHeight, 0.f});
    GameObject& visual = kite.CreateChild("KiteVisual");
    visual.transform().SetLocalScale({layout::kKiteScale, layout::kKiteScale, layout::kKiteScale});
    auto& renderer = visual.AddComponent<engine::SpriteRenderer>();
    GameObject& end = kite.CreateChild("StringEnd");
    end.transform().SetLocalPosition({0.f, -0.35f * layout::kKiteScale, 0.f});

    GameObject& start = root.CreateChild("StringStart");
    GameObject& line = root.CreateChild("String");
    auto& lineRenderer = line.AddComponent<engine::LineRenderer>();
    lineRenderer.SetPositionCount(2);
    lineRenderer.startWidth = lineRenderer.endWidth = layout::kStringWidth;
    lineRenderer.material = stringMaterial;

    enemy.kiteTransform = &kite.transform();
    enemy.kiteRenderer = &renderer;
    enemy.availableKites = looks;
    string.lineRenderer = &lineRenderer;
    string.stringStartPoint = &start.transform();
    string.stringEndPoint = &end.transform();
}

// The enemy template is content like the pictures: made once and kept in the registry for the run.
struct EnemyTemplateAsset : engine::Asset {
    engine::ObjectTemplate value;
};

const engine::ObjectTemplate& EnemyTemplate(engine::AssetRegistry& reg, engine::Material* stringMaterial,
                                            const std::vector<engine::Sprite*>& looks) {
    if (auto* existing = reg.Find<EnemyTemplateAsset>("EnemyKiteTemplate")) return existing->value;
    auto& created = reg.Create<EnemyTemplateAsset>("EnemyKiteTemplate");
    created.value = engine::ObjectTemplate(
        "EnemyKite", [stringMaterial, looks](GameObject& root) { BuildEnemy(root, stringMaterial, looks); });
    return created.value;
}

// A cue of one synthesised clip.
AudioCueSO* Cue(engine::AssetRegistry& reg, const char* name, const char* clipName, bool looping) {
    if (auto* cue = reg.Find<AudioCueSO>(name)) return cue;
    auto& cue = reg.Create<AudioCueSO>(name);
    cue.looping = looping;
    cue.audioClipsGroup.audioClips.push_back(reg.Find<engine::AudioClip>(clipName));
    return &cue;
}

}  // namespace

void BuildGameplayScene(engine::Scene& scene) {
    engine::World& world = engine::World::Current();
    engine::AssetRegistry& reg = world.assets();
    Catalogue& catalogue = CreateCatalogue(reg);
    auto* data = &reg.Get<DataControllerSO>(assets::DataController);
    auto* input = &reg.Get<InputReader>(assets::InputReaderAsset);
    auto* groundMat = &reg.Get<engine::Material>(assets::GroundMaterial);
    auto* envMat = &reg.Get<engine::Material>(assets::EnvironmentMaterial);
    auto* reelMat = &reg.Get<engine::Material>(assets::PlayerReelMaterial);
    auto* enemyStringMat = &reg.Get<engine::Material>(assets::EnemyStringMaterial);
    auto* winChannel = &reg.Get<VoidEventChannelSO>(assets::PeechaWinChannel);
    auto* loseChannel = &reg.Get<VoidEventChannelSO>(assets::PeechaLoseChannel);

    // --- World: camera, environment, ground, surroundings -------------------------------------------
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.transform().SetPosition({layout::kPivotX, layout::kCameraY, layout::kCameraZ});
    camera.transform().SetRotation(Quaternion::Euler(-layout::kCameraPitchUp, 0.f, 0.f));
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = layout::kCameraFieldOfView;
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 1200.f;

    GameObject& environment = scene.CreateObject("Environment");
    auto& envManager = environment.AddComponent<EnvironmentManager>();
    envManager.dataController = data;
    envManager.envMat = envMat;
    envManager.groundMat = groundMat;

    scene.CreateObject("Ground").AddComponent<engine::GroundRenderer>().material = groundMat;
    // The surroundings stand far behind the play area, wide enough to fill the view at its edges.
    for (int i = -1; i <= 1; ++i) {
        GameObject& backdrop = scene.CreateObject("Surroundings" + std::to_string(i + 2));
        backdrop.transform().SetPosition({static_cast<float>(i) * 560.f, 0.f, 520.f});
        auto& quad = backdrop.AddComponent<engine::QuadRenderer>();
        quad.size = {560.f, 110.f};
        quad.pivot = {0.5f, 0.f};
        quad.material = envMat;
    }

    // --- Player: pivot, hand, kite, string ---------------------------------------------------------
    GameObject& pivot = scene.CreateObject("PlayerPivot");
    pivot.transform().SetPosition({layout::kPivotX, layout::kPivotY, layout::kPivotZ});
    pivot.transform().SetRotation(Quaternion::Euler(layout::kStartPitch, 0.f, 0.f));
    GameObject& hand = pivot.CreateChild("Hand");
    GameObject& kite = pivot.CreateChild("Kite");
    kite.transform().SetLocalPosition({0.f, 0.f, layout::kStartStringLength});
    GameObject& kiteVisual = kite.CreateChild("KiteVisual");
    kiteVisual.transform().SetLocalScale({layout::kKiteScale, layout::kKiteScale, layout::kKiteScale});
    auto& kiteRenderer = kiteVisual.AddComponent<engine::SpriteRenderer>();
    kiteRenderer.sortingOrder = 10;
    auto& animator = kiteVisual.AddComponent<engine::Animator>();
    // While a string button is held the kite tugs: a quick shake and a small bob.
    animator.clip.rotationOffset = [](float t) { return Vector3{0.f, 0.f, 9.f * std::sin(t * 18.f)}; };
    animator.clip.positionOffset = [](float t) { return Vector3{0.f, 0.12f * std::sin(t * 11.f), 0.f}; };
    animator.SetEnabled(false);
    GameObject& kiteEnd = kite.CreateChild("StringEnd");
    kiteEnd.transform().SetLocalPosition({0.f, -0.35f * layout::kKiteScale, 0.f});

    auto& manager = pivot.AddComponent<PlayerKiteManager>();
    auto& playerString = pivot.AddComponent<PlayerKiteString>();
    auto& playerLine = pivot.AddComponent<engine::LineRenderer>();
    playerLine.SetPositionCount(2);
    playerLine.startWidth = layout::kHandStringWidth;
    playerLine.endWidth = layout::kKiteStringWidth;
    playerLine.material = reelMat;
    playerString.lineRenderer = &playerLine;
    playerString.stringStartPoint = &hand.transform();
    playerString.stringEndPoint = &kiteEnd.transform();
    playerString.enemyStringLayer = engine::Layers::GetMask({EnemyKiteString::kLayerName});
    // Depth cue: the enemy strings the player's string reaches at its current length glow.
    auto& reach = pivot.AddComponent<ReachableStringHighlight>();
    reach.playerString = &playerString;
    reach.plainMaterial = enemyStringMat;
    reach.reachableMaterial = reg.Find<engine::Material>("ReachableStringMaterial");
    if (reach.reachableMaterial == nullptr)
        reach.reachableMaterial = &reg.Create<engine::Material>("ReachableStringMaterial", Color{1.f, 0.8f, 0.2f, 1.f});

    // --- Sound --------------------------------------------------------------------------------------
    GameObject& audioObject = scene.CreateObject("AudioPlayer");
    auto& audioPlayer = audioObject.AddComponent<AudioPlayer>();
    audioPlayer._thisSceneSO = &reg.Get<GameSceneSO>(assets::GameplaySceneSO);
    audioPlayer._musicAudioConfig = &reg.Get<AudioConfigurationSO>("MusicConfig");
    audioPlayer._sfxAudioConfig = &reg.Get<AudioConfigurationSO>("SfxConfig");
    audioPlayer._onSceneReady = &reg.Get<VoidEventChannelSO>(assets::SceneReadyChannel);
    audioPlayer._playMusicOn = &reg.Get<AudioCueEventChannelSO>(assets::MusicChannel);
    audioPlayer.playSfxOn = &reg.Get<AudioCueEventChannelSO>(assets::SFXChannel);

    // --- Level: flow and enemies ---------------------------------------------------------------------
    GameObject& level = scene.CreateObject("GameManager");
    auto& levelManager = level.AddComponent<LevelManager>();
    levelManager.dataController = data;
    levelManager.enemyTemplate = &EnemyTemplate(reg, enemyStringMat, catalogue.enemyKiteSprites);
    levelManager.enemiesPerLevel.assign(std::begin(kEnemiesPerLevel), std::end(kEnemiesPerLevel));
    auto& game = level.AddComponent<GameManager>();

    // --- Screen --------------------------------------------------------------------------------------
    GameObject& canvas = ui::Canvas(scene, "GameplayCanvas", 0);
    Hud hud;

    // In-play controls, shown when play starts.
    GameObject& gameplayUI = ui::Fill(canvas, "GameplayUI");
    hud.gameplayUI = &gameplayUI;
    {
        ui::Stick(reg, gameplayUI, "Joystick");

        auto holdButton = [&](const char* name, const char* caption, P::Icon icon, Vector2 position,
                              Color fill) {
            GameObject& object = ui::Node(gameplayUI, name, ui::kBottomRight, position, {230.f, 230.f});
            auto& image = ui::Picture(
                object, P::RoundButton(reg, std::string("Round_") + name, 230, fill, Color::White()));
            GameObject& iconObject =
                ui::Node(object, std::string(name) + "Icon", ui::kCentre, {0.f, -22.f}, {110.f, 110.f});
            ui::Picture(iconObject, P::IconPicture(reg, std::string("Icon_") + name, icon, 128))
                .raycastTarget = false;
            ui::Label(object, std::string(name) + "Caption", caption, ui::kCentre, {0.f, 62.f}, {210.f, 50.f},
                      27.f, Color::White(), true)
                .raycastTarget = false;
            auto& button = object.AddComponent<HoldButton>();
            button.targetGraphic = &image;
            return &button;
        };
        hud.release = holdButton("ReleaseButton", "RELEASE", P::Icon::Release, {-480.f, -190.f}, kButtonBlue);
        hud.pull = holdButton("PullButton", "PULL", P::Icon::Pull, {-200.f, -300.f}, kButtonOrange);
        hud.pull->key = engine::Key::Space;
        hud.pull->trigger = HoldButton::Trigger::Right;
        hud.release->key = engine::Key::LeftShift;
        hud.release->secondKey = engine::Key::RightShift;
        hud.release->trigger = HoldButton::Trigger::Left;
        hud.pull->onHoldChanged = [&manager](bool held) { manager.SetIsGathering(held); };
        hud.release->onHoldChanged = [&manager](bool held) { manager.SetIsReleasing(held); };

        ui::Button(
            gameplayUI, "PauseButton", P::RoundButton(reg, "Round_Pause", 140, kButtonBlue, Color::White()),
            ui::kTopRight, {-110.f, 110.f}, {140.f, 140.f}, [&game] { game.Pause(); },
            P::IconPicture(reg, "Icon_Pause", P::Icon::Pause, 96));
        auto& escape = gameplayUI.AddComponent<KeyShortcut>();
        escape.key = engine::Key::Escape;
        escape.onPressed = [&game] { game.Pause(); };

        GameObject& counter =
            ui::Node(gameplayUI, "KiteCounter", ui::kTopLeft, {200.f, 100.f}, {320.f, 120.f});
        ui::Picture(counter, PanelSprite(reg, "Panel_Counter", 320, 120)).raycastTarget = false;
        GameObject& counterIcon =
            ui::Node(counter, "KiteCounterIcon", ui::kCentre, {-90.f, 0.f}, {90.f, 90.f});
        ui::Picture(counterIcon, catalogue.kites[0]->sprite).raycastTarget = false;
        hud.remainingEnemiesText = &ui::Label(counter, "RemainingEnemiesText", "0/0", ui::kCentre,
                                              {40.f, 0.f}, {180.f, 90.f}, 56.f, Color::White(), true);
    }
    gameplayUI.SetActive(false);

    // Kite fight: announcement, progress bar and hint.
    {
        GameObject& announce =
            ui::Node(canvas, "PeechaStartImage", ui::kCentre, {0.f, -120.f}, {760.f, 400.f});
        ui::Picture(announce, P::PeechaBurst(reg, "PeechaBurst", 760, 400, 21)).raycastTarget = false;
        ui::Label(announce, "PeechaStartText", "PEECHA!", ui::kCentre, {0.f, 0.f}, {700.f, 200.f}, 120.f,
                  Color{0.55f, 0.08f, 0.10f, 1.f}, true)
            .raycastTarget = false;
        // Shown where it hides neither kite: beside, below or above the middle.
        auto& burstPlacement = announce.AddComponent<ClearOfKitesPlacement>();
        burstPlacement.playerKite = &manager;
        burstPlacement.spots = {{0.f, 250.f}, {-520.f, -150.f}, {520.f, -150.f}, {0.f, -120.f}};
        announce.SetActive(false);
        hud.peechaStartImage = &announce;

        GameObject& bar = ui::Node(canvas, "PeechaProgress", ui::kTop, {0.f, 150.f}, {900.f, 80.f});
        ui::Picture(bar, P::ProgressBarFrame(reg, "ProgressFrame", 900, 80)).raycastTarget = false;
        GameObject& fill = ui::Node(bar, "PeechaProgressFill", ui::kCentre, {0.f, 0.f}, {872.f, 56.f});
        auto& fillImage =
            ui::Picture(fill, P::ProgressBarFill(reg, "ProgressFill", 872, 56, Color{0.95f, 0.25f, 0.2f, 1.f},
                                                 Color{0.3f, 0.85f, 0.35f, 1.f}));
        fillImage.raycastTarget = false;
        fillImage.type = engine::Image::Type::Filled;
        fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
        ui::Label(bar, "PeechaProgressLabel", "Hold PULL or RELEASE!", ui::kCentre, {0.f, 70.f},
                  {900.f, 50.f}, 36.f, Color::White(), true)
            .raycastTarget = false;
        auto& slider = bar.AddComponent<engine::Slider>();
        slider.fillRect = fill.GetComponent<engine::RectTransform>();
        slider.SetInteractable(false);
        slider.SetValue(0.5f);
        // At the top, or lower in the middle when a kite flies under the top.
        auto& barPlacement = bar.AddComponent<ClearOfKitesPlacement>();
        barPlacement.playerKite = &manager;
        barPlacement.spots = {{0.f, 150.f}, {0.f, 340.f}, {-40.f, 600.f}};
        bar.SetActive(false);
        hud.progress = &slider;

        hud.peechaTutorial = &Hint(reg, canvas, "PeechaTutorial",
                                   "A peecha! Hold PULL or RELEASE to fill the bar and cut their string.",
                                   ui::kBottom, {-170.f, -110.f}, {820.f, 150.f});
    }

    // Tutorial hints, one at a time.
    GameObject& joystickTutorial =
        Hint(reg, canvas, "JoystickTutorial", "Drag the stick (or W A S D) to fly your kite", ui::kBottomLeft,
             {560.f, -480.f}, {760.f, 150.f});
    GameObject& releaseTutorial =
        Hint(reg, canvas, "ReleaseBtnTutorial", "Hold RELEASE (Shift) to let out more string",
             ui::kBottomRight, {-620.f, -470.f}, {820.f, 150.f});
    GameObject& pullTutorial =
        Hint(reg, canvas, "PullBtnTutorial", "Hold PULL (Space) to reel in: a short string swings faster",
             ui::kBottomRight, {-520.f, -560.f}, {940.f, 150.f});
    GameObject& lastTutorial =
        Hint(reg, canvas, "TutorialForL1",
             "Cross an enemy string with yours to start a peecha - then work the string to win!", ui::kCentre,
             {0.f, -160.f}, {1100.f, 190.f});
    GameObject& scissorHint =
        Hint(reg, canvas, "ScissorForL1", "Tip: the scissor power-up cuts an enemy string without a fight.",
             ui::kTop, {0.f, 330.f}, {1000.f, 150.f});
    {
        // The scissor hint stays until the player closes it.
        ui::Button(
            scissorHint, "ScissorHintOkButton", ButtonSprite(reg, "Button_SmallGreen", 160, 70, kButtonGreen),
            ui::kBottomRight, {-100.f, -10.f}, {160.f, 70.f},
            [&scissorHint] { scissorHint.SetActive(false); }, nullptr, "OK", 36.f);
    }
    GameObject& handHint = HandPointer(reg, canvas, "Imgaehand", ui::kBottomLeft, {380.f, -360.f});
    GameObject& tutorials = scene.CreateObject("Tutorials");
    auto& levelOneTutorial = tutorials.AddComponent<TuttorialForLevel1>();
    levelOneTutorial.dataController = data;
    levelOneTutorial.Imgaehand = &handHint;

    // Objective dialog, grown in at start.
    GameObject& dialog = ui::Node(canvas, "ObjectiveDialog", ui::kCentre, {0.f, 0.f}, {980.f, 560.f});
    {
        ui::Picture(dialog, PanelSprite(reg, "Panel_Objective", 980, 560));
        hud.levelNumText = &ui::Label(dialog, "LevelNumText", "Level 1", ui::kTop, {0.f, 90.f},
                                      {900.f, 110.f}, 84.f, kGold, true);
        ui::Label(dialog, "ObjectiveText", "", ui::kCentre, {0.f, -10.f}, {880.f, 140.f}, 50.f);
        ui::Button(
            dialog, "PlayButton", ButtonSprite(reg, "Button_Green", 360, 120, kButtonGreen), ui::kBottom,
            {0.f, -110.f}, {360.f, 120.f}, [&game] { game.StartGame(); },
            P::IconPicture(reg, "Icon_Play", P::Icon::Play, 96), "PLAY", 52.f);
        dialog.transform().SetLocalScale({0.f, 0.f, 0.f});
    }

    // Panels: pause, win, lose. Each dims the game behind it and takes every touch.
    auto panel = [&](const char* name, const char* heading, Vector2 size) -> GameObject& {
        GameObject& root = ui::Fill(canvas, name);
        ui::Picture(root, nullptr, kDim);
        GameObject& box = ui::Node(root, std::string(name) + "Box", ui::kCentre, {0.f, 90.f}, size);
        ui::Picture(box, PanelSprite(reg, (std::string("Panel_") + name).c_str(), static_cast<int>(size.x),
                                     static_cast<int>(size.y)));
        ui::Label(box, std::string(name) + "Heading", heading, ui::kTop, {0.f, 90.f}, {size.x - 80.f, 100.f},
                  76.f, kGold, true);
        root.SetActive(false);
        return box;
    };
    auto button = [&](GameObject& parent, const char* name, const char* caption, P::Icon icon, Color fill,
                      Vector2 position, std::function<void()> onClick) {
        ui::Button(parent, name,
                   ButtonSprite(reg, (std::string("Button_") + caption).c_str(), 330, 110, fill), ui::kBottom,
                   position, {330.f, 110.f}, std::move(onClick),
                   P::IconPicture(reg, std::string("Icon_") + caption, icon, 96), caption, 44.f);
    };

    GameObject& pauseBox = panel("PausePanel", "Paused", {1000.f, 520.f});
    button(pauseBox, "ResumeButton", "Resume", P::Icon::Play, kButtonGreen, {0.f, -250.f},
           [&game] { game.Resume(); });
    button(pauseBox, "PauseRestartButton", "Restart", P::Icon::Restart, kButtonBlue, {-185.f, -100.f},
           [&game] { game.Restart(); });
    button(pauseBox, "PauseHomeButton", "Home", P::Icon::Home, kButtonOrange, {185.f, -100.f},
           [&game] { game.Home(); });

    GameObject& winBox = panel("GameWinPanel", "You cut them all!", {1200.f, 560.f});
    auto& winCount = ui::Label(winBox, "GameWinKitesCountText", "", ui::kCentre, {0.f, -20.f}, {600.f, 110.f},
                               90.f, Color::White(), true);
    button(winBox, "WinHomeButton", "Home", P::Icon::Home, kButtonOrange, {-380.f, -100.f},
           [&game] { game.Home(); });
    button(winBox, "WinRestartButton", "Restart", P::Icon::Restart, kButtonBlue, {0.f, -100.f},
           [&game] { game.Restart(); });
    button(winBox, "WinNextButton", "Next", P::Icon::Next, kButtonGreen, {380.f, -100.f},
           [&game] { game.Next(); });

    GameObject& loseBox = panel("GameLosePanel", "Your string was cut", {1100.f, 560.f});
    auto& loseCount = ui::Label(loseBox, "GameLoseKitesCountText", "", ui::kCentre, {0.f, -20.f},
                                {600.f, 110.f}, 90.f, Color::White(), true);
    button(loseBox, "LoseHomeButton", "Home", P::Icon::Home, kButtonOrange, {-190.f, -100.f},
           [&game] { game.Home(); });
    button(loseBox, "LoseRestartButton", "Restart", P::Icon::Restart, kButtonBlue, {190.f, -100.f},
           [&game] { game.Restart(); });

    // End-of-level title banner, over the panels' dimming.
    GameObject& title = ui::Node(canvas, "GameEndTitleImage", ui::kTop, {0.f, 150.f}, {1100.f, 220.f});
    ui::Picture(title, P::TitleBanner(reg, "TitleBanner", 1100, 220, Color{0.80f, 0.15f, 0.20f, 1.f}))
        .raycastTarget = false;
    auto& titleText = ui::Label(title, "GameEndTitleText", "", ui::kCentre, {0.f, -14.f}, {900.f, 120.f},
                                80.f, Color::White(), true);
    title.SetActive(false);

    // --- Wiring ---------------------------------------------------------------------------------------
    manager.dataController = data;
    manager.inputReader = input;
    manager.kiteRenderer = &kiteRenderer;
    manager.reelMat = reelMat;
    manager.audioPlayer = &audioPlayer;
    manager.duringPeechaSFX = Cue(reg, "DuringPeechaSFX", "Sfx_FightLoop", false);
    manager.peechaWonSFX = Cue(reg, "PeechaWonSFX", "Sfx_Snip", false);
    manager.peechaLostSFX = Cue(reg, "PeechaLostSFX", "Sfx_Drop", false);
    manager.kiteAnimator = &animator;
    manager.peechaTutorial = hud.peechaTutorial;
    manager.PeechaStartImage = hud.peechaStartImage;
    manager.peechaProgressSlider = hud.progress;
    manager.kite = &kite.transform();
    manager.movementSpeed = 38.f;
    manager.rotationSpeed = 240.f;
    manager.releaseSpeed = 9.f;
    manager.speedMultiplier = 1.f;
    manager.PeechaWinChannel = winChannel;
    manager.PeechaLoseChannel = loseChannel;

    game.dataController = data;
    game.mainMenuScene = &reg.Get<GameSceneSO>(assets::MainMenuSceneSO);
    game.gameplayScene = &reg.Get<GameSceneSO>(assets::GameplaySceneSO);
    game.inputReader = input;
    game.gameplayUI = hud.gameplayUI;
    game.joystickTutorial = &joystickTutorial;
    game.releaseBtnTutorial = &releaseTutorial;
    game.pullBtnTutorial = &pullTutorial;
    game.TutorialForL1 = &lastTutorial;
    game.ScissorForL1 = &scissorHint;
    game.gameEndTitleImage = &title;
    game.gameEndTitleText = &titleText;
    game.pausePanel = canvas.Find("PausePanel");
    game.gameWinPanel = canvas.Find("GameWinPanel");
    game.gameLosePanel = canvas.Find("GameLosePanel");
    game.gameWinKitesCountText = &winCount;
    game.gameLoseKitesCountText = &loseCount;
    game.objectiveDialog = &dialog.transform();
    game.objectiveText = dialog.Find("ObjectiveText")->GetComponent<engine::Text>();
    game.levelNumText = hud.levelNumText;
    game.remainingEnemiesText = hud.remainingEnemiesText;
    game.loadMainMenuChannel = &reg.Get<LoadEventChannelSO>(assets::LoadMenuChannel);
    game.loadGameplayChannel = &reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel);
    game.saveDataEventChannel = &reg.Get<VoidEventChannelSO>(assets::SaveDataChannel);
    game.PeechaWinChannel = winChannel;
    game.PeechaLoseChannel = loseChannel;
    game.analytics = AnalyticsOf(reg);
}

}  // namespace kitefight
