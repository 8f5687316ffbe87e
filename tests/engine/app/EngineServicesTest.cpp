/*
 * Checks the rule that a service kind has one registered instance at a time, which Current()
 * returns. A second one made beside the first must end the program with a message naming the kind,
 * while one made after the first is gone takes its place. The last test covers the wider promise
 * of the test support: a new FreshServices starts from default time, input, audio and application
 * state, with an empty data folder of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/app/EngineServices.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshServices.h"

namespace engine {
namespace {

struct SecondServiceCase {
    const char* name;
    std::function<void()> makeAnother;  // makes one more of a kind the fixture already has
    // EXPECT_DEATH matches this as a regular expression against what the dying child writes to
    // stderr, so special characters in it would need escaping.
    const char* message;
};

// The death tests fork at the statement (gtest's default style), so the child leaves the
// fixture's folders to the parent to remove.
class SecondServiceTest : public testing::ServicesTest,
                          public ::testing::WithParamInterface<SecondServiceCase> {};

TEST_P(SecondServiceTest, IsAProgrammerErrorThatNamesTheService) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    // The statement runs in the child process, so the services registered in the parent are left
    // as they were.
    EXPECT_DEATH(GetParam().makeAnother(), GetParam().message);
#endif
}

// Declaring the local is enough to trigger the error: its constructor registers it while the
// fixture's own instance still holds the place.
INSTANTIATE_TEST_SUITE_P(
    Services, SecondServiceTest,
    ::testing::Values(SecondServiceCase{"Input", [] { InputSystem another; },
                                        "a second InputSystem was registered; unregister the first"},
                      SecondServiceCase{"UiEvents", [] { EventSystem another; },
                                        "a second EventSystem was registered; unregister the first"},
                      SecondServiceCase{"Physics", [] { PhysicsWorld another; },
                                        "a second PhysicsWorld was registered; unregister the first"},
                      SecondServiceCase{"Tweens", [] { TweenService another; },
                                        "a second TweenService was registered; unregister the first"},
                      SecondServiceCase{"Audio", [] { AudioSystem another; },
                                        "a second AudioSystem was registered; unregister the first"}),
    testing::CaseName{});

TEST(EngineServicesTest, AServiceGoneMakesRoomForANewOneThatBecomesCurrent) {
    testing::FreshProcessServices process;
    World world;
    auto first = std::make_unique<EngineServices>();
    // The old bundle has to go before the next is built. Assigning a fresh make_unique to the
    // pointer instead would construct the new services while the old ones were still registered.
    first.reset();
    EXPECT_FALSE(TweenService::HasCurrent());
    EXPECT_FALSE(PhysicsWorld::HasCurrent());
    EngineServices second;
    EXPECT_EQ(&InputSystem::Current(), &second.input);
    EXPECT_EQ(&EventSystem::Current(), &second.events);
    EXPECT_EQ(&PhysicsWorld::Current(), &second.physics);
    EXPECT_EQ(&TweenService::Current(), &second.tweens);
    EXPECT_EQ(&AudioSystem::Current(), &second.audio);
}

TEST(FreshServicesTest, NothingOneTestLeavesReachesTheNext) {
    std::filesystem::path firstFolder;
    {
        // The inner scope ends this set before the second one is made, since two sets alive
        // together would register each service twice.
        testing::FreshServices used;
        // The calls from here on each move some state away from a default that is checked after
        // the scope, so a missed reset shows up as its own failed expectation.
        used.world.Tick(0.5);
        Application::Quit();
        Application::SetTargetFrameRate(30);
        Time::SetTimeScale(0.f);
        AudioListener::SetVolume(0.2f);
        AudioListener::SetPause(true);
        InputDevices::Current().keyboard.SetKey(Key::W, true);
        InputDevices::Current().gamepad.SetConnected(true);
        PointerQueue::Current().Push({});
        // An ASSERT, because if the file were never written, finding it absent later would prove
        // nothing.
        ASSERT_TRUE(DataFolder::WriteText("saves/left.json", "{}"));
        firstFolder = used.process.dataFolder();
    }
    EXPECT_FALSE(std::filesystem::exists(firstFolder));

    testing::FreshServices fresh;
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(InputDevices::Current().keyboard.IsDown(Key::W));
    EXPECT_FALSE(InputDevices::Current().gamepad.connected());
    EXPECT_TRUE(PointerQueue::Current().events().empty());
    EXPECT_NE(fresh.process.dataFolder(), firstFolder);
    EXPECT_FALSE(DataFolder::Exists("saves/left.json"));
    EXPECT_EQ(&TweenService::Current(), &fresh.services.tweens);
}

}  // namespace
}  // namespace engine
