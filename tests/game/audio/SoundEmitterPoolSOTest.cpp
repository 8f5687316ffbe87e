/*
 * Exercises the emitter pool that the fixture's audio manager has already prewarmed with ten
 * members. A taken emitter leaves Available and is switched on, and a returned one goes back and
 * is switched off, so the tests watch the list and the active flags together. Others cover a
 * second prewarm, disabling and a change of factory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/FactorySO.h"
#include "tests/game/audio/AudioRigFixture.h"

namespace kitefight {
namespace {

using testing::AudioRigFixture;

class SoundEmitterPoolSOTest : public AudioRigFixture {};

TEST_F(SoundEmitterPoolSOTest, GrowsByOnePastItsTenAndKeepsEveryReturnedMember) {
    ASSERT_EQ(pool->Available.size(), 10u) << "the manager prewarms ten";
    std::vector<SoundEmitter*> taken = pool->Request(11);
    EXPECT_TRUE(pool->Available.empty());
    // The pool's root is the first child of the manager's object, and taken members stay under it,
    // so its child count is the pool's full size.
    EXPECT_EQ(manager->transform().gameObject().children().front()->children().size(), 11u)
        << "exactly one new member, under the pool's root";
    for (SoundEmitter* e : taken) EXPECT_TRUE(e->gameObject().activeSelf());
    pool->Return(taken);
    EXPECT_EQ(pool->Available.size(), 11u);
    for (SoundEmitter* e : taken) EXPECT_FALSE(e->gameObject().activeSelf());
}

TEST_F(SoundEmitterPoolSOTest, TakesTheLastReturnedFirstAndKeepsADoubleReturnOnce) {
    SoundEmitter* a = pool->Request();
    SoundEmitter* b = pool->Request();
    pool->Return(a);
    pool->Return(b);
    // If b were stored twice, two later requests would hand out the same emitter to two users.
    pool->Return(b);
    EXPECT_EQ(pool->Available.size(), 10u) << "a member returned twice is kept once";
    EXPECT_EQ(pool->Request(), b);
    EXPECT_EQ(pool->Request(), a);
}

TEST_F(SoundEmitterPoolSOTest, ASecondPrewarmOnlyWarns) {
    pool->Prewarm(5);
    EXPECT_EQ(pool->Available.size(), 10u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Pool SoundEmitterPool has already been prewarmed."), 1);
}

TEST_F(SoundEmitterPoolSOTest, DisablingEmptiesThePoolAndDestroysItsRootSoAPrewarmWorksAgain) {
    pool->OnDisable();
    EXPECT_TRUE(pool->Available.empty());
    EXPECT_FALSE(pool->HasBeenPrewarmed);
    // A run of kFrame rounds to exactly one tick, which is enough for the deferred destruction to
    // happen.
    Run(kFrame);  // the root goes at the end of the frame
    EXPECT_TRUE(manager->transform().gameObject().children().empty());
    pool->Prewarm(2);
    EXPECT_EQ(pool->Available.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Pool SoundEmitterPool has already been prewarmed."), 0);
}

// Makes the same product as the pool's own factory but is of another class, so only its kind can
// be the reason for refusing it.
struct OtherFactory : FactorySO<SoundEmitter> {
    SoundEmitter* Create() override { return nullptr; }
};

TEST_F(SoundEmitterPoolSOTest, AFactoryOfAnotherKindLeavesThePoolWithoutOne) {
    OtherFactory other;
    pool->SetFactory(&other);
    // The former factory is not kept when the new one is refused, so the pool has none until a
    // fitting one is set.
    EXPECT_EQ(pool->Factory(), nullptr);
    pool->SetFactory(&world.assets().Get<SoundEmitterFactorySO>(assets::SoundEmitterFactory));
    EXPECT_NE(pool->Factory(), nullptr);
}

}  // namespace
}  // namespace kitefight
