/*
 * Checks how path strings resolve to keyboard and gamepad controls and what those read from a
 * given device state. A control is looked up once from its path and then read against any devices
 * passed in, either as a float or as a vector. One table reads many paths from a single shared
 * state; the other tests cover vector reads and paths that match nothing.
 */
#include "engine/input/InputControl.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

struct ControlCase {
    const char* name;
    const char* path;
    float expected;  // ReadFloat with W held, stick (0.6, -0.8), left trigger 0.3, buttonSouth held
};

class InputControlReadTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(InputControlReadTest, ReadsTheNamedControl) {
    InputDevices devices;
    devices.keyboard.SetKey(Key::W, true);
    // This deflection has length 1, as 0.36 + 0.64 = 1, which is the value expected for the whole
    // stick.
    devices.gamepad.SetLeftStick({0.6f, -0.8f});
    devices.gamepad.leftTrigger = 0.3f;
    devices.gamepad.SetButton(GamepadButton::South, true);

    InputControl control = InputControl::FromPath(GetParam().path);
    // An unresolved control also reads 0, so without this check the rows that expect 0 would pass
    // on a misspelt path.
    ASSERT_TRUE(control.valid());
    EXPECT_NEAR(control.ReadFloat(devices), GetParam().expected, 1e-6f);
}

// A direction reads only its own side and never goes negative: at y = -0.8 "down" gives 0.8 and
// "up" gives 0, while the "y" axis keeps its sign.
INSTANTIATE_TEST_SUITE_P(Paths, InputControlReadTest,
                         ::testing::Values(ControlCase{"KeyboardHeld", "<Keyboard>/w", 1.0f},
                                           ControlCase{"KeyboardNotHeld", "<Keyboard>/s", 0.0f},
                                           ControlCase{"CaseInsensitive", "<keyboard>/W", 1.0f},
                                           ControlCase{"StickUp", "<Gamepad>/leftStick/up", 0.0f},
                                           ControlCase{"StickDown", "<Gamepad>/leftStick/down", 0.8f},
                                           ControlCase{"StickLeft", "<Gamepad>/leftStick/left", 0.0f},
                                           ControlCase{"StickRight", "<Gamepad>/leftStick/right", 0.6f},
                                           ControlCase{"StickX", "<Gamepad>/leftStick/x", 0.6f},
                                           ControlCase{"StickY", "<Gamepad>/leftStick/y", -0.8f},
                                           ControlCase{"WholeStickIsItsLength", "<Gamepad>/leftStick", 1.0f},
                                           ControlCase{"OtherStick", "<Gamepad>/rightStick/up", 0.0f},
                                           ControlCase{"Trigger", "<Gamepad>/leftTrigger", 0.3f},
                                           ControlCase{"ButtonHeld", "<Gamepad>/buttonSouth", 1.0f},
                                           ControlCase{"ButtonNotHeld", "<Gamepad>/buttonEast", 0.0f},
                                           ControlCase{"Dpad", "<Gamepad>/dpad/up", 0.0f}),
                         engine::testing::CaseName{});

TEST(InputControlTest, WholeSticksReadAsVectorsAndScalarsAsX) {
    InputDevices devices;
    devices.gamepad.SetLeftStick({0.25f, 0.5f});
    devices.keyboard.SetKey(Key::Space, true);
    EXPECT_TRUE(InputControl::FromPath("<Gamepad>/leftStick").isVector());
    EXPECT_EQ(InputControl::FromPath("<Gamepad>/leftStick").ReadVector(devices), (Vector2{0.25f, 0.5f}));
    EXPECT_FALSE(InputControl::FromPath("<Gamepad>/leftStick/up").isVector());
    // A scalar control fills x and leaves y at zero.
    EXPECT_EQ(InputControl::FromPath("<Keyboard>/space").ReadVector(devices), (Vector2{1.0f, 0.0f}));
}

TEST(InputControlTest, UnknownPathsResolveToNothing) {
    // Each path breaks in a different place: empty, no device, an unsupported device, an unknown
    // key, a segment after a key or button, an unknown stick part, and a device with no control.
    for (const char* path : {"", "w", "<Mouse>/leftButton", "<Keyboard>/nope", "<Keyboard>/w/x",
                             "<Gamepad>/leftStick/sideways", "<Gamepad>/buttonSouth/x", "<Gamepad>"}) {
        InputControl control = InputControl::FromPath(path);
        EXPECT_FALSE(control.valid()) << path;
        // Reading an invalid control is allowed and gives 0.
        EXPECT_EQ(control.ReadFloat(InputDevices{}), 0.0f) << path;
    }
}

}  // namespace
}  // namespace engine
