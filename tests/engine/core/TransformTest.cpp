#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// World placement worked out from the local values up the whole parent chain, with nothing kept.
Placement FromScratch(const Transform& t) {
    const Transform* parent = t.parent();
    if (parent == nullptr) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Placement p = FromScratch(*parent);
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()),
            p.rotation * t.localRotation(), Vector3::Scale(p.scale, t.localScale())};
}

void ExpectSame(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class TransformCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
        // root -> a -> b -> c, plus a second root d.
        root = &scene->CreateObject("Root").transform();
        a = &root->gameObject().CreateChild("A").transform();
        b = &a->gameObject().CreateChild("B").transform();
        c = &b->gameObject().CreateChild("C").transform();
        d = &scene->CreateObject("D").transform();
    }

    World world;
    Scene* scene = nullptr;
    Transform* root = nullptr;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Transform* c = nullptr;
    Transform* d = nullptr;
};

// One random change of a transform of the tree (no re-parenting: the tree keeps its shape).
void RandomChange(Transform& t, std::mt19937& random, int step) {
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    switch (step % 4) {
        case 0:
            t.SetLocalPosition({unit(random) * 5.f, unit(random) * 5.f, unit(random) * 5.f});
            break;
        case 1:
            t.SetLocalEulerAngles({unit(random) * 180.f, unit(random) * 180.f, unit(random) * 180.f});
            break;
        case 2:
            t.SetLocalScale({1.5f + unit(random), 1.5f + unit(random), 1.5f + unit(random)});
            break;
        default:
            t.SetPosition({unit(random) * 5.f, unit(random) * 5.f, unit(random) * 5.f});
            break;
    }
}

// Random changes anywhere in a small tree, read back in random places between them: every kept world
// value is what the parent chain gives, whichever transform was read or changed before.
TEST_F(TransformCacheTest, KeptWorldValuesFollowEveryLocalChangeAndReparent) {
    std::mt19937 random(20261224u);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    std::uniform_int_distribution<int> pick(0, 4);
    Transform* all[5] = {root, a, b, c, d};
    for (int step = 0; step < 2000; ++step) {
        Transform& t = *all[pick(random)];
        switch (step % 7) {
            case 0:
            case 1:
            case 2:
            case 3:
                RandomChange(t, random, step % 7);
                break;
            case 4:
                t.Rotate({unit(random) * 30.f, 0.f, unit(random) * 30.f},
                         step % 2 ? Space::Self : Space::World);
                break;
            case 5: {
                // Re-parent under an object that is not a descendant (or to the root level).
                Transform& target = *all[pick(random)];
                bool descendant = false;
                for (const Transform* p = &target; p; p = p->parent()) descendant |= p == &t;
                if (!descendant)
                    t.SetParent(&target, step % 3 != 0);
                else
                    t.SetParent(nullptr, step % 3 != 0);
                break;
            }
            default:
                break;  // reads only
        }
        Transform& probe = *all[pick(random)];
        const Placement expected = FromScratch(probe);
        ExpectSame(probe.position(), expected.position, "position");
        ExpectSame(probe.lossyScale(), expected.scale, "scale");
        EXPECT_GT(std::abs(Quaternion::Dot(probe.rotation(), expected.rotation)), 1.f - 1e-5f);
        if (HasFailure()) FAIL() << "at step " << step;
    }
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Position, rotation and scale are kept stale apart: whichever part is read first, and whatever is
// left unread between changes, each read gives exactly (bit for bit) what the parent chain gives.
TEST_F(TransformCacheTest, EachPartReadAloneIsExactlyWhatTheParentChainGives) {
    std::mt19937 random(77u);
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_int_distribution<int> part(0, 2);
    Transform* all[5] = {root, a, b, c, d};
    for (int step = 0; step < 3000; ++step) {
        if (step % 3 == 0) RandomChange(*all[pick(random)], random, step / 3);
        Transform& probe = *all[pick(random)];
        const Placement expected = FromScratch(probe);
        switch (part(random)) {
            case 0:
                EXPECT_TRUE(SameBits(probe.position(), expected.position)) << "position at step " << step;
                break;
            case 1:
                EXPECT_TRUE(SameBits(probe.rotation(), expected.rotation)) << "rotation at step " << step;
                break;
            default:
                EXPECT_TRUE(SameBits(probe.lossyScale(), expected.scale)) << "scale at step " << step;
                break;
        }
        if (HasFailure()) FAIL() << "at step " << step;
    }
}

// A cache keeps something derived from one part of a transform together with its world version. If
// the version is the one it kept, the part must still be what it read, whichever other parts were left
// unread meanwhile; the version moves on at most once between two reads.
TEST_F(TransformCacheTest, AnUnchangedVersionMeansAnUnchangedPartWhicheverPartIsKept) {
    const struct {
        const char* name;
        void (*read)(const Transform& t, float out[4]);
    } parts[] = {
        {"position",
         [](const Transform& t, float out[4]) {
             const Vector3 p = t.position();
             std::memcpy(out, &p, sizeof p);
         }},
        {"rotation",
         [](const Transform& t, float out[4]) {
             const Quaternion r = t.rotation();
             std::memcpy(out, &r, sizeof r);
         }},
        {"scale",
         [](const Transform& t, float out[4]) {
             const Vector3 s = t.lossyScale();
             std::memcpy(out, &s, sizeof s);
         }},
    };
    for (const auto& kept : parts) {
        SCOPED_TRACE(kept.name);
        std::mt19937 random(5u);
        std::uniform_int_distribution<int> pick(0, 3);  // root, a, b or c: all reach c
        Transform* chain[4] = {root, a, b, c};
        float value[4] = {};
        kept.read(*c, value);
        uint64_t version = c->worldVersion();
        for (int step = 0; step < 600; ++step) {
            RandomChange(*chain[pick(random)], random, step);
            // Now and then another part is read, which may leave the kept one stale or not.
            if (step % 5 == 0) (void)c->rotation();
            if (step % 7 == 0) (void)b->position();
            if (step % 2 == 1) continue;  // the cache looks every other change
            float now[4] = {};
            kept.read(*c, now);
            if (c->worldVersion() == version) {
                EXPECT_EQ(std::memcmp(now, value, sizeof now), 0) << "step " << step;
            }
            std::memcpy(value, now, sizeof now);
            version = c->worldVersion();
        }
    }
}

TEST_F(TransformCacheTest, WorldVersionChangesWithOwnAndAncestorChangesOnly) {
    (void)c->position();
    (void)d->position();
    const uint64_t cBefore = c->worldVersion();
    const uint64_t dBefore = d->worldVersion();
    (void)c->position();
    EXPECT_EQ(c->worldVersion(), cBefore) << "reading changes nothing";

    root->SetLocalPosition({1.f, 0.f, 0.f});
    EXPECT_NE(c->worldVersion(), cBefore) << "a grandparent's move moves the grandchild";
    EXPECT_EQ(d->worldVersion(), dBefore) << "another root is not touched";
    ExpectSame(c->position(), {1.f, 0.f, 0.f}, "moved with its ancestor");

    const uint64_t cMoved = c->worldVersion();
    c->SetParent(d, false);
    EXPECT_NE(c->worldVersion(), cMoved) << "a new parent is a new placement";
    EXPECT_EQ(d->worldVersion(), dBefore);
    d->SetLocalScale({2.f, 2.f, 2.f});
    c->SetLocalPosition({1.f, 0.f, 0.f});
    ExpectSame(c->position(), {2.f, 0.f, 0.f}, "scaled by its new parent");
}

// A set of the value already held leaves the kept world values (and the moved list) alone; a value
// that differs in any bit, even only in the sign of a zero, is a change that reaches the descendants.
TEST_F(TransformCacheTest, SettingTheHeldValueChangesNothingAndAnyOtherBitIsAChange) {
    a->SetLocalPosition({1.f, 0.f, 2.f});
    a->SetLocalRotation(Quaternion::Euler(0.f, 30.f, 0.f));
    a->SetLocalScale({2.f, 1.f, 1.f});
    c->SetLocalPosition({0.f, 1.f, 0.f});
    struct Case {
        const char* name;
        void (*set)(Transform& t, bool same);
    };
    const Case cases[] = {
        {"position",
         [](Transform& t, bool same) {
             t.SetLocalPosition(same ? t.localPosition() : Vector3{1.f, -0.f, 2.f});
         }},
        {"rotation",
         [](Transform& t, bool same) {
             t.SetLocalRotation(same ? t.localRotation() : Quaternion::Euler(0.f, 31.f, 0.f));
         }},
        {"scale",
         [](Transform& t, bool same) {
             t.SetLocalScale(same ? t.localScale() : Vector3{2.f, 1.f, 3.f});
         }},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        (void)c->position();
        Transform::ClearMoved();
        c->Watch();
        const uint64_t version = c->worldVersion();
        change.set(*a, true);
        EXPECT_EQ(c->worldVersion(), version);
        EXPECT_TRUE(Transform::moved().empty());

        change.set(*a, false);
        EXPECT_NE(c->worldVersion(), version);
        EXPECT_EQ(Transform::moved().size(), 1u);
        const Placement expected = FromScratch(*c);
        ExpectSame(c->position(), expected.position, "position");
        ExpectSame(c->lossyScale(), expected.scale, "scale");
        c->Unwatch();
    }
}

}  // namespace
}  // namespace engine
