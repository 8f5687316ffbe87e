/*
 * Checks that the counts taken from a world follow what is really in it. The test measures three
 * times: before a scene is loaded, with a known number of things of each kind alive, and after
 * they are gone. The world comes from the fixture's base class, and no frame is run between the
 * steps, so the tween and the routine can't finish by themselves before they are counted.
 */
#include <gtest/gtest.h>

#include "app/SoakCheck.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundEmitterPoolSO.h"
#include "game/core/IntEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

class Waiter : public engine::Component {
public:
    // The long wait keeps the routine suspended, and so still running, when the counts are taken.
    engine::Routine WaitLong() { co_await engine::WaitForSeconds{100.0}; }
};

class SoakCountsTest : public engine::testing::ServicesTest {};

// Each count moves with the thing it counts, and back when that thing goes.
TEST_F(SoakCountsTest, CountsWhatAScreenLeavesBehind) {
    world.scenes().Register("Screen", [](engine::Scene& scene) {
        engine::GameObject& root = scene.CreateObject("Root");
        // CreateChild returns the new child, so B hangs under A. With Root and Other that makes 4
        // objects, counted at every depth.
        root.CreateChild("A").CreateChild("B");
        scene.CreateObject("Other");
    });
    auto& voidChannel = world.assets().Create<VoidEventChannelSO>("VoidChannel");
    auto& intChannel = world.assets().Create<IntEventChannelSO>("IntChannel");
    auto& pool = world.assets().Create<SoundEmitterPoolSO>("Pool");
    const SoakCounts empty = SoakCounts::Measure(world);
    EXPECT_EQ(empty.objects, 0);
    EXPECT_EQ(empty.listeners, 0);

    engine::Scene* scene = world.scenes().LoadSceneNow("Screen");
    ASSERT_NE(scene, nullptr);
    engine::GameObject& root = *scene->Find("Root");
    auto& waiter = root.AddComponent<Waiter>();
    waiter.StartCoroutine(waiter.WaitLong());
    engine::DoMoveY(root.transform(), 5.f, 10.f);
    // Only the address is used, as the key under which listeners are added and removed.
    int owner = 0;
    voidChannel.OnEventRaised.Add(&owner, [] {});
    intChannel.OnEventRaised.Add(&owner, [](int32_t) {});
    intChannel.OnEventRaised.Add(
        &owner, [](int32_t) {}, 1);
    // An empty entry is enough, since the count goes by the entries in the list.
    pool.Available.push_back(nullptr);

    const SoakCounts busy = SoakCounts::Measure(world);
    EXPECT_EQ(busy.objects, 4);
    EXPECT_EQ(busy.tweens, 1);
    EXPECT_EQ(busy.routines, 1);
    // One listener on the void channel and two on the int channel, added up over both channel
    // types.
    EXPECT_EQ(busy.listeners, 3);
    EXPECT_EQ(busy.emitters, 1);

    // The scene goes, and with its objects their tweens and routines.
    voidChannel.OnEventRaised.Remove(&owner);
    intChannel.OnEventRaised.Remove(&owner);
    // The listener added with the extra 1 is taken out by a call that names the 1 as well.
    intChannel.OnEventRaised.Remove(&owner, 1);
    pool.Available.clear();
    // Channels and pool belong to the world's assets, not to the scene, so their entries were
    // taken out by hand above.
    world.scenes().UnloadAll();
    const SoakCounts after = SoakCounts::Measure(world);
    EXPECT_EQ(after.objects, 0);
    EXPECT_EQ(after.tweens, 0);
    EXPECT_EQ(after.routines, 0);
    EXPECT_EQ(after.listeners, 0);
    EXPECT_EQ(after.emitters, 0);
}

}  // namespace
}  // namespace kitefight
