/*
 * Checks when routines and delayed calls run, and what stops them. A small component writes a line
 * to its log at each step of its routines, so a test starts one, advances the world by whole
 * frames and compares the log. Time moves only through World::Tick, which makes the frame on which
 * something happens exact. The parameterized part at the end ends an object in several ways while
 * its work is still waiting, and counts what runs all the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

class Steps : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Timed() {
        log.push_back("begin");
        co_await WaitForSeconds{1.0};
        log.push_back("after 1s");
        co_await NextFrame{};
        log.push_back("next frame");
    }
    Routine Real() {
        co_await WaitForSecondsRealtime{0.5};
        log.push_back("real");
    }
    Routine Until() {
        // The condition reads the component through this, so it may only be checked while the
        // component exists.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    void Ping() { log.push_back("ping"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
        object = &scene->CreateObject("O");
        steps = &object->AddComponent<Steps>();
    }
    void Advance(double seconds) {
        // Rounds to whole frames. The added 0.5 keeps a product that lands just under a whole
        // number from losing a frame: 0.9 s gives 54 frames and 1.05 s gives 63.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }
    World world;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    Steps* steps = nullptr;
};

// The part before the first wait runs inside StartCoroutine, so "begin" is logged before any frame
// has passed.
TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenResumesInGameTime) {
    steps->StartCoroutine(steps->Timed());
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
    Advance(0.9);
    EXPECT_EQ(steps->log.size(), 1u);
    while (steps->log.size() == 1 && Time::time() < 2.0) Advance(1.0 / 60.0);
    EXPECT_EQ(steps->log.back(), "after 1s");
    // Sixty additions of 1/60 may end a hair below 1.0, which moves the wake-up to the next frame;
    // one and a half frames of slack allow for that.
    EXPECT_NEAR(Time::time(), 1.0, 1.5 / 60.0);
    Advance(1.0 / 60.0);
    EXPECT_EQ(steps->log.back(), "next frame");
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, PauseStretchesGameWaitsButNotRealTimeWaits) {
    steps->StartCoroutine(steps->Timed());
    steps->StartCoroutine(steps->Real());
    Time::SetTimeScale(0.f);
    Advance(2.0);
    // Two real seconds are ample for the 0.5 s real-time wait, while the game-time wait has not
    // moved at all.
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1.f);
    // The 63 frames cover the full second that is still to wait, the frame after it for NextFrame,
    // and a little slack. That adds two lines to the two already logged.
    Advance(1.05);
    EXPECT_EQ(steps->log.size(), 4u);
    EXPECT_EQ(steps->log[2], "after 1s");
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    steps->StartCoroutine(steps->Until());
    Advance(0.5);
    EXPECT_TRUE(steps->log.empty());
    steps->flag = true;
    Advance(1.0 / 60.0);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesButDisablingTheComponentDoesNot) {
    steps->StartCoroutine(steps->Timed());
    steps->SetEnabled(false);
    Advance(1.05);
    EXPECT_EQ(steps->log.size(), 3u) << "a disabled component's routine runs on";

    steps->log.clear();
    steps->SetEnabled(true);
    steps->StartCoroutine(steps->Timed());
    // Going inactive ends the routine at once. Becoming active again does not bring it back, even
    // though no frame passed in between.
    object->SetActive(false);
    object->SetActive(true);
    Advance(2.0);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

// The child itself is never switched off; losing its active parent is enough. The count is zero
// straight away, without a tick.
TEST_F(RoutineTest, ParentDeactivationStopsAChildsRoutines) {
    GameObject& child = object->CreateChild("Child");
    auto& childSteps = child.AddComponent<Steps>();
    childSteps.StartCoroutine(childSteps.Timed());
    object->SetActive(false);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsUseGameTime) {
    steps->Invoke(&Steps::Ping, 1.f);
    Time::SetTimeScale(0.f);
    Advance(3.0);
    EXPECT_TRUE(steps->log.empty());
    Time::SetTimeScale(1.f);
    Advance(1.05);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"ping"}));
}

TEST_F(RoutineTest, ADelayedCallRunsOnTheFrameItIsDueAfterTheRoutinesOfThatFrame) {
    steps->StartCoroutine(steps->Timed());
    steps->Invoke(&Steps::Ping, 1.f);
    // After 59 frames the time is 59/60 s, one frame short. The 60th makes both due together, and
    // the log then shows the order within a frame: routines first, delayed calls second.
    Advance(59.0 / 60.0);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"})) << "a frame before both are due";
    Advance(1.0 / 60.0);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "after 1s", "ping"}));
}

// Counts into the test rather than into its component, so a routine that outlived its component
// shows here without anything reading freed memory.
Routine CountAfter(int* count, double seconds) {
    co_await WaitForSeconds{seconds};
    ++*count;
}

// What becomes of an object (and of its child) while its delayed call and its routine wait.
struct EndCase {
    const char* name;
    void (*end)(GameObject& object, World& world);
    int calls;     // delayed calls that run, of the object's and its child's
    int routines;  // routines that finish, of the same two
};

// Reuses the fixture's world and object, and runs the one test body once for each EndCase.
class ObjectEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ObjectEndTest, ADelayedCallOrARoutineNeverRunsOnceItsObjectIsGone) {
    auto& childSteps = object->CreateChild("Child").AddComponent<Steps>();
    int calls = 0;
    int routines = 0;
    // Parent and child each get one call and one routine, so 2 is the most that either counter can
    // reach.
    for (Steps* owner : {steps, &childSteps}) {
        owner->InvokeCallable([&calls] { ++calls; }, 1.f);
        owner->StartCoroutine(CountAfter(&routines, 1.0));
    }
    GetParam().end(*object, world);
    Advance(2.0);
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(routines, GetParam().routines);
    // Holds in each case, because work that did not run must have been dropped, not left waiting.
    EXPECT_EQ(world.routines().pendingInvokeCount(), 0u);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ObjectEndTest,
    ::testing::Values(EndCase{"Stays", [](GameObject&, World&) {}, 2, 2},
                      // Deactivating stops routines; a delayed call waits on.
                      EndCase{"Deactivated", [](GameObject& o, World&) { o.SetActive(false); }, 2, 0},
                      EndCase{"Destroyed", [](GameObject& o, World&) { Destroy(o); }, 0, 0},
                      EndCase{"DestroyedWhileInactive",
                              [](GameObject& o, World&) {
                                  // The routines are already stopped by this point, so the case
                                  // shows that destroying an inactive object still drops the
                                  // delayed call that outlasted the deactivation.
                                  o.SetActive(false);
                                  Destroy(o);
                              },
                              0, 0},
                      EndCase{"ChildDestroyed", [](GameObject& o, World&) { Destroy(*o.children()[0]); }, 1,
                              1},
                      EndCase{"SceneUnloaded", [](GameObject&, World& w) { w.scenes().UnloadAll(); }, 0, 0}),
    testing::CaseName{});

}  // namespace
}  // namespace engine
