/*
 * Pins down the order in which components get their lifecycle calls when scenes load and unload
 * and when objects are switched, instantiated or destroyed, and checks that re-parenting keeps the
 * world placement. Components append tagged entries to one global list; a test clears it just
 * before the step it studies, then compares the whole list or searches it. Work that the engine
 * defers, such as loads, unloads and destroys, shows up only after the world has ticked. A
 * parameterized group repeats one teardown with different targets destroyed from inside OnDisable,
 * and counts the OnDestroy calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Global, so entries carry over from one test to the next unless cleared before a new scene is
// built.
std::vector<std::string> g_calls;

// Records each lifecycle step as "name.Step".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}

protected:
    void Awake() override { g_calls.push_back(_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(_tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(_tag + ".Start"); }
    void Update() override { g_calls.push_back(_tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_calls.clear();
        // A and B are roots and C is a child of B. They are created in the order A, B, C, which is
        // also the order the tests expect for Awake, Start and Update.
        world.scenes().Register("Level", [](Scene& scene) {
            scene.CreateObject("A").AddComponent<Recorder>("A");
            GameObject& b = scene.CreateObject("B");
            b.AddComponent<Recorder>("B");
            b.CreateChild("C").AddComponent<Recorder>("C");
        });
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }
    World world;
};

TEST_F(LifecycleTest, LoadedSceneRunsEveryAwakeAndOnEnableBeforeAnyStart) {
    auto op = world.scenes().LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    // More ticks than the load needs, so that the first Start and Update have run too.
    Tick(3);
    ASSERT_TRUE(op->isDone());
    const std::vector<std::string> expectedPrefix = {"A.Awake", "A.OnEnable", "B.Awake",  "B.OnEnable",
                                                     "C.Awake", "C.OnEnable", "A.Start",  "B.Start",
                                                     "C.Start", "A.Update",   "B.Update", "C.Update"};
    // Guards the begin() + 12 below, which would run past the end of a shorter list. Only the
    // first 12 entries are compared, because any further tick adds more Update calls.
    ASSERT_GE(g_calls.size(), expectedPrefix.size());
    EXPECT_EQ(std::vector<std::string>(g_calls.begin(), g_calls.begin() + 12), expectedPrefix);
}

TEST_F(LifecycleTest, DeactivateReactivateAndDestroyOrder) {
    Scene* scene = world.scenes().LoadSceneNow("Level");
    ASSERT_TRUE(scene);
    Tick();
    GameObject* b = scene->Find("B");
    ASSERT_TRUE(b);
    g_calls.clear();

    b->SetActive(false);
    // C is reached through its parent: its own active flag is never touched, yet it is disabled
    // after B, and enabled after B further down.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B.OnDisable", "C.OnDisable"}));
    g_calls.clear();
    b->SetActive(false);  // already inactive: nothing
    EXPECT_TRUE(g_calls.empty());
    b->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B.OnEnable", "C.OnEnable"}));
    g_calls.clear();
    b->SetActive(true);  // already active: nothing
    EXPECT_TRUE(g_calls.empty());

    Destroy(*b);
    EXPECT_TRUE(g_calls.empty()) << "destroy is deferred to the end of the frame";
    Tick();
    // B and C still update in the frame of the destroy, then go away.
    const std::vector<std::string> expected = {"A.Update",    "B.Update",    "C.Update",   "B.OnDisable",
                                               "C.OnDisable", "C.OnDestroy", "B.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(scene->Find("B"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnlyWhenFirstActivated) {
    Scene* scene = world.scenes().LoadSceneNow("Level");
    Tick();
    g_calls.clear();
    GameObject& late = scene->CreateObject("Late");
    // Must come before AddComponent, so that the component joins an inactive object and no call is
    // made yet.
    late.SetActive(false);
    late.AddComponent<Recorder>("L");
    EXPECT_TRUE(g_calls.empty());
    late.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"L.Awake", "L.OnEnable"}));
    g_calls.clear();
    Tick();
    // Late was created after A, B and C, so its Update closes the frame. Its Start lies somewhere
    // before that, so it is searched for instead of compared by position.
    EXPECT_EQ(g_calls.back(), "L.Update");
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "L.Start"), g_calls.end());
}

TEST_F(LifecycleTest, DisabledComponentSkipsOnEnableStartAndUpdateUntilEnabled) {
    Scene* scene = world.scenes().LoadSceneNow("Level");
    GameObject& object = scene->CreateObject("D");
    auto& recorder = object.AddComponent<Recorder>("D");
    g_calls.clear();
    recorder.SetEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"D.OnDisable"}));
    g_calls.clear();
    Tick();
    // rfind with position 0 matches only at the start of the string: "D.Start" gives 0, "A.Update"
    // gives npos. The entries of A, B and C are expected here and pass.
    for (const auto& call : g_calls) EXPECT_EQ(call.rfind("D.", 0), std::string::npos) << call;
    recorder.SetEnabled(true);
    Tick();
    // The list was not cleared after the disabled frame, but the loop above showed that frame left
    // no D entry, so a D.Start found here comes from after the enabling.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "D.Start"), g_calls.end());
}

TEST_F(LifecycleTest, UnloadDisablesThenDestroysEverything) {
    world.scenes().LoadSceneNow("Level");
    Tick();
    g_calls.clear();
    auto op = world.scenes().UnloadSceneAsync("Level");
    ASSERT_TRUE(op);
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.scenes().GetSceneByName("Level"), nullptr);
    // Roots are torn down one after the other: A is disabled and destroyed before B is touched.
    // The list holds no Update, so unlike an object given to Destroy, an unloading scene gets no
    // last update in this tick.
    const std::vector<std::string> expected = {"A.OnDisable", "A.OnDestroy", "B.OnDisable",
                                               "C.OnDisable", "C.OnDestroy", "B.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, ObjectTemplateBuildsTheWholeObjectBeforeAwake) {
    Scene* scene = world.scenes().LoadSceneNow("Level");
    ObjectTemplate enemy("Enemy", [](GameObject& root) {
        root.AddComponent<Recorder>("E");
        root.CreateChild("Kite").AddComponent<Recorder>("K");
        // Logged as the last step of the build, so an Awake run from within AddComponent would
        // land before it and break the expected order.
        g_calls.push_back("built");
    });
    g_calls.clear();
    GameObject& a = enemy.Instantiate({1, 2, 3}, Quaternion::Identity(), scene);
    GameObject& b = enemy.Instantiate({4, 5, 6}, Quaternion::Identity(), scene);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"built", "E.Awake", "E.OnEnable", "K.Awake", "K.OnEnable",
                                                 "built", "E.Awake", "E.OnEnable", "K.Awake", "K.OnEnable"}));
    EXPECT_NE(&a, &b);
    EXPECT_FLOAT_EQ(b.transform().position().x, 4.f);
    // Kite is given no placement of its own, so it sits on its root, at z = 3 of {1, 2, 3}.
    EXPECT_FLOAT_EQ(a.transform().Find("Kite")->position().z, 3.f);
}

// ---- Destroy() during a teardown ------------------------------------------------------------

// Destroys its target from OnDisable, as a component cleaning up after itself might.
class DestroyOnDisable : public Component {
public:
    GameObject* target = nullptr;

protected:
    // Runs in the middle of a teardown, so the target may be this very object, one already being
    // torn down, or one not reached yet. A null target makes it do nothing.
    void OnDisable() override {
        if (target) Destroy(*target);
    }
};

struct TeardownCase {
    const char* name;
    const char* target;  // the object destroyed from First's OnDisable
    std::function<void(World&, Scene&)> go;
    std::vector<std::string> destroyed;  // each exactly once; the others not at all
};

// Level holds First (which destroys the target from its OnDisable) with its Child, and Later; Other
// holds Elsewhere. Nothing may stay queued for destroy after its object is freed, and every
// component is destroyed exactly once.
class DestroyDuringTeardownTest : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(DestroyDuringTeardownTest, LeavesNoFreedObjectInTheQueue) {
    // The fixture has no SetUp, so the clock and the shared list are reset here for each case.
    Time::Reset();
    g_calls.clear();
    World world;
    world.scenes().Register("Level", [](Scene& scene) {
        GameObject& first = scene.CreateObject("First");
        first.AddComponent<Recorder>("First");
        first.AddComponent<DestroyOnDisable>();
        first.CreateChild("Child").AddComponent<Recorder>("Child");
        scene.CreateObject("Later").AddComponent<Recorder>("Later");
    });
    world.scenes().Register(
        "Other", [](Scene& scene) { scene.CreateObject("Elsewhere").AddComponent<Recorder>("Elsewhere"); });
    Scene* level = world.scenes().LoadSceneNow("Level");
    Scene* other = world.scenes().LoadSceneNow("Other");
    // A path such as "First/Child" names a child. Elsewhere is not in Level, so the lookup falls
    // through to the other scene.
    GameObject* target = level->Find(GetParam().target);
    if (!target) target = other->Find(GetParam().target);
    ASSERT_TRUE(target);
    level->Find("First")->GetComponent<DestroyOnDisable>()->target = target;
    world.Tick(1.0 / 60.0);

    GetParam().go(world, *level);
    // The first tick carries out what was put off; the further ones work the destroy queue again,
    // where an entry left for a freed object would be used.
    for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60.0);

    const auto& destroyed = GetParam().destroyed;
    // Counted while the World is still alive, so its own end cannot add calls. The tags expected
    // to survive are checked too, which catches an object destroyed by mistake.
    for (const std::string tag : {"First", "Child", "Later", "Elsewhere"}) {
        const bool gone = std::find(destroyed.begin(), destroyed.end(), tag) != destroyed.end();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), tag + ".OnDestroy"), gone ? 1 : 0) << tag;
    }
}

void UnloadLevel(World& world, Scene&) { world.scenes().UnloadSceneAsync("Level"); }
void UnloadEverything(World& world, Scene&) { world.scenes().UnloadAll(); }
// First is torn down at the end of the frame, so its OnDisable adds the target while queued
// destroys are being carried out.
void DestroyFirst(World&, Scene& level) { Destroy(*level.Find("First")); }

// Child goes wherever First goes. Elsewhere goes only when it is the target or when every scene is
// unloaded. The case name becomes part of the test name, so it must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyDuringTeardownTest,
    ::testing::Values(
        TeardownCase{"UnloadDestroysItself", "First", UnloadLevel, {"First", "Child", "Later"}},
        TeardownCase{"UnloadDestroysItsChild", "First/Child", UnloadLevel, {"First", "Child", "Later"}},
        TeardownCase{"UnloadDestroysALaterRoot", "Later", UnloadLevel, {"First", "Child", "Later"}},
        TeardownCase{"UnloadDestroysAnObjectOfAnotherScene",
                     "Elsewhere",
                     UnloadLevel,
                     {"First", "Child", "Later", "Elsewhere"}},
        TeardownCase{"UnloadAllDestroysALaterRoot",
                     "Later",
                     UnloadEverything,
                     {"First", "Child", "Later", "Elsewhere"}},
        TeardownCase{"DestroyOfTheObjectDestroysItsChild", "First/Child", DestroyFirst, {"First", "Child"}},
        TeardownCase{
            "DestroyOfTheObjectDestroysAnotherRoot", "Later", DestroyFirst, {"First", "Child", "Later"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformTest, ReparentKeepsWorldPlacement) {
    World world;
    world.scenes().Register("S", nullptr);
    Scene* scene = world.scenes().LoadSceneNow("S");
    GameObject& parent = scene->CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = scene->CreateObject("Child");
    child.transform().SetPosition({10, 0, 5});
    child.transform().SetRotation(Quaternion::Euler(0, 45, 0));

    // With true the local values are recomputed: the offset (0, 0, 5) turned back by 90 degrees is
    // (-5, 0, 0), and divided by the scale 2 it is -2.5 in x. The local scale becomes 0.5, which
    // times 2 gives the lossy scale 1.
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_NEAR(child.transform().position().z, 5.f, 1e-4f);
    EXPECT_NEAR(child.transform().position().x, 10.f, 1e-4f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 45.f, 1e-3f);
    EXPECT_NEAR(child.transform().lossyScale().x, 1.f, 1e-5f);
    // Local placement is relative to the turned, scaled parent: 5 ahead in world is 2.5 to its left.
    EXPECT_NEAR(child.transform().localPosition().x, -2.5f, 1e-4f);
    EXPECT_EQ(&child.transform().root(), &parent.transform());

    child.transform().Translate({0, 0, 1}, Space::Self);  // own forward is world (sin45, 0, cos45)
    // The step is one world unit: the parent's scale of 2 does not stretch it to 1.414.
    EXPECT_NEAR(child.transform().position().x, 10.f + 0.70710677f, 1e-4f);
    child.transform().Translate({0, 1, 0}, Space::World);
    EXPECT_NEAR(child.transform().position().y, 1.f, 1e-4f);
}

}  // namespace
}  // namespace engine
