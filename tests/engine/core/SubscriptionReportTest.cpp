/*
 * Checks that a component destroyed while still subscribed to a callback list is logged as an
 * error with its object's name. Two listeners differ only in whether OnDisable removes what
 * OnEnable added, so exactly one report is expected.
 */
#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

CallbackList<> g_signal;

class Listener : public Component {
public:
    bool pairSubscription = true;
    void Ping() {}

protected:
    void OnEnable() override { g_signal.Add(this, &Listener::Ping); }
    void OnDisable() override {
        if (pairSubscription) g_signal.Remove(this, &Listener::Ping);
    }
};

TEST(SubscriptionReportTest, ADestroyedComponentStillSubscribedIsReportedInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "reported in debug builds only";
#endif
    CaptureSink log;
    World world;
    world.scenes().Register("S", nullptr);
    Scene* scene = world.scenes().LoadSceneNow("S");
    scene->CreateObject("Paired").AddComponent<Listener>();
    // Takes effect at the unload, when OnDisable reads the flag and leaves the subscription in
    // place.
    scene->CreateObject("Forgetful").AddComponent<Listener>().pairSubscription = false;
    world.scenes().UnloadAll();
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "A component of 'Forgetful' was destroyed while still subscribed to a callback list."),
              1);
    EXPECT_FALSE(log.Contains("'Paired'"));
    // The list is global and outlives the World, so no entry for a destroyed listener may remain.
    g_signal.Clear();
}

}  // namespace
}  // namespace engine
