/*
 * Checks when a scene's components get Start and Update as they are added, enabled, disabled or
 * destroyed, also from hooks that run inside a frame. Actor appends its calls to the shared g_log
 * and Tick puts "--" before each frame, so one comparison of the log covers both the order and the
 * frame a call fell in. The fixture empties that log and resets Time before each test. The random
 * test calls world.Tick directly and compares update counters instead of the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::vector<std::string> g_log;

// Logs "tag.Start" and "tag.Update"; its hooks act on the scene from inside the frame.
class Actor : public Component {
public:
    explicit Actor(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    int updates = 0;

protected:
    void Start() override {
        g_log.push_back(tag + ".Start");
        if (onStart) onStart();
    }
    void Update() override {
        // Counted before the hook runs, so a hook reads 1 during the first Update; the first test
        // adds B on that value.
        ++updates;
        g_log.push_back(tag + ".Update");
        if (onUpdate) onUpdate();
    }
};

// Keeps the default Update.
class Still : public Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

class UpdateListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_log.clear();
        world.scenes().Register("Level", nullptr);
        scene = world.scenes().LoadSceneNow("Level");
    }
    Actor& AddActor(const std::string& tag) { return scene->CreateObject(tag).AddComponent<Actor>(tag); }
    void Tick() {
        g_log.push_back("--");
        world.Tick(1.0 / 60.0);
    }

    World world;
    Scene* scene = nullptr;
};

TEST_F(UpdateListTest, ComponentsEnabledDuringTheFrameStartAndUpdateFromTheNextOne) {
    Actor& a = AddActor("A");
    // In frame 1, A.Start adds C and A.Update then adds B, and neither runs yet. Frame 2 starts C
    // before B, the order they were added in, and both Starts come before A.Update.
    a.onUpdate = [&] {
        if (a.updates == 1) AddActor("B");  // during Update
    };
    a.onStart = [&] { AddActor("C"); };  // during Start
    Tick();
    Tick();
    EXPECT_EQ(g_log, (std::vector<std::string>{"--", "A.Start", "A.Update", "--", "C.Start", "B.Start",
                                               "A.Update", "C.Update", "B.Update"}));
}

TEST_F(UpdateListTest, ComponentsDisabledOrDeactivatedEarlierInTheFrameAreNotUpdated) {
    Actor& a = AddActor("A");
    Actor& b = AddActor("B");
    Actor& c = AddActor("C");
    Tick();
    // A was added first and so updates first, which turns B and C off before their turn in the
    // same frame.
    a.onUpdate = [&] {
        b.SetEnabled(false);
        c.gameObject().SetActive(false);
    };
    g_log.clear();
    Tick();
    EXPECT_EQ(g_log, (std::vector<std::string>{"--", "A.Update"}));
    // Without this, A would switch both off again in the next frame.
    a.onUpdate = nullptr;
    b.SetEnabled(true);
    c.gameObject().SetActive(true);
    g_log.clear();
    Tick();
    EXPECT_EQ(g_log, (std::vector<std::string>{"--", "A.Update", "B.Update", "C.Update"}))
        << "back on, each runs again without a second Start";
}

TEST_F(UpdateListTest, DisabledBeforeItsFirstFrameStartsOnlyOnceEnabled) {
    Actor& a = AddActor("A");
    a.SetEnabled(false);
    // This frame logs only "--". Once enabled, A starts and updates in one frame, and the third
    // frame shows Update alone.
    Tick();
    a.SetEnabled(true);
    Tick();
    Tick();
    EXPECT_EQ(g_log, (std::vector<std::string>{"--", "--", "A.Start", "A.Update", "--", "A.Update"}));
}

TEST_F(UpdateListTest, TypeWithoutUpdateStillStarts) {
    // This one lives through three frames and the later one through one, yet both counts must be
    // 1.
    Still& first = scene->CreateObject("S1").AddComponent<Still>();
    Tick();
    Tick();
    Still& later = scene->CreateObject("S2").AddComponent<Still>();
    Tick();
    EXPECT_EQ(first.starts, 1);
    EXPECT_EQ(later.starts, 1);
}

// Random enabling, disabling, deactivating, adding and destroying between frames and from inside
// Update: every frame each component enabled since before the frame's Start runs exactly once.
TEST_F(UpdateListTest, EachEnabledComponentUpdatesOncePerFrameThroughRandomChurn) {
    // The fixed seed repeats the same choices on each run, so a failing frame number can be
    // reproduced.
    std::mt19937 random(11u);
    std::vector<Actor*> actors;
    for (int i = 0; i < 40; ++i) actors.push_back(&AddActor("X" + std::to_string(i)));
    // Kept out of actors, so the random changes cannot disable or destroy it.
    Actor& churner = AddActor("Churner");
    churner.onUpdate = [&] {
        Actor& some = *actors[random() % actors.size()];
        some.SetEnabled(!some.enabled());
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int change = 0; change < 3; ++change) {
            Actor& some = *actors[random() % actors.size()];
            switch (random() % 4) {
                case 0:
                    some.SetEnabled(!some.enabled());
                    break;
                case 1:
                    some.gameObject().SetActive(!some.gameObject().activeSelf());
                    break;
                case 2:
                    actors.push_back(&AddActor("New"));
                    break;
                default:
                    // The floor of ten keeps the modulo above from dividing by zero. A destroyed
                    // actor leaves the list at once, since later steps dereference each pointer in
                    // it.
                    if (actors.size() > 10) {
                        Destroy(some.gameObject());
                        std::erase(actors, &some);
                    }
            }
        }
        // Those that will run: enabled on an active object now (the churner may turn later ones off
        // first, which is why the count is at most one).
        std::vector<int> before;
        std::vector<bool> expected;
        for (Actor* actor : actors) {
            before.push_back(actor->updates);
            expected.push_back(actor->isActiveAndEnabled());
        }
        world.Tick(1.0 / 60.0);
        // The indexes still match, because the churner toggles actors during the tick but adds or
        // removes none.
        for (size_t i = 0; i < before.size(); ++i) {
            const int ran = actors[i]->updates - before[i];
            // An actor that the churner enables during this frame must wait for the next one.
            if (!expected[i]) {
                ASSERT_EQ(ran, 0) << "frame " << frame;
            }
            ASSERT_LE(ran, 1) << "frame " << frame;
            // One toggle happens per frame, so an actor active both before and after was on
            // throughout and must have run. One turned off midway may have run or not.
            if (expected[i] && actors[i]->isActiveAndEnabled()) {
                ASSERT_EQ(ran, 1) << "frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace engine
