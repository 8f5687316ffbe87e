/*
 * Builds the gameplay scene from the content code and checks its references, the tuning it takes
 * over, the room for captions, titles and hints, and what a press on its controls does. The
 * fixture's constructor only installs the content; Load builds the scene later, so a test can
 * change the tuning asset in between. The tests that measure text skip when no font is installed.
 * GameplayButtonTest adds listeners on the two load channels and turns the state after a press
 * into one string, which each table row spells out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/EngineServices.h"
#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioPlayer.h"
#include "game/content/pictures/Pictures.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/EnvironmentManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"
#include "game/gameplay/TuttorialForLevel1.h"
#include "game/ui/HoldButton.h"
#include "game/ui/KeyShortcut.h"
#include "tests/support/LabelsAtEveryScale.h"

namespace kitefight {
namespace {

using engine::GameObject;

// The content's gameplay scene, loaded with the run's assets, before its first frame.
class GameplaySceneTest : public ::testing::Test {
protected:
    // Time and the input devices are shared by the whole process, so they are reset before the
    // content is installed. Otherwise a time scale of 0 left behind by a paused test would carry
    // over into this one.
    GameplaySceneTest() {
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
        ContentOptions options;
        options.startScene = scenes::Gameplay;
        InstallContent(world, options);
        tuning = &world.assets().Get<GameplayTuningSO>(assets::GameplayTuning);
    }
    // The scenes are unloaded here and not left to the world: members are destroyed in reverse
    // order after this body, the log and the services before the world, so the scene's objects
    // would otherwise outlive the services.
    ~GameplaySceneTest() override {
        world.scenes().UnloadAll();
        engine::Time::Reset();
    }

    // A failed ASSERT returns only from this helper, not from the test that called it, which is
    // why the wiring test asserts game and player again. ASSERT needs a void function and does not
    // work in a constructor.
    void Load() {
        scene = world.scenes().LoadSceneNow(scenes::Gameplay);
        ASSERT_NE(scene, nullptr);
        game = Only<GameManager>("GameManager");
        player = Only<PlayerKiteManager>("PlayerPivot");
    }

    // The component T on the one object of the scene called `name`.
    template <typename T>
    T* Only(const std::string& name) const {
        // EXPECT is used because ASSERT needs a void function. A missing object gives null and a
        // name used twice gives the first match's component, in both cases with a failure already
        // recorded.
        std::vector<GameObject*> found;
        scene->FindAllNamed(name, found);
        EXPECT_EQ(found.size(), 1u) << name;
        T* component = found.empty() ? nullptr : found.front()->GetComponent<T>();
        EXPECT_NE(component, nullptr) << name;
        return component;
    }

    // Null counts as not in the scene, so one check catches both a reference left unset and one
    // that leads to an object elsewhere.
    bool InScene(const GameObject* object) const { return object && object->scene() == scene; }
    bool InScene(const engine::Component* component) const {
        return component && InScene(&component->gameObject());
    }
    bool InScene(const engine::Transform* transform) const {
        return transform && InScene(&transform->gameObject());
    }

    engine::World world;
    engine::EngineServices services;
    engine::CaptureSink log;
    GameplayTuningSO* tuning = nullptr;
    engine::Scene* scene = nullptr;
    GameManager* game = nullptr;
    PlayerKiteManager* player = nullptr;
};

TEST_F(GameplaySceneTest, EveryPartOfTheSceneIsWiredToObjectsOfTheSameScene) {
    Load();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(player, nullptr);
    // With a name beside each reference, a run lists all the unset or foreign ones instead of
    // stopping at the first. The checks are evaluated while the table is built, so game and player
    // must be asserted before it.
    const std::vector<std::pair<const char*, bool>> references = {
        {"game.gameplayUI", InScene(game->gameplayUI)},
        {"game.joystickTutorial", InScene(game->joystickTutorial)},
        {"game.releaseBtnTutorial", InScene(game->releaseBtnTutorial)},
        {"game.pullBtnTutorial", InScene(game->pullBtnTutorial)},
        {"game.TutorialForL1", InScene(game->TutorialForL1)},
        {"game.ScissorForL1", InScene(game->ScissorForL1)},
        {"game.gameEndTitleImage", InScene(game->gameEndTitleImage)},
        {"game.gameEndTitleText", InScene(game->gameEndTitleText)},
        {"game.pausePanel", InScene(game->pausePanel)},
        {"game.gameWinPanel", InScene(game->gameWinPanel)},
        {"game.gameLosePanel", InScene(game->gameLosePanel)},
        {"game.gameWinKitesCountText", InScene(game->gameWinKitesCountText)},
        {"game.gameLoseKitesCountText", InScene(game->gameLoseKitesCountText)},
        {"game.objectiveDialog", InScene(game->objectiveDialog)},
        {"game.objectiveText", InScene(game->objectiveText)},
        {"game.levelNumText", InScene(game->levelNumText)},
        {"game.remainingEnemiesText", InScene(game->remainingEnemiesText)},
        {"player.kiteRenderer", InScene(player->kiteRenderer)},
        {"player.audioPlayer", InScene(player->audioPlayer)},
        {"player.kiteAnimator", InScene(player->kiteAnimator)},
        {"player.peechaTutorial", InScene(player->peechaTutorial)},
        {"player.PeechaStartImage", InScene(player->PeechaStartImage)},
        {"player.peechaProgressSlider", InScene(player->peechaProgressSlider)},
        {"player.kite", InScene(player->kite)},
    };
    for (const auto& [field, wired] : references) EXPECT_TRUE(wired) << field;

    // The parts each manager drives are the ones the screen shows under their names.
    EXPECT_EQ(game->pausePanel->name, "PausePanel");
    EXPECT_EQ(game->gameWinPanel->name, "GameWinPanel");
    EXPECT_EQ(game->gameLosePanel->name, "GameLosePanel");
    EXPECT_EQ(game->objectiveText->gameObject().name, "ObjectiveText");
    EXPECT_EQ(player->PeechaStartImage->name, "PeechaStartImage");
    EXPECT_EQ(player->peechaProgressSlider->gameObject().name, "PeechaProgress");
    EXPECT_EQ(player->peechaTutorial->name, "PeechaTutorial");
    const auto* tutorial = Only<TuttorialForLevel1>("Tutorials");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(InScene(tutorial->Imgaehand));
    EXPECT_EQ(tutorial->Imgaehand->name, "Imgaehand");

    // Data assets: the run's own.
    auto& reg = world.assets();
    // Compared by address: the two managers and the tutorial must share the run's one player data
    // object, and a copy holding the same values would fail.
    EXPECT_EQ(game->dataController, FindPlayerData(world));
    EXPECT_EQ(player->dataController, FindPlayerData(world));
    EXPECT_EQ(tutorial->dataController, FindPlayerData(world));
    EXPECT_EQ(game->PeechaWinChannel, reg.Find<VoidEventChannelSO>(assets::PeechaWinChannel));
    EXPECT_EQ(player->PeechaWinChannel, game->PeechaWinChannel);
    EXPECT_EQ(player->PeechaLoseChannel, game->PeechaLoseChannel);
    // The equalities above would still hold if win and lose were the same channel, so that one
    // outcome would raise the other's event. This line rules that out.
    EXPECT_NE(player->PeechaWinChannel, player->PeechaLoseChannel);
    EXPECT_EQ(game->loadMainMenuChannel, reg.Find<LoadEventChannelSO>(assets::LoadMenuChannel));
    EXPECT_EQ(game->loadGameplayChannel, reg.Find<LoadEventChannelSO>(assets::LoadGameplayChannel));
    EXPECT_EQ(game->saveDataEventChannel, reg.Find<VoidEventChannelSO>(assets::SaveDataChannel));
    for (const AudioCueSO* cue : {player->duringPeechaSFX, player->peechaWonSFX, player->peechaLostSFX})
        EXPECT_NE(cue, nullptr);
    EXPECT_NE(player->audioPlayer->playSfxOn, nullptr);
    EXPECT_NE(Only<EnvironmentManager>("Environment")->groundMat, nullptr);
    EXPECT_NE(Only<LevelManager>("GameManager")->enemyTemplate, nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameplaySceneTest, TheSceneIsBuiltFromTheTuningOfTheRun) {
    // The values are changed after installing and before loading. The checks against literals show
    // that the scene follows the asset; rotationSpeed is left alone and compared with whatever the
    // asset holds.
    tuning->movementSpeed = 50.f;
    tuning->releaseSpeed = 3.f;
    tuning->startStringLength = 40.f;
    tuning->pivotPosition = {1.f, 2.f, 3.f};
    tuning->enemiesPerLevel = {2, 4};
    tuning->enemyKiteHeight = 30.f;
    Load();
    EXPECT_EQ(player->movementSpeed, 50.f);
    EXPECT_EQ(player->releaseSpeed, 3.f);
    EXPECT_EQ(player->rotationSpeed, tuning->rotationSpeed);
    // The string's length is the kite's distance along the pivot's local z axis, so a start length
    // of 40 puts the kite at (0, 0, 40), wherever the pivot itself stands.
    EXPECT_EQ(player->kite->localPosition(), (engine::Vector3{0.f, 0.f, 40.f}));
    EXPECT_EQ(player->transform().position(), (engine::Vector3{1.f, 2.f, 3.f}));
    EXPECT_EQ(Only<LevelManager>("GameManager")->enemiesPerLevel, (std::vector<int>{2, 4}));

    // Enemies as the level places them: the kite above its root, the string from the ground anchor.
    world.Tick(1.0 / 60.0);
    // A fresh run has level 0 selected, so {2, 4} gives two enemies; four would mean that the
    // entry of the next level was used.
    std::vector<GameObject*> enemies;
    scene->FindAllNamed("EnemyKite", enemies);
    ASSERT_EQ(enemies.size(), 2u);
    for (GameObject* enemy : enemies) {
        ASSERT_NE(enemy->Find("StringStart"), nullptr);
        const GameObject* kite = enemy->Find("Kite");
        ASSERT_NE(kite, nullptr);
        EXPECT_EQ(kite->transform().localPosition().y, 30.f);
        const auto* string = enemy->GetComponent<EnemyKiteString>();
        EXPECT_EQ(string->stringStartPoint, &enemy->Find("StringStart")->transform());
        EXPECT_EQ(string->stringStartPoint->position().y, 0.f);
    }
}

// Each button of the screen, clicked (or held), does what its caption says.
// Every caption is drawn in one line inside its button; on a round button (a square rectangle) the
// caption's drawn box stays within the round face, clear of its rim.
TEST_F(GameplaySceneTest, EveryCaptionFitsItsButton) {
    if (engine::sdl::FindFontFile(true).empty()) GTEST_SKIP() << "no font installed";
    Load();
    // The target only supplies a renderer for making the texts. Nothing is drawn on it, so its 64
    // by 64 size does not limit the captions measured below.
    engine::sdl::SdlOffscreen offscreen(64, 64);
    ASSERT_TRUE(offscreen.ok()) << offscreen.error();
    engine::sdl::SdlDrawer drawer(offscreen.renderer());

    std::vector<GameObject*> buttons;
    // A walk with an explicit stack over the objects under the roots. It does not ask whether an
    // object is active, so buttons on panels that are still hidden are measured too.
    std::vector<GameObject*> pending;
    for (const auto& root : scene->roots()) pending.push_back(root.get());
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        if (object->GetComponent<engine::Button>() || object->GetComponent<HoldButton>())
            buttons.push_back(object);
        for (const auto& child : object->children()) pending.push_back(child.get());
    }
    ASSERT_GT(buttons.size(), 10u);

    int captions = 0;
    for (GameObject* button : buttons) {
        // Measured in the button's own frame, unscaled: some dialogs start scaled to nothing and grow in.
        const engine::Rect face = button->GetComponent<engine::RectTransform>()->rect();
        const bool round = std::abs(face.width - face.height) < 1.f;
        std::vector<engine::Text*> labels;
        button->GetComponentsInChildren<engine::Text>(labels, true);
        for (const engine::Text* label : labels) {
            SCOPED_TRACE(button->name + ": \"" + label->text + "\"");
            // Width 0 asks for no wrapping, so the result is the length of the caption as one
            // line, which must then fit the label's box.
            const auto* drawn = drawer.text().Get(label->text, static_cast<int>(label->fontSize), label->bold,
                                                  0, label->alignment, 1);
            ASSERT_NE(drawn, nullptr);
            // The position read below is the label's offset from its direct parent. If the label
            // hung deeper in the tree, that offset would not be in the button's frame and could
            // not be compared with the face.
            ASSERT_EQ(&label->transform().parent()->gameObject(), button) << "a caption sits on its button";
            const auto* labelRect = label->GetComponent<engine::RectTransform>();
            const engine::Rect box = labelRect->rect();
            EXPECT_LE(drawn->width, box.width) << "wider than its box";
            // The glyphs of one line: the drawn box without the font's spacing above and below.
            const engine::Vector3 offset = label->transform().localPosition();
            const engine::Vector2 centre = engine::Vector2{offset.x, offset.y} + box.Center();
            const float halfWidth = drawn->width * 0.5f;
            // Glyphs are taken as 0.8 of the font size high: size 40 gives 16 above and 16 below
            // the centre.
            const float halfGlyphs = label->fontSize * 0.4f;
            if (round) {
                // The face painted on round buttons, inside its border.
                const float radius = face.width * Pictures::kRoundFaceInnerRadius;
                const engine::Vector2 faceCentre{face.Center().x,
                                                 face.yMin() + face.height * Pictures::kRoundFaceCentreY};
                // A disc is convex, so when the four corners lie inside it the whole box does. For
                // a centred caption with half sizes 30 and 16, each corner is sqrt(900 + 256) = 34
                // from the centre, so the radius must be at least 34.
                for (float sx : {-1.f, 1.f})
                    for (float sy : {-1.f, 1.f}) {
                        const engine::Vector2 corner{centre.x + sx * halfWidth, centre.y + sy * halfGlyphs};
                        EXPECT_LE(engine::Vector2::Distance(corner, faceCentre), radius) << "over the border";
                    }
            }
            ++captions;
        }
    }
    EXPECT_GT(captions, 5);
}

TEST_F(GameplaySceneTest, EveryTextKeepsItsLinesAtEveryWindowSize) {
    if (engine::sdl::FindFontFile(true).empty()) GTEST_SKIP() << "no font installed";
    Load();
    EXPECT_EQ(engine::testing::LabelsThatChangeWithTheWindow(scene->roots()), std::vector<std::string>{});
}

// Both end titles are drawn in one line on the ribbon's band, clear of the tails at its ends.
TEST_F(GameplaySceneTest, TheEndTitlesStayOnTheRibbonsBand) {
    if (engine::sdl::FindFontFile(true).empty()) GTEST_SKIP() << "no font installed";
    Load();
    engine::sdl::SdlOffscreen offscreen(64, 64);
    ASSERT_TRUE(offscreen.ok()) << offscreen.error();
    engine::sdl::SdlDrawer drawer(offscreen.renderer());
    std::vector<GameObject*> found;
    scene->FindAllNamed("GameEndTitleText", found);
    ASSERT_EQ(found.size(), 1u);
    const auto* label = found.front()->GetComponent<engine::Text>();
    const engine::Rect banner =
        found.front()->transform().parent()->gameObject().GetComponent<engine::RectTransform>()->rect();
    const float band = Pictures::TitleBannerBandWidth(banner.width, banner.height);
    for (const char* title : {"Level Completed", "Level Failed"}) {
        SCOPED_TRACE(title);
        const auto* drawn =
            drawer.text().Get(title, static_cast<int>(label->fontSize), label->bold, 0, label->alignment, 1);
        ASSERT_NE(drawn, nullptr);
        // A tenth of the band stays free: on a band of 500 the title may take 450, which leaves 25
        // at each end when it is centred.
        EXPECT_LE(drawn->width, band * 0.9f) << "on the band with a margin at each end";
        EXPECT_LE(drawn->width, label->GetComponent<engine::RectTransform>()->rect().width);
    }
}

// A hint comes up over the play: it may point at a control, but covers none of them, nor the
// player's kite, so each stays in sight and in reach while the hint is read.
TEST_F(GameplaySceneTest, NoHintCoversAControl) {
    Load();
    // A name that is missing or used twice records a failure here. Without that check a renamed
    // control would yield an empty rectangle, which could pass as not covered.
    auto rectOf = [this](const char* name) {
        std::vector<GameObject*> found;
        scene->FindAllNamed(name, found);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? engine::Rect{}
                             : found.front()->GetComponent<engine::RectTransform>()->GetScreenRect();
    };
    // The player's own kite where it rests when play begins, with room for its picture.
    std::vector<GameObject*> kites;
    // Enemy kites have a child called Kite too, so the name alone is not enough and the parent
    // decides.
    scene->FindAllNamed("Kite", kites);
    const GameObject* kite = nullptr;
    for (const GameObject* k : kites)
        if (k->transform().parent() != nullptr && k->transform().parent()->gameObject().name == "PlayerPivot")
            kite = k;
    ASSERT_NE(kite, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    // No frame has run since Load, so this is the resting place. The box is centred on the point:
    // a kite seen at (960, 400) gets 910 to 1010 in x and 350 to 450 in y.
    const engine::Vector3 seen = engine::Camera::main()->WorldToScreenPoint(kite->transform().position());
    const engine::Rect kiteRect{seen.x - 50.f, seen.y - 50.f, 100.f, 100.f};
    for (const char* hint : {"JoystickTutorial", "ReleaseBtnTutorial", "PullBtnTutorial", "TutorialForL1",
                             "ScissorForL1", "PeechaTutorial"}) {
        for (const char* control :
             {"Joystick", "ReleaseButton", "PullButton", "PauseButton", "ScissorButton"})
            EXPECT_FALSE(rectOf(hint).Overlaps(rectOf(control))) << hint << " covers " << control;
        EXPECT_FALSE(rectOf(hint).Overlaps(kiteRect))
            << hint << " covers the player's kite at " << seen.x << ", " << seen.y;
    }
}

// One press: the object to find, whether the game is paused beforehand, and the Effect() expected
// right after. The name becomes part of the test's name, so gtest needs it to be unique and made
// of letters, digits or underscores.
struct ButtonCase {
    const char* name;
    const char* object;
    bool pausedFirst;
    const char* effect;  // see Effect()
};

// gtest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would show the struct's raw bytes, pointers included, which can differ from
// run to run.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class GameplayButtonTest : public GameplaySceneTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    void SetUp() override {
        Load();
        auto& reg = world.assets();
        reg.Get<LoadEventChannelSO>(assets::LoadMenuChannel)
            .OnLoadingRequested.Add(this, [this](GameSceneSO*, bool, bool) { loads += " menu"; });
        reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel)
            .OnLoadingRequested.Add(this, [this](GameSceneSO*, bool, bool) {
                loads += " gameplay" + std::to_string(FindPlayerData(world)->selectedLevel);
            });
    }
    // Runs before the fixture is destroyed. The channels belong to the world, which outlives
    // loads, and the listeners write to loads, so they are removed here under the same key, this,
    // that they were added with.
    void TearDown() override {
        auto& reg = world.assets();
        reg.Get<LoadEventChannelSO>(assets::LoadMenuChannel).OnLoadingRequested.Remove(this);
        reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel).OnLoadingRequested.Remove(this);
    }

    // "paused" or "running", "panel" while the pause panel shows, the kite's string state and the
    // scene loads asked for, e.g. "running gameplay1".
    std::string Effect() const {
        // Paused means a time scale of exactly 0. The words come in a fixed order because the
        // expected strings are compared as a whole: PauseHome gives running, then panel as the
        // panel stays up, then menu.
        std::string effect = engine::Time::timeScale() == 0.f ? "paused" : "running";
        if (game->pausePanel->activeSelf()) effect += " panel";
        if (player->isPulling) effect += " pulling";
        if (player->isReleasing) effect += " releasing";
        return effect + loads;
    }

    std::string loads;
};

TEST_P(GameplayButtonTest, DoesWhatItSays) {
    // Play the level first: the game pauses only while a level is being played.
    FindPlayerData(world)->showTutorial = false;
    game->StartGame();
    // At most 120 frames, two seconds of game time, are given for play to begin, so a level that
    // never starts fails the assertion below instead of hanging.
    for (int i = 0; i < 120 && !game->CanPause(); ++i) world.Tick(1.0 / 60.0);
    ASSERT_TRUE(game->CanPause());
    if (GetParam().pausedFirst) game->Pause();
    std::vector<GameObject*> found;
    scene->FindAllNamed(GetParam().object, found);
    ASSERT_EQ(found.size(), 1u);
    // The handler is called directly and not through a pointer position. This checks what the
    // control is wired to, and it lets the win and lose buttons be tried without ending a level
    // first.
    if (auto* button = found.front()->GetComponent<engine::Button>()) {
        button->onClick.Invoke();
    } else if (auto* hold = found.front()->GetComponent<HoldButton>()) {
        ASSERT_TRUE(hold->onHoldChanged);
        hold->onHoldChanged(true);
    } else if (auto* key = found.front()->GetComponent<KeyShortcut>()) {
        ASSERT_TRUE(key->onPressed);
        key->onPressed();
    } else {
        FAIL() << "nothing to press on " << GetParam().object;
    }
    // No frame runs between the press and this check, so the effect has to be there at once.
    EXPECT_EQ(Effect(), GetParam().effect);
}

// The last argument takes the test name from the row, for example
// Buttons/GameplayButtonTest.DoesWhatItSays/WinNext. That row starts on level 0 and expects
// gameplay1, so the level must be advanced before the load is requested.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GameplayButtonTest,
    ::testing::Values(ButtonCase{"Pause", "PauseButton", false, "paused panel"},
                      ButtonCase{"EscapeKey", "GameplayUI", false, "paused panel"},
                      ButtonCase{"Resume", "ResumeButton", true, "running"},
                      ButtonCase{"PauseRestart", "PauseRestartButton", true, "running panel gameplay0"},
                      ButtonCase{"PauseHome", "PauseHomeButton", true, "running panel menu"},
                      ButtonCase{"WinHome", "WinHomeButton", false, "running menu"},
                      ButtonCase{"WinRestart", "WinRestartButton", false, "running gameplay0"},
                      ButtonCase{"WinNext", "WinNextButton", false, "running gameplay1"},
                      ButtonCase{"LoseHome", "LoseHomeButton", false, "running menu"},
                      ButtonCase{"LoseRestart", "LoseRestartButton", false, "running gameplay0"},
                      ButtonCase{"Pull", "PullButton", false, "running pulling"},
                      ButtonCase{"Release", "ReleaseButton", false, "running releasing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kitefight
