/*
 * Feeds SDL events to the device layer and checks what the engine sees: key states, pointer
 * events, focus, quit requests and the gamepad. Some tests push events into SDL's queue and call
 * Pump, which covers the whole route; others hand a built event straight to HandleEvent. The
 * results land in process-wide objects (InputDevices, PointerQueue and Application), so the
 * fixture clears these around every test. Key codes and stick axes are also checked through static
 * conversions that need no device, and the last test drives a virtual controller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppServices.h"
#include "engine/backends/sdl/SdlDevices.h"
#include "engine/input/Pointer.h"
#include "tests/support/CaseName.h"

namespace engine::sdl {
namespace {

using Type = PointerEvent::Type;

class SdlDevicesTest : public ::testing::Test {
protected:
    // Controllers are driven without a focused window.
    static void SetUpTestSuite() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }

    void SetUp() override {
        InputDevices::Current().Reset();
        PointerQueue::Current().Clear();
        Application::ClearQuitRequest();
        ASSERT_TRUE(devices.ready());
        devices.Pump();  // whatever SDL queued at start-up
        // Cleared a second time because the pump may have turned start-up events into pointer
        // events, which would upset the counts below.
        PointerQueue::Current().Clear();
    }
    void TearDown() override {
        InputDevices::Current().Reset();
        PointerQueue::Current().Clear();
        Application::ClearQuitRequest();
    }

    // Sets the scancode, which names a key's physical position, and leaves the layout-dependent
    // key symbol at zero. Code that went by the symbol would fail these tests.
    static SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixel
    // positions.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    const std::vector<PointerEvent>& Pointers() const { return PointerQueue::Current().events(); }

    SdlDevices devices;
    // Bound while the fixture is constructed, before SetUp calls Reset, so these references count
    // on Reset clearing the devices in place.
    Keyboard& keyboard = InputDevices::Current().keyboard;
    Gamepad& gamepad = InputDevices::Current().gamepad;
};

TEST_F(SdlDevicesTest, QueuedKeyEventsReachTheKeyboardByPosition) {
    SDL_Event down = Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    // SDL copies the event into its queue, so the local variable can be changed or dropped
    // afterwards.
    SDL_PushEvent(&down);
    SDL_Event shift = Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    SDL_PushEvent(&shift);
    devices.Pump();
    EXPECT_TRUE(keyboard.IsDown(engine::Key::W));
    EXPECT_TRUE(keyboard.IsDown(engine::Key::LeftShift));

    SDL_Event up = Key(SDL_KEYUP, SDL_SCANCODE_W);
    SDL_PushEvent(&up);
    devices.Pump();
    EXPECT_FALSE(keyboard.IsDown(engine::Key::W));
}

struct ScancodeCase {
    const char* name;
    SDL_Scancode scancode;
    engine::Key key;
};

class SdlScancodeTest : public ::testing::TestWithParam<ScancodeCase> {};

TEST_P(SdlScancodeTest, MapsToTheEngineKey) {
    EXPECT_EQ(SdlDevices::KeyFromScancode(GetParam().scancode), GetParam().key);
}

// SDL numbers its digit keys 1 to 9 and then 0, so one offset counted from zero would not fit
// them; 0, 1 and 9 pin down both ends. Two scancodes may share an engine key, as keypad Enter
// does, and an unmapped one gives None.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlScancodeTest,
    ::testing::Values(ScancodeCase{"A", SDL_SCANCODE_A, engine::Key::A},
                      ScancodeCase{"Z", SDL_SCANCODE_Z, engine::Key::Z},
                      ScancodeCase{"Digit0", SDL_SCANCODE_0, engine::Key::Digit0},
                      ScancodeCase{"Digit1", SDL_SCANCODE_1, engine::Key::Digit1},
                      ScancodeCase{"Digit9", SDL_SCANCODE_9, engine::Key::Digit9},
                      ScancodeCase{"F11", SDL_SCANCODE_F11, engine::Key::F11},
                      ScancodeCase{"KeypadEnterIsEnter", SDL_SCANCODE_KP_ENTER, engine::Key::Enter},
                      ScancodeCase{"PhoneBackIsEscape", SDL_SCANCODE_AC_BACK, engine::Key::Escape},
                      ScancodeCase{"UpArrow", SDL_SCANCODE_UP, engine::Key::UpArrow},
                      ScancodeCase{"RightCtrl", SDL_SCANCODE_RCTRL, engine::Key::RightCtrl},
                      ScancodeCase{"CapsLockIsUnmapped", SDL_SCANCODE_CAPSLOCK, engine::Key::None}),
    engine::testing::CaseName{});

TEST_F(SdlDevicesTest, KeyRepeatsChangeNothing) {
    devices.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    devices.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    // The repeat comes after the release on purpose: were it taken for a press, the key would now
    // be down.
    devices.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));
    EXPECT_FALSE(keyboard.IsDown(engine::Key::Space));
}

TEST_F(SdlDevicesTest, LeftMouseButtonIsPointerMinusOneAndMovesCountOnlyWhilePressed) {
    // Of the six events three should vanish: this motion before a press, the right button, and the
    // motion after the release.
    devices.HandleEvent(MouseMotion(5, 5));
    devices.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));
    devices.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    devices.HandleEvent(MouseMotion(150, 220));
    devices.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 160, 230));
    devices.HandleEvent(MouseMotion(170, 240));
    ASSERT_EQ(Pointers().size(), 3u);
    const Type types[] = {Type::Down, Type::Move, Type::Up};
    const Vector2 positions[] = {{100.f, 200.f}, {150.f, 220.f}, {160.f, 230.f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Pointers()[i].pointerId, -1);
        EXPECT_EQ(Pointers()[i].type, types[i]);
        EXPECT_EQ(Pointers()[i].position, positions[i]);
    }
}

TEST_F(SdlDevicesTest, FingersTakeTheLowestFreePointerIds) {
    // Finger 501 takes id 0 and 777 takes id 1. Lifting 501 frees id 0, which finger 9 then gets
    // although 777 is still down.
    devices.HandleEvent(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    devices.HandleEvent(Finger(SDL_FINGERDOWN, 777, 0.75f, 0.5f));
    devices.HandleEvent(Finger(SDL_FINGERMOTION, 777, 0.8f, 0.5f));
    devices.HandleEvent(Finger(SDL_FINGERUP, 501, 0.25f, 0.5f));
    devices.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.1f));
    struct Expected {
        int id;
        Type type;
        Vector2 position;
    };
    // Fractions are spread over the 1920 by 1080 reference: 0.25 * 1920 = 480 and 0.5 * 1080 =
    // 540.
    const Expected expected[] = {{0, Type::Down, {480.f, 540.f}},
                                 {1, Type::Down, {1440.f, 540.f}},
                                 {1, Type::Move, {1536.f, 540.f}},
                                 {0, Type::Up, {480.f, 540.f}},
                                 {0, Type::Down, {960.f, 108.f}}};
    // Stops the test on a wrong count, as the loop below indexes the queue by the expected size.
    ASSERT_EQ(Pointers().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Pointers()[i].pointerId, expected[i].id) << i;
        EXPECT_EQ(Pointers()[i].type, expected[i].type) << i;
        EXPECT_NEAR(Pointers()[i].position.x, expected[i].position.x, 1e-3f) << i;
        EXPECT_NEAR(Pointers()[i].position.y, expected[i].position.y, 1e-3f) << i;
    }
}

TEST_F(SdlDevicesTest, LosingFocusReleasesKeysAndCancelsPressedPointers) {
    devices.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    devices.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    devices.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // Drops the two Down events, so whatever is in the queue afterwards came from the loss of
    // focus.
    PointerQueue::Current().Clear();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    devices.HandleEvent(focus);
    EXPECT_FALSE(keyboard.IsDown(engine::Key::D));
    // One cancel for each pressed pointer, the mouse ahead of the finger.
    ASSERT_EQ(Pointers().size(), 2u);
    EXPECT_EQ(Pointers()[0].pointerId, -1);
    EXPECT_EQ(Pointers()[0].type, Type::Cancel);
    EXPECT_EQ(Pointers()[1].pointerId, 0);
    EXPECT_EQ(Pointers()[1].type, Type::Cancel);
    // A later release of the cancelled mouse press is not a second "up".
    PointerQueue::Current().Clear();
    devices.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
    EXPECT_TRUE(Pointers().empty());
}

// A way of leaving the game and of coming back to it, as SDL reports them.
struct FocusCase {
    const char* name;
    Uint32 lossType;
    Uint8 lossWindowEvent;  // for SDL_WINDOWEVENT
    Uint32 backType;
    Uint8 backWindowEvent;
};

class SdlFocusTest : public SdlDevicesTest, public ::testing::WithParamInterface<FocusCase> {
protected:
    // The window field is written for app events as well. SDL_Event is a union, but those cases
    // pass 0 into an event that is already zeroed, so nothing changes.
    static SDL_Event Event(Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        return e;
    }
    void TearDown() override {
        // The focus flag is static, so a test that stopped halfway would otherwise leave the next
        // ones unfocused.
        Application::SetFocused(true);
        SdlDevicesTest::TearDown();
    }
};

TEST_P(SdlFocusTest, LeavingTheGameIsOneFocusLossAndComingBackRestoresTheFocus) {
    Application::SetFocused(true);
    // The counter belongs to the whole process and may already have counted losses in earlier
    // tests, so the checks compare against this starting value.
    const uint32_t losses = Application::focusLossCount();
    devices.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    SDL_Event loss = Event(GetParam().lossType, GetParam().lossWindowEvent);
    SDL_PushEvent(&loss);
    SDL_PushEvent(&loss);  // said twice (a phone sends "will" and "did"): still one loss
    devices.Pump();
    EXPECT_FALSE(Application::isFocused());
    EXPECT_EQ(Application::focusLossCount(), losses + 1);
    EXPECT_FALSE(keyboard.IsDown(engine::Key::Space)) << "nothing stays held while the player is away";

    SDL_Event back = Event(GetParam().backType, GetParam().backWindowEvent);
    SDL_PushEvent(&back);
    devices.Pump();
    EXPECT_TRUE(Application::isFocused());
    // Coming back must not be counted as another loss.
    EXPECT_EQ(Application::focusLossCount(), losses + 1);
}

// The minimised case returns through a focus gain and not through a restore event. The app cases
// have no window event, hence their zeros.
INSTANTIATE_TEST_SUITE_P(Ways, SdlFocusTest,
                         ::testing::Values(FocusCase{"WindowFocus", SDL_WINDOWEVENT,
                                                     SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT,
                                                     SDL_WINDOWEVENT_FOCUS_GAINED},
                                           FocusCase{"Minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED,
                                                     SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           FocusCase{"AppToBackground", SDL_APP_DIDENTERBACKGROUND, 0,
                                                     SDL_APP_DIDENTERFOREGROUND, 0}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

TEST_F(SdlDevicesTest, QuitEventAsksTheApplicationToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Pumping records the request and returns; the test reads it as a flag, which TearDown clears
    // again.
    devices.Pump();
    EXPECT_TRUE(Application::quitRequested());
}

// Raw SDL axis values, where y grows downwards, beside the expected stick position, where y grows
// upwards.
struct StickCase {
    const char* name;
    int16_t x, y;
    Vector2 expected;
};

class SdlStickAxesTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(SdlStickAxesTest, DeadZoneThenStretchedWithYUp) {
    const Vector2 stick = SdlDevices::StickFromAxes(GetParam().x, GetParam().y);
    EXPECT_NEAR(stick.x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(stick.y, GetParam().expected.y, 1e-3f);
}

// Half left is 16384 / 32768 = 0.5; taking off the dead zone of 0.15 and stretching the rest over
// 0.85 gives about 0.41. The pair 4000 and -2000 has a length of about 0.14, still inside the dead
// zone. A full corner would be 1.41 long, so it is cut to length 1, or 0.70711 on each axis.
INSTANTIATE_TEST_SUITE_P(Axes, SdlStickAxesTest,
                         ::testing::Values(StickCase{"Rest", 0, 0, {0.f, 0.f}},
                                           StickCase{"InsideDeadZone", 4000, -2000, {0.f, 0.f}},
                                           StickCase{"FullRight", 32767, 0, {1.f, 0.f}},
                                           StickCase{"FullUp", 0, -32768, {0.f, 1.f}},
                                           StickCase{"FullDown", 0, 32767, {0.f, -1.f}},
                                           StickCase{"HalfLeft", -16384, 0, {-(0.5f - 0.15f) / 0.85f, 0.f}},
                                           StickCase{
                                               "CornerStaysUnitLength", 32767, 32767, {0.70711f, -0.70711f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlDevicesTest, VirtualControllerIsFollowedFromPlugInToUnplug) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declares as many axes and buttons as SDL's controller layout has, so the controller
    // constants can serve as joystick indices below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs a handle of its own for setting values; the device layer opens the controller
    // separately when it is pumped.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    devices.Pump();
    EXPECT_TRUE(gamepad.connected());
    EXPECT_EQ(devices.openControllerCount(), 1);

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // The virtual setters merely store values. SDL passes them on when it next updates, so the
    // gamepad shows them after this pump.
    devices.Pump();
    EXPECT_NEAR(gamepad.leftStick.x, 1.f, 1e-3f);
    EXPECT_NEAR(gamepad.leftStick.y, 0.f, 1e-3f);
    EXPECT_NEAR(gamepad.rightTrigger, 1.f, 1e-3f);
    EXPECT_TRUE(gamepad.IsDown(GamepadButton::South));

    // Gives up the test's handle before the device is detached; the pump that follows lets the
    // device layer notice the removal and close its own.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    devices.Pump();
    EXPECT_FALSE(gamepad.connected());
    // The stick and the button were still held when the controller went, so this shows that
    // unplugging also clears the last state.
    EXPECT_EQ(gamepad.leftStick, Vector2::Zero());
    EXPECT_FALSE(gamepad.IsDown(GamepadButton::South));
    EXPECT_EQ(devices.openControllerCount(), 0);
}

}  // namespace
}  // namespace engine::sdl
