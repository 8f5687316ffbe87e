#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Body : public Component {};
class Wing : public Body {};  // a Body too
class Tail : public Component {};

// An interface held as a second base: a pointer to it sits at an offset inside the component.
class Named {
public:
    virtual ~Named() = default;
    virtual const char* Label() const = 0;
};
class Badge : public Tail, public Named {
public:
    const char* Label() const override { return "badge"; }
};

// GetComponent remembers, for each component type, whether it is a T: every answer must stay the one
// dynamic_cast gives, the second time it is asked as the first, and for objects holding other types.
class ComponentLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes().Register("Level", nullptr);
        scene = world.scenes().LoadSceneNow("Level");
    }
    World world;
    Scene* scene = nullptr;
};

TEST_F(ComponentLookupTest, AskedAgainAnswersAsTheFirstTimeForEachTypeItHolds) {
    GameObject& plain = scene->CreateObject("Plain");
    Body& body = plain.AddComponent<Body>();
    GameObject& winged = scene->CreateObject("Winged");
    Tail& tail = winged.AddComponent<Tail>();
    Wing& wing = winged.AddComponent<Wing>();
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(plain.GetComponent<Body>(), &body);
        EXPECT_EQ(plain.GetComponent<Wing>(), nullptr);  // a Body is not a Wing
        EXPECT_EQ(winged.GetComponent<Body>(), &wing);   // a Wing is a Body
        EXPECT_EQ(winged.GetComponent<Wing>(), &wing);
        EXPECT_EQ(winged.GetComponent<Tail>(), &tail);
        EXPECT_EQ(plain.GetComponent<Tail>(), nullptr);
        EXPECT_EQ(winged.GetComponent<Component>(), &tail);  // the first one added
    }
}

TEST_F(ComponentLookupTest, AnInterfaceOfASecondBaseIsFoundAtItsOwnAddress) {
    GameObject& object = scene->CreateObject("Badged");
    object.AddComponent<Body>();
    Badge& badge = object.AddComponent<Badge>();
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        Named* named = object.GetComponent<Named>();
        ASSERT_EQ(named, static_cast<Named*>(&badge));
        EXPECT_STREQ(named->Label(), "badge");
        EXPECT_EQ(object.GetComponent<const Tail>(), &badge);
        std::vector<Named*> all;
        object.GetComponentsInChildren(all, true);
        EXPECT_EQ(all, std::vector<Named*>{&badge});
    }
}

}  // namespace
}  // namespace engine
