#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

// What the engine guarantees about the connections a component keeps. These tests mean most under
// the address sanitizer (the asan and asan-release presets): a call into a freed component, or a
// freed object left in the destroy queue, is reported there even when the journals look right.
namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Subscribes in OnEnable, as the game's components do; `pairs` says whether it also unsubscribes
// in OnDisable. `onHeard` runs after the call is written down.
class Subscriber : public Component {
public:
    Subscriber(std::string tag, CallbackList<void()>& channel, Journal& journal, bool pairs)
        : _tag(std::move(tag)), _channel(&channel), _journal(&journal), _pairs(pairs) {}

    std::function<void(Subscriber&)> onHeard;
    int disables = 0;

    void Hear() {
        _journal->push_back(_tag);
        if (onHeard) onHeard(*this);
    }
    void Peek() const { _journal->push_back(_tag + " peeks"); }

protected:
    void OnEnable() override { _channel->Add(this, &Subscriber::Hear); }
    void OnDisable() override {
        ++disables;
        if (_pairs) _channel->Remove(this, &Subscriber::Hear);
    }

private:
    std::string _tag;
    CallbackList<void()>* _channel;
    Journal* _journal;
    bool _pairs;
};

// A widget with its own click list, bound by a scene builder (the owner token is the widget).
class Clicker : public Component {
public:
    CallbackList<void()> onClick;
};

// Raises a list from its OnDisable.
class RaiseOnDisable : public Component {
public:
    explicit RaiseOnDisable(CallbackList<void()>& list) : _list(&list) {}

protected:
    void OnDisable() override { _list->Invoke(); }

private:
    CallbackList<void()>* _list;
};

// Public members: the tables of cases below drive the fixture from outside.
class ComponentConnectionsTest : public ::testing::Test {
public:
    void SetUp() override {
        Time::Reset();
        world.scenes().Register("Level", nullptr);
        world.scenes().Register("Other", nullptr);
        level = world.scenes().LoadSceneNow("Level");
    }
    void Tick() { world.Tick(1.0 / 60.0); }

    Subscriber& Subscribe(Scene& scene, const std::string& tag, bool pairs) {
        return scene.CreateObject(tag).AddComponent<Subscriber>(tag, channel, journal, pairs);
    }
    Journal Raise() {
        journal.clear();
        channel.Invoke();
        return journal;
    }

    // Declared before the world: like the game's channel assets, it outlives every scene.
    CallbackList<void()> channel;
    Journal journal;
    World world;
    Scene* level = nullptr;
};

// ---- Disabled and destroyed subscribers -------------------------------------------------------

struct GoingCase {
    const char* name;
    bool pairs;  // the subscriber unsubscribes in OnDisable
    std::function<void(ComponentConnectionsTest&, Subscriber&)> go;
    bool comesBack;  // the case can undo itself: then the subscriber hears again, once
    std::function<void(ComponentConnectionsTest&, Subscriber&)> back;
};

class SubscriberGoneTest : public ComponentConnectionsTest,
                           public ::testing::WithParamInterface<GoingCase> {};

TEST_P(SubscriberGoneTest, IsNeverCalledWhetherOrNotItUnsubscribed) {
    const GoingCase& c = GetParam();
    Subscriber& going = Subscribe(*level, "going", c.pairs);
    ASSERT_EQ(Raise(), (Journal{"going"}));
    c.go(*this, going);
    EXPECT_EQ(Raise(), Journal{});
    EXPECT_TRUE(channel.empty()) << "the list is empty again";
    if (!c.comesBack) return;
    c.back(*this, going);
    EXPECT_EQ(Raise(), (Journal{"going"})) << "subscribed again in OnEnable, once";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SubscriberGoneTest,
    ::testing::Values(GoingCase{"DisabledForgetful", false, [](auto&, Subscriber& s) { s.SetEnabled(false); },
                                true, [](auto&, Subscriber& s) { s.SetEnabled(true); }},
                      GoingCase{"DisabledPaired", true, [](auto&, Subscriber& s) { s.SetEnabled(false); },
                                true, [](auto&, Subscriber& s) { s.SetEnabled(true); }},
                      GoingCase{"DeactivatedForgetful", false,
                                [](auto&, Subscriber& s) { s.gameObject().SetActive(false); }, true,
                                [](auto&, Subscriber& s) { s.gameObject().SetActive(true); }},
                      GoingCase{"DestroyedForgetful", false,
                                [](ComponentConnectionsTest& t, Subscriber& s) {
                                    Destroy(s.gameObject());
                                    t.Tick();
                                },
                                false, nullptr},
                      GoingCase{"DestroyedPaired", true,
                                [](ComponentConnectionsTest& t, Subscriber& s) {
                                    Destroy(s.gameObject());
                                    t.Tick();
                                },
                                false, nullptr},
                      GoingCase{"UnloadedWithItsScene", false,
                                [](ComponentConnectionsTest& t, Subscriber&) {
                                    t.world.scenes().UnloadSceneAsync("Level");
                                    t.Tick();
                                },
                                false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentConnectionsTest, ASubscriberDisabledDuringARaiseIsNotCalledLaterInIt) {
    Subscriber& first = Subscribe(*level, "first", true);
    Subscriber& paired = Subscribe(*level, "paired", true);
    Subscriber& forgetful = Subscribe(*level, "forgetful", false);
    Subscribe(*level, "last", true);
    first.onHeard = [&](Subscriber&) {
        paired.SetEnabled(false);
        forgetful.gameObject().SetActive(false);
    };
    EXPECT_EQ(Raise(), (Journal{"first", "last"}));
    EXPECT_EQ(channel.size(), 2u);
}

TEST_F(ComponentConnectionsTest, AHandlerThatDestroysItsOwnObjectIsNotCalledFromItsTeardownOn) {
    Subscriber& self = Subscribe(*level, "self", false);
    Subscribe(*level, "other", true);
    self.onHeard = [](Subscriber& s) { Destroy(s.gameObject()); };
    // A later component of the object raises the channel from its OnDisable: that raise reaches the
    // others, not the component going away (it never unsubscribed).
    self.gameObject().AddComponent<RaiseOnDisable>(channel);

    EXPECT_EQ(Raise(), (Journal{"self", "other"})) << "destroy waits for the end of the frame";
    journal.clear();
    Tick();
    EXPECT_EQ(journal, (Journal{"other"})) << "the raise from its own OnDisable";
    EXPECT_EQ(level->Find("self"), nullptr);
    EXPECT_EQ(Raise(), (Journal{"other"}));
}

// ---- A scene unloaded in the middle of a raise ------------------------------------------------

TEST_F(ComponentConnectionsTest, ASceneUnloadedDuringARaiseIsSkippedByTheRestOfIt) {
    Scene* other = world.scenes().LoadSceneNow("Other");
    int token = 0;
    channel.Add(&token, [&] {
        journal.push_back("unload");
        world.scenes().UnloadSceneAsync("Level");
        world.scenes().Tick();  // the frame's scene step, run from inside the raise
    });
    Subscribe(*level, "paired", true);
    Subscribe(*level, "forgetful", false);
    Subscribe(*other, "survivor", false);
    ASSERT_EQ(world.scenes().GetSceneByName("Level"), level);
    EXPECT_EQ(Raise(), (Journal{"unload", "survivor"}));
    EXPECT_EQ(world.scenes().GetSceneByName("Level"), nullptr);
    EXPECT_EQ(channel.size(), 2u);
}

// A quit button: its own click list is freed with its scene by the first handler of the click.
TEST_F(ComponentConnectionsTest, AListFreedWithItsSceneInTheMiddleOfItsOwnRaise) {
    Clicker* quit = nullptr;
    Subscriber* listener = nullptr;
    world.scenes().Register("Menu", [&](Scene& scene) {
        quit = &scene.CreateObject("Quit").AddComponent<Clicker>();
        listener =
            &scene.CreateObject("Listener").AddComponent<Subscriber>("listener", channel, journal, false);
        // Bindings made by the builder, before any OnEnable: they last as long as their owners.
        quit->onClick.Add(quit, [this] {
            journal.push_back("quit");
            world.scenes().UnloadAll();
        });
        quit->onClick.Add(listener, [this] { journal.push_back("after quit"); });
        quit->onClick.Add(listener, &Subscriber::Hear);
        quit->onClick.Add(static_cast<const Subscriber*>(listener), &Subscriber::Peek);
    });
    world.scenes().LoadSceneNow("Menu");
    quit->gameObject().SetActive(false);
    quit->gameObject().SetActive(true);
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    EXPECT_EQ(quit->onClick.size(), 4u) << "builder bindings survive a hide and show";

    quit->onClick.Invoke();
    EXPECT_EQ(journal, (Journal{"quit"}));
    EXPECT_TRUE(world.scenes().loadedScenes().empty());
    EXPECT_TRUE(channel.empty());
}

}  // namespace
}  // namespace engine
