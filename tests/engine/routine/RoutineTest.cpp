#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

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
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }
    World world;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    Steps* steps = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenResumesInGameTime) {
    steps->StartCoroutine(steps->Timed());
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
    Advance(0.9);
    EXPECT_EQ(steps->log.size(), 1u);
    while (steps->log.size() == 1 && Time::time() < 2.0) Advance(1.0 / 60.0);
    EXPECT_EQ(steps->log.back(), "after 1s");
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
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1.f);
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
    object->SetActive(false);
    object->SetActive(true);
    Advance(2.0);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ParentDeactivationStopsAChildsRoutines) {
    GameObject& child = object->CreateChild("Child");
    auto& childSteps = child.AddComponent<Steps>();
    childSteps.StartCoroutine(childSteps.Timed());
    object->SetActive(false);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsUseGameTimeAndDieWithTheObject) {
    steps->Invoke(&Steps::Ping, 1.f);
    Time::SetTimeScale(0.f);
    Advance(3.0);
    EXPECT_TRUE(steps->log.empty());
    Time::SetTimeScale(1.f);
    Advance(1.05);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"ping"}));

    steps->Invoke(&Steps::Ping, 1.f);
    Destroy(*object);
    Advance(2.0);
    EXPECT_EQ(world.routines().pendingInvokeCount(), 0u);
}

}  // namespace
}  // namespace engine
