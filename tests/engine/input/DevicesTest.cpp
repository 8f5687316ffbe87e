#include <gtest/gtest.h>

#include <string>

#include "engine/input/Devices.h"

namespace engine {
namespace {

struct KeyNameCase {
    const char* name;
    Key key;
};

class KeyFromNameTest : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyFromNameTest, ResolvesNamesAndShortForms) {
    EXPECT_EQ(KeyFromName(GetParam().name), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyFromNameTest,
    ::testing::Values(KeyNameCase{"w", Key::W}, KeyNameCase{"W", Key::W}, KeyNameCase{"space", Key::Space},
                      KeyNameCase{"shift", Key::LeftShift}, KeyNameCase{"leftShift", Key::LeftShift},
                      KeyNameCase{"RIGHTSHIFT", Key::RightShift}, KeyNameCase{"escape", Key::Escape},
                      KeyNameCase{"esc", Key::Escape}, KeyNameCase{"return", Key::Enter},
                      KeyNameCase{"up", Key::UpArrow}, KeyNameCase{"f11", Key::F11},
                      KeyNameCase{"1", Key::Digit1}, KeyNameCase{"digit0", Key::Digit0},
                      KeyNameCase{"", Key::None}, KeyNameCase{"ww", Key::None},
                      KeyNameCase{"f13", Key::None}));

TEST(KeyNameTest, EveryKeyHasAUniqueNameThatResolvesBack) {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key key = static_cast<Key>(i);
        std::string name(KeyName(key));
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
    EXPECT_EQ(KeyName(Key::None), "");
}

TEST(KeyboardTest, KeysAreIndependentAndNoneIsNeverDown) {
    Keyboard keyboard;
    keyboard.SetKey(Key::W, true);
    keyboard.SetKey(Key::None, true);
    EXPECT_TRUE(keyboard.IsDown(Key::W));
    EXPECT_FALSE(keyboard.IsDown(Key::S));
    EXPECT_FALSE(keyboard.IsDown(Key::None));
    keyboard.ReleaseAll();
    EXPECT_FALSE(keyboard.AnyKeyDown());
}

TEST(GamepadTest, DisconnectingReturnsEveryControlToRest) {
    Gamepad gamepad;
    gamepad.SetConnected(true);
    gamepad.SetLeftStick({0.5f, -0.25f});
    gamepad.SetRightStick({1.0f, 1.0f});
    gamepad.leftTrigger = 0.7f;
    gamepad.rightTrigger = 1.0f;
    gamepad.SetButton(GamepadButton::South, true);
    gamepad.SetButton(GamepadButton::DpadUp, true);

    gamepad.SetConnected(false);

    EXPECT_FALSE(gamepad.connected());
    EXPECT_EQ(gamepad.leftStick, Vector2::Zero());
    EXPECT_EQ(gamepad.rightStick, Vector2::Zero());
    EXPECT_EQ(gamepad.leftTrigger, 0.0f);
    EXPECT_EQ(gamepad.rightTrigger, 0.0f);
    EXPECT_FALSE(gamepad.IsDown(GamepadButton::South));
    EXPECT_EQ(gamepad.Dpad(), Vector2::Zero());
}

TEST(GamepadTest, StickSetterClampsEachAxisAndDpadReadsAsVector) {
    Gamepad gamepad;
    gamepad.SetLeftStick({2.0f, -3.0f});
    EXPECT_EQ(gamepad.leftStick, (Vector2{1.0f, -1.0f}));
    gamepad.SetButton(GamepadButton::DpadLeft, true);
    gamepad.SetButton(GamepadButton::DpadUp, true);
    EXPECT_EQ(gamepad.Dpad(), (Vector2{-1.0f, 1.0f}));
}

}  // namespace
}  // namespace engine
