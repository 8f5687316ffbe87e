/*
 * Checks the input types as plain state, with no window or real device: key names resolve to Key
 * values and back, and Keyboard and Gamepad hold what their setters were given. Each test builds
 * its own object, so the tests share nothing and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Devices.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

struct KeyNameCase {
    const char* name;
    const char* text;
    Key key;
};

class KeyFromNameTest : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyFromNameTest, ResolvesNamesAndShortForms) {
    EXPECT_EQ(KeyFromName(GetParam().text), GetParam().key);
}

// The lookup ignores case, takes short forms such as "esc" and "up", and reads a bare "shift" as
// the left one. A name it does not know, such as "ww" or "f13", gives Key::None instead of an
// error.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyFromNameTest,
    ::testing::Values(
        KeyNameCase{"Letter", "w", Key::W}, KeyNameCase{"CapitalLetter", "W", Key::W},
        KeyNameCase{"Space", "space", Key::Space}, KeyNameCase{"ShiftIsLeftShift", "shift", Key::LeftShift},
        KeyNameCase{"LeftShift", "leftShift", Key::LeftShift},
        KeyNameCase{"UpperCaseName", "RIGHTSHIFT", Key::RightShift},
        KeyNameCase{"Escape", "escape", Key::Escape}, KeyNameCase{"EscShortForm", "esc", Key::Escape},
        KeyNameCase{"ReturnIsEnter", "return", Key::Enter}, KeyNameCase{"UpIsUpArrow", "up", Key::UpArrow},
        KeyNameCase{"FunctionKey", "f11", Key::F11}, KeyNameCase{"BareDigit", "1", Key::Digit1},
        KeyNameCase{"DigitName", "digit0", Key::Digit0}, KeyNameCase{"EmptyIsNone", "", Key::None},
        KeyNameCase{"UnknownIsNone", "ww", Key::None},
        KeyNameCase{"MissingFunctionKeyIsNone", "f13", Key::None}),
    engine::testing::CaseName{});

TEST(KeyNameTest, EveryKeyHasAUniqueNameThatResolvesBack) {
    // Running up to Key::Count covers a key added before it without a change here. Uniqueness
    // needs no check of its own: if two keys shared a name, the lookup would return one of them
    // and the comparison would fail for the other.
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
    // Key::None is what an unknown name resolves to, so pressing it must leave no trace.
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

    // Without the reset, a stick held while the pad is unplugged would go on reading {0.5, -0.25},
    // as no further input would arrive to centre it.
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
    // Each axis is clamped by itself: 2 becomes 1 and -3 becomes -1. The stick is not scaled to
    // length 1.
    gamepad.SetLeftStick({2.0f, -3.0f});
    EXPECT_EQ(gamepad.leftStick, (Vector2{1.0f, -1.0f}));
    gamepad.SetButton(GamepadButton::DpadLeft, true);
    gamepad.SetButton(GamepadButton::DpadUp, true);
    // Left is -1 on x and up is +1 on y, and a diagonal keeps both full values.
    EXPECT_EQ(gamepad.Dpad(), (Vector2{-1.0f, 1.0f}));
}

}  // namespace
}  // namespace engine
