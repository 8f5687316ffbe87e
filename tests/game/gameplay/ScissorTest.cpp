/*
 * Plays the rewarded scissor through from the ad's reward to the cut string, and checks the cases
 * in which a string must stay whole. The fixture builds the controls, raises the ad channels
 * itself and stands each enemy's string on a chosen screen point. Pointer events are queued and
 * then consumed frame by frame, and the outcome is read from the widget, the string and a count of
 * wins. A drag needs a reward first, because the scissor is hidden until one is raised.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/scenes/GameplayScissor.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/ReelCuttingScissor.h"
#include "game/gameplay/Scissor.h"
#include "game/gameplay/TuttorialForLevel1.h"
#include "tests/game/gameplay/GameplayTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight {
namespace {

using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;
using gameplaytest::GameplayTest;
using gameplaytest::RaiseCounter;

// The in-play controls with the scissor power-up as the content builds and wires them, under the
// content's camera, with the ad service's channels of the test's own: a test raises the reward and the
// loaded channel itself. Enemies are placed by the screen point their string passes through.
class ScissorTest : public GameplayTest {
protected:
    static constexpr float kDepth = 130.f;  // where the level places enemies

    ScissorTest() {
        auto& reg = world.assets();
        scissorAssets.dataController = data;
        // The chained assignment puts one and the same channel into the assets used for the wiring
        // and into the fixture's pointer, so raising it from a test reaches the wired listeners.
        scissorAssets.showRewardedAdChannel = showAd = &reg.Create<VoidEventChannelSO>("ShowAd");
        scissorAssets.rewardedAdCompleteChannel = adComplete = &reg.Create<VoidEventChannelSO>("AdComplete");
        scissorAssets.rewardedAdLoadedChannel = adLoaded = &reg.Create<VoidEventChannelSO>("AdLoaded");
        scissorAssets.peechaWinChannel = winChannel;
        data->selectedLevel = 1;  // no hand hint
        // Comes last because the wiring copies or reads the channels and the selected level set
        // above.
        Load();
    }

    // Can run a second time within a test to start play with changed data. It reassigns the
    // camera, HUD, hints and parts, so a reference taken before the call must not be used for the
    // new scene.
    void Load() {
        LoadGameplay([this](engine::Scene& built) {
            engine::GameObject& cameraObject = built.CreateObject("Main Camera");
            cameraObject.transform().SetPosition(tuning->cameraPosition);
            cameraObject.transform().SetRotation(engine::Quaternion::Euler(-tuning->cameraPitchUp, 0.f, 0.f));
            camera = &cameraObject.AddComponent<engine::Camera>();
            camera->fieldOfView = tuning->fieldOfView;
            // Each step takes what an earlier one returned: the canvas goes into the HUD and the
            // hints, the HUD into the scissor, and both wiring calls come after everything they
            // connect.
            engine::GameObject& canvas = BuildGameplayCanvas(built);
            hud = BuildHud(world.assets(), canvas, gameAssets);
            hints = BuildHints(world.assets(), built, canvas);
            parts = BuildScissor(world.assets(), built, hud);
            WireTutorials(hints, hud, gameAssets);
            WireScissor(parts, hints, scissorAssets);
        });
        hud.gameplayUI->SetActive(true);
        // Gives the newly shown controls a frame before a test measures or presses them.
        Tick();
        // Works out to the screen point (1650, 480). Presses start here, and the tests place
        // strings relative to it.
        rest = Vector2{1920.f - 270.f, 480.f};  // where the scissor rests
    }

    // An enemy whose string stands upright through this screen point.
    EnemyKite& StringThrough(Vector2 screen, float depth = kDepth) {
        // The pixel is projected to the given depth in front of the camera. The two ends then lie
        // 4 units above and below that point, so the string is 8 units long with the pixel at its
        // middle.
        const Vector3 at = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
        return PlaceEnemy(at + Vector3{0.f, 4.f, 0.f}, at - Vector3{0.f, 4.f, 0.f});
    }

    // Only queues the event; nothing reacts until the next Tick. The same pointer id goes into
    // each event, so press, move and release belong to one gesture.
    void Push(PointerEvent::Type type, Vector2 p) { engine::PointerQueue::Current().Push({-1, type, p}); }
    // Presses the scissor where it rests, moves the pointer to `to` over `frames` frames, and lets go
    // unless asked to keep holding.
    void Drag(Vector2 to, int frames = 20, bool release = true) {
        Push(PointerEvent::Type::Down, rest);
        // The press gets a frame of its own, so it is handled before the first move arrives.
        Tick();
        for (int i = 1; i <= frames; ++i) {
            // Counting from 1 skips the point already pressed and makes the last step land exactly
            // on `to`. An 800-pixel drag over 20 frames moves 40 pixels a frame.
            Push(PointerEvent::Type::Move, Vector2::Lerp(rest, to, static_cast<float>(i) / frames));
            Tick();
        }
        if (release) Up(to);
    }
    void Up(Vector2 at) {
        Push(PointerEvent::Type::Up, at);
        Tick();
    }
    void Reward() {
        adComplete->RaiseEvent();
        Tick();
    }
    bool Shown() const { return parts.widget->activeInHierarchy(); }
    Vector3 WidgetLocal() const { return parts.widget->transform().localPosition(); }
    float Tilt() const {
        return PlayerKiteManager::GetSignedEulerAngles(parts.widget->transform().localEulerAngles().z);
    }
    // The string component goes off at the cut itself, while the kite's object stays active as it
    // falls, so this can be asked right after a drag.
    static bool Cut(const EnemyKite& enemy) { return !enemy.enemyKiteString->enabled(); }

    engine::EventSystem events;
    ScissorAssets scissorAssets;
    VoidEventChannelSO* showAd = nullptr;
    VoidEventChannelSO* adComplete = nullptr;
    VoidEventChannelSO* adLoaded = nullptr;
    engine::Camera* camera = nullptr;
    Hud hud;
    Hints hints;
    ScissorParts parts;
    Vector2 rest;
};

TEST_F(ScissorTest, ADragAcrossAnEnemyStringCutsItAndRaisesTheWinOnce) {
    // Half-way along the drag below: the path runs 800 left and 80 up, so the tenth of its 20
    // steps passes exactly through this point.
    EnemyKite& enemy = StringThrough({rest.x - 400.f, rest.y + 40.f});
    RaiseCounter wins(*winChannel);
    Reward();
    ASSERT_TRUE(Shown());

    // Still holding, so the checks that follow see what the cut alone does, before any release.
    Drag({rest.x - 800.f, rest.y + 80.f}, 20, false);
    EXPECT_EQ(wins.count, 1);
    EXPECT_TRUE(Cut(enemy));
    EXPECT_FALSE(Shown()) << "the scissor vanishes at once";
    EXPECT_FALSE(parts.powerUp->canCutWithScissor);
    Up({rest.x - 800.f, rest.y + 80.f});
    // Leaves time for the fall, and for a late second win that the last count would catch.
    Run(1.6);
    EXPECT_FALSE(enemy.gameObject().activeInHierarchy()) << "the cut kite falls and is gone";
    EXPECT_EQ(wins.count, 1);
}

TEST_F(ScissorTest, AReleaseOverTheSkySendsTheScissorBackInHalfASecondForAnotherTry) {
    Reward();
    const Vector3 start = WidgetLocal();
    Push(PointerEvent::Type::Down, rest);
    Run(0.5);
    EXPECT_NEAR(Tilt(), Scissor::kOpenDegrees, 0.1f) << "a press opens the scissor";

    Drag({rest.x - 500.f, rest.y + 250.f}, 20, false);
    EXPECT_TRUE(parts.powerUp->canCutWithScissor);
    // The pointer ends about 559 pixels away (500 across, 250 up), so 300 is passed clearly
    // without tying the test to an exact position.
    EXPECT_GT(Vector3::Distance(WidgetLocal(), start), 300.f) << "the scissor follows the finger";
    Up({rest.x - 500.f, rest.y + 250.f});
    EXPECT_FALSE(parts.powerUp->canCutWithScissor);
    // A quarter of a second is about half the way back, so the scissor must still be off its
    // place. The next 0.27 brings the total to 0.52, just past the half second.
    Run(0.25);
    EXPECT_GT(Vector3::Distance(WidgetLocal(), start), 1.f);
    Run(0.27);
    EXPECT_LT(Vector3::Distance(WidgetLocal(), start), 0.01f);
    EXPECT_NEAR(Tilt(), 0.f, 0.01f);
    EXPECT_TRUE(Shown());

    RaiseCounter wins(*winChannel);
    // The string stands in the middle of the 600-pixel drag that follows. No reward is raised in
    // between, so only the scissor that came back can cut it.
    EnemyKite& enemy = StringThrough({rest.x - 300.f, rest.y});
    Drag({rest.x - 600.f, rest.y});
    EXPECT_TRUE(Cut(enemy)) << "no second ad needed";
    EXPECT_EQ(wins.count, 1);
}

TEST_F(ScissorTest, AnEnemyWhoseFightHasBegunCannotBeCut) {
    EnemyKite& enemy = StringThrough({rest.x - 400.f, rest.y});
    Tick();
    enemy.StartPeecha();
    // Counting starts after the fight has begun, so a win seen here could only come from the
    // scissor.
    RaiseCounter wins(*winChannel);
    Reward();
    Drag({rest.x - 800.f, rest.y});
    EXPECT_EQ(wins.count, 0);
    EXPECT_FALSE(Cut(enemy));
    // A pass over a string that cannot be cut does not use the scissor up.
    EXPECT_TRUE(Shown());
}

TEST_F(ScissorTest, AKiteAlreadyCutAndFallingIsNotASecondWin) {
    EnemyKite& enemy = StringThrough({rest.x - 400.f, rest.y});
    Tick();
    enemy.CutKite();  // won in a fight a moment ago: its string's box stays until it has fallen
    // Created after CutKite so that anything raised by that cut is left out of the count.
    RaiseCounter wins(*winChannel);
    Reward();
    Drag({rest.x - 800.f, rest.y});
    EXPECT_EQ(wins.count, 0);
    EXPECT_TRUE(Shown()) << "the scissor is kept for a live string";
}

TEST_F(ScissorTest, TwoRewardsBeforeAnyCutGiveOneScissor) {
    EnemyKite& first = StringThrough({rest.x - 400.f, rest.y});
    RaiseCounter wins(*winChannel);
    Reward();
    Reward();
    Drag({rest.x - 800.f, rest.y});
    ASSERT_TRUE(Cut(first));
    // Lets the first kite finish falling before another string is placed on the same screen point.
    Run(2.0);

    EnemyKite& second = StringThrough({rest.x - 400.f, rest.y});
    // The first cut must have spent both rewards. If they were counted up, this drag would still
    // find a scissor and cut the second string.
    Drag({rest.x - 800.f, rest.y});
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Cut(second));
    EXPECT_EQ(wins.count, 1);
}

TEST_F(ScissorTest, AScissorEarnedAfterACutComesBackClosedAtItsRestingPlace) {
    Reward();
    // The resting position is noted before any drag and serves as the reference after the second
    // reward.
    const Vector3 start = WidgetLocal();
    StringThrough({rest.x - 400.f, rest.y});
    Drag({rest.x - 800.f, rest.y});
    ASSERT_FALSE(Shown());
    Run(0.5);
    Reward();
    EXPECT_TRUE(Shown());
    EXPECT_LT(Vector3::Distance(WidgetLocal(), start), 0.01f);
    // The position is checked at once but the tilt only now, which gives a closing movement time
    // to end.
    Run(0.5);
    EXPECT_NEAR(Tilt(), 0.f, 0.01f);
}

TEST_F(ScissorTest, NothingIsCutUntilTheEarnedScissorIsDragged) {
    // A string right behind the scissor's resting point.
    EnemyKite& enemy = StringThrough(rest);
    RaiseCounter wins(*winChannel);
    Run(1.0);
    EXPECT_FALSE(Cut(enemy)) << "a hidden scissor cuts nothing";

    Reward();
    Run(1.0);
    Push(PointerEvent::Type::Down, rest);
    Run(0.5);
    EXPECT_FALSE(Cut(enemy)) << "a scissor shown, even pressed, cuts only when dragged";

    // A single pixel is enough, so a minimum drag distance would make this test fail.
    Push(PointerEvent::Type::Move, rest + Vector2{1.f, 0.f});
    Tick();
    EXPECT_TRUE(Cut(enemy));
    EXPECT_EQ(wins.count, 1);
}

// One string placed `depth` units from the camera, and whether a drag across its screen point
// should cut it.
struct ReachCase {
    const char* name;
    float depth;
    bool cut;
};

class ScissorReachTest : public ScissorTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ScissorReachTest, OnlyStringsWithinReachAlongTheCameraRayAreCut) {
    EnemyKite& enemy = StringThrough({rest.x - 400.f, rest.y}, GetParam().depth);
    Reward();
    Drag({rest.x - 800.f, rest.y});
    EXPECT_EQ(Cut(enemy), GetParam().cut);
}

// With enemies normally at 130, a string 20 units further back is still cut and one 100 units
// further is not. The exact limit lies somewhere between and is not pinned down.
INSTANTIATE_TEST_SUITE_P(Depths, ScissorReachTest,
                         ::testing::Values(ReachCase{"BackOfTheSky", 150.f, true},
                                           ReachCase{"BeyondTheReach", 230.f, false}),
                         engine::testing::CaseName());

TEST_F(ScissorTest, OfTwoStringsOnTheRayTheNearerIsCut) {
    // The farther string is created first, so picking whichever enemy came first would fail. Both
    // share one screen point and differ only in depth.
    EnemyKite& far = StringThrough({rest.x - 400.f, rest.y}, 145.f);
    EnemyKite& near = StringThrough({rest.x - 400.f, rest.y}, 125.f);
    Reward();
    Drag({rest.x - 800.f, rest.y});
    EXPECT_TRUE(Cut(near));
    EXPECT_FALSE(Cut(far));
}

TEST_F(ScissorTest, TheButtonOffersTheAdOnlyWhileOneIsReadyAndTakesTheTipAway) {
    engine::Button& button = *parts.button;
    EXPECT_FALSE(button.interactable());
    adLoaded->RaiseEvent();
    EXPECT_TRUE(button.interactable());

    hints.scissor->SetActive(true);
    RaiseCounter asks(*showAd);
    // Invokes the listeners directly, without a pointer, so this covers what a click does and not
    // how it is detected.
    button.onClick.Invoke();
    EXPECT_EQ(asks.count, 1);
    EXPECT_FALSE(button.interactable()) << "until the next ad has loaded";
    EXPECT_FALSE(hints.scissor->activeInHierarchy());
    EXPECT_FALSE(Shown()) << "asking is not earning";

    hints.scissor->SetActive(true);  // the tutorial ends after the player went for the scissor
    Tick();
    EXPECT_FALSE(hints.scissor->activeInHierarchy()) << "the tip has nothing to add any more";

    data->isRewardedAdLoaded = true;
    // The flag is set before loading because the button must be usable from the start, with no
    // loaded event raised. The button is then read from `parts` again, as `button` refers to the
    // one from the first load.
    Load();
    EXPECT_TRUE(parts.button->interactable()) << "an ad ready at the start";
}

TEST_F(ScissorTest, TheTipSitsClearOfTheFightsBannerBarAndHint) {
    // The tip and all three fight elements are shown together, so each is compared as it would lie
    // on a crowded screen.
    hints.scissor->SetActive(true);
    hud.peechaStartImage->SetActive(true);
    hud.progress->gameObject().SetActive(true);
    hud.peechaTutorial->SetActive(true);
    const engine::Rect tip = hints.scissor->GetComponent<engine::RectTransform>()->GetScreenRect();
    for (engine::GameObject* fight :
         {hud.peechaStartImage, &hud.progress->gameObject(), hud.peechaTutorial}) {
        const engine::Rect r = fight->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_FALSE(tip.Overlaps(r)) << fight->name;
    }
    const engine::Rect button = parts.button->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_LT(tip.y - (button.y + button.height), 40.f) << "the tip hangs right under the button";
}

}  // namespace
}  // namespace kitefight
