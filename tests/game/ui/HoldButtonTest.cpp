#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/HoldButton.h"
#include "game/ui/KeyShortcut.h"

namespace kitefight {
namespace {

using engine::GamepadButton;
using engine::Key;

// Records whether a hold button is held when it updates, as a component that reads the button does
// (the kite reads the string buttons in its own update, which may come before theirs).
class HoldProbe : public engine::Component {
public:
    const HoldButton* button = nullptr;
    std::vector<bool> seen;

protected:
    void Update() override { seen.push_back(button->isHeld()); }
};

class HoldButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
    }
    void TearDown() override { engine::InputDevices::Current().Reset(); }
    void Tick() { world.Tick(1.0 / 60.0); }
    static engine::Keyboard& keyboard() { return engine::InputDevices::Current().keyboard; }
    static engine::Gamepad& gamepad() { return engine::InputDevices::Current().gamepad; }
    static void Tap(Key key) {
        keyboard().SetKey(key, true);
        keyboard().SetKey(key, false);
    }

    HoldButton& Pull() {
        auto& button = scene->CreateObject("Pull").AddComponent<HoldButton>();
        button.key = Key::Space;
        button.trigger = HoldButton::Trigger::Right;
        button.onHoldChanged = [this](bool held) { reports.push_back(held); };
        return button;
    }

    // A dialog whose main button counts its clicks.
    DialogKeys& Dialog(const char* name, int& clicks) {
        engine::GameObject& object = scene->CreateObject(name);
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.Add(&clicks, [&clicks] { ++clicks; });
        object.SetActive(false);
        auto& keys = object.AddComponent<DialogKeys>();
        keys.submit = &button;
        return keys;
    }

    // Before the world: buttons still report their let-go while the world takes the scene down.
    std::vector<bool> reports;
    engine::World world;
    engine::InputSystem input;
    engine::Scene* scene = nullptr;
};

TEST_F(HoldButtonTest, KeysTriggersAndFingersHoldTheSameButton) {
    HoldButton& button = Pull();
    Tick();  // the button is up

    keyboard().SetKey(Key::Space, true);
    Tick();
    gamepad().rightTrigger = 1.f;  // a second source: still one hold
    Tick();
    keyboard().SetKey(Key::Space, false);
    Tick();
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    gamepad().rightTrigger = 0.f;
    Tick();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));

    button.OnPointerDown({});
    button.gameObject().SetActive(false);  // hidden while held: it lets go
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HoldButtonTest, AHoldStartsAndEndsOnTheFramesOfItsKeyEvenForAReaderThatUpdatesFirst) {
    auto& probe = scene->CreateObject("Kite").AddComponent<HoldProbe>();
    probe.button = &Pull();
    Tick();
    keyboard().SetKey(Key::Space, true);
    Tick();
    Tick();
    keyboard().SetKey(Key::Space, false);
    Tick();
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, true, false}));
}

TEST_F(HoldButtonTest, ATapBetweenFramesHoldsTheButtonForOneFrame) {
    auto& probe = scene->CreateObject("Kite").AddComponent<HoldProbe>();
    probe.button = &Pull();
    Tick();
    Tap(Key::Space);
    Tick();
    Tick();
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(HoldButtonTest, AKeyHeldWhenTheButtonAppearsWaitsForItsNextPress) {
    keyboard().SetKey(Key::Space, true);  // pressed PLAY with Space and kept it down
    HoldButton& button = Pull();
    Tick();
    Tick();
    EXPECT_FALSE(button.isHeld());
    keyboard().SetKey(Key::Space, false);
    Tick();
    keyboard().SetKey(Key::Space, true);
    Tick();
    EXPECT_TRUE(button.isHeld());
}

TEST_F(HoldButtonTest, SpaceOnADialogPressesItsButtonAndNotPull) {
    HoldButton& button = Pull();
    int clicks = 0;
    DialogKeys& dialog = Dialog("Hint", clicks);
    dialog.gameObject().SetActive(true);
    Tick();

    keyboard().SetKey(Key::Space, true);
    Tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isHeld());
    dialog.gameObject().SetActive(false);  // the dialog closes; Space is still down
    Tick();
    EXPECT_FALSE(button.isHeld()) << "the press belonged to the dialog";

    gamepad().rightTrigger = 1.f;  // not a dialog key: it pulls whatever is up
    dialog.gameObject().SetActive(true);
    Tick();
    EXPECT_TRUE(button.isHeld());
    gamepad().rightTrigger = 0.f;
    dialog.gameObject().SetActive(false);
    keyboard().SetKey(Key::Space, false);
    Tick();
    keyboard().SetKey(Key::Space, true);  // no dialog up: Space pulls
    Tick();
    EXPECT_TRUE(button.isHeld());
    EXPECT_EQ(clicks, 1);
}

TEST_F(HoldButtonTest, ShortcutHearsATapBetweenFramesButNotAKeyHeldBeforeItAppeared) {
    keyboard().SetKey(Key::Escape, true);
    auto& shortcut = scene->CreateObject("Pause").AddComponent<KeyShortcut>();
    shortcut.key = Key::Escape;
    int fired = 0;
    shortcut.onPressed = [&] { ++fired; };
    Tick();
    Tick();
    EXPECT_EQ(fired, 0) << "held before the shortcut appeared";
    keyboard().SetKey(Key::Escape, false);
    Tick();
    // Down and up again before the next frame: still one press.
    Tap(Key::Escape);
    Tick();
    EXPECT_EQ(fired, 1);
    Tick();
    EXPECT_EQ(fired, 1);
}

TEST_F(HoldButtonTest, TheControllersBDoesWhatEscapeDoes) {
    auto& shortcut = scene->CreateObject("Pause").AddComponent<KeyShortcut>();
    shortcut.key = Key::Escape;
    shortcut.button = GamepadButton::East;
    int fired = 0;
    shortcut.onPressed = [&] { ++fired; };
    Tick();
    gamepad().SetButton(GamepadButton::East, true);
    gamepad().SetButton(GamepadButton::East, false);
    Tick();
    EXPECT_EQ(fired, 1);
    gamepad().SetButton(GamepadButton::South, true);  // A is not B
    Tick();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace kitefight
