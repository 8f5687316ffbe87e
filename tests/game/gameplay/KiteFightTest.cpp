#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace kitefight::gameplaytest {
namespace {

// The player's string runs from the origin along +z; these enemies' strings cross it at right angles.
class KiteFightTest : public PlayerKiteTest {
protected:
    // The fight's cues carry a clip, like every cue of the game, so their requests go through.
    KiteFightTest() {
        auto* clip = &world.assets().Create<engine::AudioClip>("FightClip");
        for (AudioCueSO* cue : {duringCue, wonCue, lostCue}) cue->audioClipsGroup.audioClips.push_back(clip);
    }

    EnemyKite& CrossingEnemy(float depth, float height = 0.f) {
        return PlaceEnemy({5.f, height, depth}, {-5.f, height, depth});
    }

    // Ticks until the fight has begun (one second after the crossing). Its assertions end only
    // this helper: call it inside ASSERT_NO_FATAL_FAILURE.
    void StartFight() {
        Tick();
        ASSERT_TRUE(string->isPeechaStarted);
        for (int i = 0; i < 120 && !manager->isInPeecha; ++i) Tick();
        ASSERT_TRUE(manager->isInPeecha);
    }

    // Seconds of fighting until the win or lose channel is raised (or `limit` passes).
    double FightUntilDecided(const RaiseCounter& win, const RaiseCounter& lose, double limit = 10.0) {
        double seconds = 0.0;
        while (win.count + lose.count == 0 && seconds < limit) {
            Tick();
            seconds += kFrame;
        }
        return seconds;
    }
};

TEST_F(KiteFightTest, CrossingAStringAnnouncesTheFightAndStartsItOneSecondLater) {
    EnemyKite& enemy = CrossingEnemy(15.f);
    data->showTutorial = false;
    input->EnableGameplayInput();
    Tick();
    EXPECT_TRUE(string->isPeechaStarted);
    EXPECT_EQ(manager->enemyKite, &enemy);
    EXPECT_TRUE(announce->activeSelf());
    EXPECT_TRUE(slider->gameObject().activeSelf());
    EXPECT_FALSE(GameplayInputOn());
    EXPECT_FALSE(manager->isInPeecha);

    Run(0.9);
    EXPECT_FALSE(manager->isInPeecha);
    Run(0.2);
    EXPECT_TRUE(manager->isInPeecha);
    EXPECT_FALSE(announce->activeSelf());
    EXPECT_TRUE(enemy.isPeechaStarted);
    EXPECT_FALSE(enemy.enemyKiteString->col->enabled());
    EXPECT_EQ(SoundsOf(duringCue), 1);
    EXPECT_FALSE(hint->activeSelf());  // no hint once the tutorial is over
}

TEST_F(KiteFightTest, HoldingAStringButtonWinsAfterAboutThreeAndAThirdSeconds) {
    EnemyKite& enemy = CrossingEnemy(15.f);
    RaiseCounter win(*winChannel);
    RaiseCounter lose(*loseChannel);
    ASSERT_NO_FATAL_FAILURE(StartFight());
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    manager->SetIsReleasing(true);

    const double seconds = FightUntilDecided(win, lose);
    EXPECT_NEAR(seconds, 0.5 / 0.15, 2 * kFrame);
    EXPECT_EQ(win.count, 1);
    EXPECT_EQ(lose.count, 0);
    EXPECT_FALSE(manager->isInPeecha);
    EXPECT_FALSE(string->isPeechaStarted);  // looking for the next enemy again
    EXPECT_TRUE(GameplayInputOn());
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_EQ(SoundsOf(wonCue), 1);

    // The cut enemy falls to the ground and goes; nothing raises a second result.
    Run(1.6);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_NEAR(enemy.kiteTransform->position().y, 0.f, 1e-4f);
    Run(3.0);
    EXPECT_EQ(win.count, 1);
    EXPECT_EQ(lose.count, 0);
}

TEST_F(KiteFightTest, IdlingLosesAndDropsThePlayersKiteForGood) {
    kite->transform().SetLocalPosition({0.f, 8.f, kStartLength});  // above the ground, to see it fall
    CrossingEnemy(15.f, 4.f);                                      // where the raised string passes
    RaiseCounter win(*winChannel);
    RaiseCounter lose(*loseChannel);
    ASSERT_NO_FATAL_FAILURE(StartFight());

    const double seconds = FightUntilDecided(win, lose);
    EXPECT_NEAR(seconds, 0.5 / 0.15, 2 * kFrame);
    EXPECT_EQ(lose.count, 1);
    EXPECT_EQ(win.count, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_FALSE(string->enabled());
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(GameplayInputOn());
    EXPECT_EQ(SoundsOf(lostCue), 1);

    // Straight down at an even pace, gone once it lands.
    const float from = kite->transform().position().y;
    Run(0.75);
    EXPECT_NEAR(kite->transform().position().y, from / 2.f, 0.1f);
    Run(0.65);
    EXPECT_TRUE(kite->activeSelf()) << "still falling";
    Run(0.2);
    EXPECT_NEAR(kite->transform().position().y, 0.f, 1e-4f);
    EXPECT_FALSE(kite->activeSelf());
    // A fresh enemy across the (gone) string starts nothing.
    CrossingEnemy(20.f);
    Run(3.0);
    EXPECT_EQ(lose.count, 1);
    EXPECT_EQ(win.count, 0);
}

struct RateCase {
    const char* name;
    int heldFrames;  // of every `cycle` frames
    int cycle;
    float afterOneSecond;
};

class FightProgressTest : public KiteFightTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FightProgressTest, ProgressMovesByPointFifteenPerSecondHeldOrIdle) {
    CrossingEnemy(15.f);
    ASSERT_NO_FATAL_FAILURE(StartFight());
    for (int frame = 0; frame < 60; ++frame) {
        manager->SetIsGathering(frame % GetParam().cycle < GetParam().heldFrames);
        Tick();
    }
    EXPECT_NEAR(slider->value(), GetParam().afterOneSecond, 0.003f);
}

INSTANTIATE_TEST_SUITE_P(Rates, FightProgressTest,
                         ::testing::Values(RateCase{"Held", 1, 1, 0.65f}, RateCase{"Idle", 0, 1, 0.35f},
                                           RateCase{"Alternating", 1, 2, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KiteFightTest, ButtonsStillChangeTheStringLengthDuringTheFight) {
    CrossingEnemy(15.f);
    ASSERT_NO_FATAL_FAILURE(StartFight());
    manager->SetIsGathering(true);
    Run(1.0);
    EXPECT_NEAR(Length(), kStartLength - 8.f, 0.2f);
    EXPECT_FALSE(animator->enabled());  // no hold animation while fighting
}

TEST_F(KiteFightTest, WithTheTutorialDueTheHintStaysFiveSecondsWhileTheFightLasts) {
    data->showTutorial = true;
    CrossingEnemy(15.f);
    Tick();
    EXPECT_TRUE(hint->activeSelf());
    // Held every other frame, the bar stays near the middle and the fight goes on past five seconds.
    int frame = 0;
    const auto fight = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            manager->SetIsGathering(frame++ % 2 == 0);
            Tick();
        }
    };
    fight(4.9);
    EXPECT_TRUE(hint->activeSelf());
    fight(0.2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(manager->isInPeecha);
}

struct EndCase {
    const char* name;
    bool hold;  // held: won; idle: lost
};

class FightEndTest : public KiteFightTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FightEndTest, TheFightsTextsLeaveWithTheFight) {
    data->showTutorial = true;
    CrossingEnemy(15.f, 4.f);
    kite->transform().SetLocalPosition({0.f, 8.f, kStartLength});
    RaiseCounter win(*winChannel);
    RaiseCounter lose(*loseChannel);
    StartFight();
    manager->SetIsReleasing(GetParam().hold);
    FightUntilDecided(win, lose);
    ASSERT_EQ(win.count, GetParam().hold ? 1 : 0);
    ASSERT_EQ(lose.count, GetParam().hold ? 0 : 1);
    EXPECT_FALSE(hint->activeSelf()) << "the hint goes at once, not when its five seconds are up";
    EXPECT_FALSE(slider->gameObject().activeSelf()) << "the bar and its call to hold a button go";
}

TEST_P(FightEndTest, TheKiteSpinsUntilTheFightIsDecided) {
    CrossingEnemy(15.f, 4.f);
    kite->transform().SetLocalPosition({0.f, 8.f, kStartLength});
    RaiseCounter win(*winChannel);
    RaiseCounter lose(*loseChannel);
    ASSERT_NO_FATAL_FAILURE(StartFight());
    EXPECT_TRUE(manager->peechaTween.IsPlaying());
    manager->SetIsReleasing(GetParam().hold);
    FightUntilDecided(win, lose);
    ASSERT_EQ(win.count + lose.count, 1);
    EXPECT_FALSE(manager->peechaTween.IsActive()) << "the spin stops with the fight, won or lost";
}

// Both kites of a fight spin one turn in two seconds, the negative way about their own forward axis.
constexpr double kSpinDegreesPerSecond = -180.0;

// Held throughout, nothing else turns the kite: the spin alone does, one way, at one speed.
TEST_F(KiteFightTest, TheKiteSpinsOneWayAtOneTurnInTwoSecondsWhileTheFightLasts) {
    CrossingEnemy(15.f);
    RaiseCounter win(*winChannel);
    ASSERT_NO_FATAL_FAILURE(StartFight());
    manager->SetIsReleasing(true);
    float previous = Roll();
    for (int frame = 1; frame <= 180 && win.count == 0; ++frame) {
        Tick();
        if (win.count > 0) break;
        float turned = Roll() - previous;
        if (turned > 180.f) turned -= 360.f;
        if (turned < -180.f) turned += 360.f;
        ASSERT_NEAR(turned, kSpinDegreesPerSecond * kFrame, 0.05f) << "frame " << frame;
        previous = Roll();
    }
}

INSTANTIATE_TEST_SUITE_P(Results, FightEndTest,
                         ::testing::Values(EndCase{"Won", true}, EndCase{"Lost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KiteFightTest, TheNextFightStartsFromTheMiddleAndKeepsItsOwnHint) {
    data->showTutorial = true;
    CrossingEnemy(15.f);
    RaiseCounter win(*winChannel);
    RaiseCounter lose(*loseChannel);
    StartFight();
    manager->SetIsReleasing(true);
    FightUntilDecided(win, lose);
    ASSERT_EQ(win.count, 1);
    manager->SetIsReleasing(false);
    ASSERT_FLOAT_EQ(slider->value(), 1.f);  // where the won fight left the bar

    CrossingEnemy(20.f);
    Tick();
    ASSERT_TRUE(string->isPeechaStarted);
    EXPECT_TRUE(slider->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "from the announcement's first frame";
    EXPECT_TRUE(hint->activeSelf());
    // The first fight's hint would have run out about now; the second one's stays.
    Run(1.0);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
}

TEST_F(KiteFightTest, OfTwoCrossedStringsTheOneNearestTheHandIsFought) {
    CrossingEnemy(25.f);  // placed first: a tie would go to it
    EnemyKite& nearer = CrossingEnemy(15.f);
    Tick();
    EXPECT_EQ(manager->enemyKite, &nearer);
}

TEST_F(KiteFightTest, AStringThatJumpsOverAnEnemyStringBetweenFramesStillStartsTheFight) {
    // A string leaning in y-z, 0.1 thick across x, at depth 15 in front of the hand.
    EnemyKite& enemy = PlaceEnemy({0.f, 3.f, 18.f}, {0.f, -3.f, 12.f});
    pivot->transform().SetRotation(engine::Quaternion::Euler(0.f, -2.f, 0.f));
    Tick();
    ASSERT_FALSE(string->isPeechaStarted);  // passes 0.5 to the left of it
    pivot->transform().SetRotation(engine::Quaternion::Euler(0.f, 2.f, 0.f));
    Tick();  // and now 0.5 to the right: neither string touches it
    EXPECT_TRUE(string->isPeechaStarted);
    EXPECT_EQ(manager->enemyKite, &enemy);
}

TEST_F(KiteFightTest, AStringThatStaysClearOfEnemiesStartsNothing) {
    PlaceEnemy({0.f, 3.f, 18.f}, {0.f, -3.f, 12.f});
    pivot->transform().SetRotation(engine::Quaternion::Euler(0.f, -2.f, 0.f));
    Tick();
    pivot->transform().SetRotation(engine::Quaternion::Euler(0.f, -4.f, 0.f));
    Run(0.5);
    EXPECT_FALSE(string->isPeechaStarted);
    EXPECT_EQ(manager->enemyKite, nullptr);
}

// The string's sweep between frames follows the hand and the kite: the kite's spin alone, carrying
// the tie round the kite, sweeps no new sky and casts nothing between the two strings.
TEST_F(KiteFightTest, TheKitesSpinAloneSweepsNothingBetweenFrames) {
    const float length = Length();
    string->stringEndPoint->SetLocalPosition({0.f, -1.5f, 0.f});  // tied below the kite's centre
    // Across x at half the string's length, between where the string passes before and after the spin.
    PlaceEnemy({5.f, 0.f, length * 0.5f}, {-5.f, 0.f, length * 0.5f});
    Tick();
    ASSERT_FALSE(string->isPeechaStarted);
    kite->transform().SetLocalEulerAngles({0.f, 0.f, 180.f});  // the tie now above the centre
    Tick();
    EXPECT_FALSE(string->isPeechaStarted);
}

}  // namespace
}  // namespace kitefight::gameplaytest
