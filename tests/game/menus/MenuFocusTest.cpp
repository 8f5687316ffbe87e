/*
 * Exercises MenuFocus, which moves a focus among a panel's buttons by keyboard and gamepad and
 * presses them. The fixture lays out buttons at known positions, counts their clicks by name and
 * ticks the world by hand. Tests put input into the current devices between frames, let a tick
 * deliver it and then read the focused button, the ring or the counts. The last two put an overlay
 * or a dialog on top to show which one gets the presses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Devices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/scenes/UiKit.h"
#include "game/menus/MenuFocus.h"
#include "game/ui/DialogKeys.h"
#include "support/CaseName.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

using engine::GamepadButton;
using engine::Key;

// Press and release both happen before the next frame, so the code under test has to notice a key
// that is already up when the frame runs.
void KeyTap(Key key) {
    engine::InputDevices::Current().keyboard.SetKey(key, true);
    engine::InputDevices::Current().keyboard.SetKey(key, false);
}
void ButtonTap(GamepadButton button) {
    engine::InputDevices::Current().gamepad.SetButton(button, true);
    engine::InputDevices::Current().gamepad.SetButton(button, false);
}

// A panel of five buttons laid out as a cross with one more far right:
//          Up
//   Left  Middle  Right  FarRight
//          Down
// Middle is the main button, Left the back button; each button counts its clicks.
class MenuFocusTest : public engine::testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("Menu", nullptr);
        scene = world.scenes().LoadSceneNow("Menu");
        engine::GameObject& canvas = uikit::Canvas(*scene, "Canvas");
        panel = &uikit::Fill(canvas, "Panel");
        panel->SetActive(false);
        focus = &panel->AddComponent<MenuFocus>();
        // The map iterates by name, so the buttons are added as Down, FarRight, Left, Middle,
        // Right, Up, and the main button is not the first in the list. Positions have y pointing
        // down, which puts Up at -300.
        for (const auto& [name, at] : std::map<std::string, engine::Vector2>{{"Up", {0.f, -300.f}},
                                                                             {"Left", {-300.f, 0.f}},
                                                                             {"Middle", {0.f, 0.f}},
                                                                             {"Right", {300.f, 0.f}},
                                                                             {"FarRight", {600.f, 0.f}},
                                                                             {"Down", {0.f, 300.f}}}) {
            // The name is copied into the callback because the map in the loop header is gone by
            // the time a button is clicked.
            engine::Button& button = uikit::Button(*panel, name, nullptr, uikit::kCentre, at, {200.f, 100.f},
                                                   [this, name = name] { ++clicks[name]; });
            buttons[name] = &button;
            focus->buttons.push_back(&button);
        }
        engine::GameObject& ring = uikit::Fill(*panel, "Ring");
        // The ring sits on the focused button, so it must not catch pointer hits meant for that
        // button.
        uikit::Picture(ring, nullptr).raycastTarget = false;
        ring.SetActive(false);
        focus->ring = &ring;
        focus->main = buttons["Middle"];
        focus->back = buttons["Left"];
    }
    void Tick() { world.Tick(1.0 / 60.0); }
    void Open() {
        panel->SetActive(true);
        Tick();
    }
    std::string Focused() const { return focus->focused() ? focus->focused()->gameObject().name : "none"; }

    engine::Scene* scene = nullptr;
    engine::GameObject* panel = nullptr;
    MenuFocus* focus = nullptr;
    std::map<std::string, engine::Button*> buttons;
    // A button that was not clicked has no entry, so an empty map means no clicks at all.
    std::map<std::string, int> clicks;
};

TEST_F(MenuFocusTest, StartsOnTheMainButtonWithTheRingAroundIt) {
    Open();
    EXPECT_EQ(Focused(), "Middle");
    EXPECT_TRUE(focus->ring->activeInHierarchy());
    EXPECT_EQ(focus->ring->transform().parent(), &buttons["Middle"]->transform());
    // Moving takes the ring along.
    KeyTap(Key::RightArrow);
    Tick();
    EXPECT_EQ(focus->ring->transform().parent(), &buttons["Right"]->transform());
    // Coming up again starts on the main button again.
    panel->SetActive(false);
    Open();
    EXPECT_EQ(Focused(), "Middle");
}

struct MoveCase {
    const char* name;
    std::function<void()> press;
    const char* from;
    const char* to;
};
// GoogleTest picks this up to print the parameter; without it a failing case would show raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MenuFocusMoveTest : public MenuFocusTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuFocusMoveTest, MovesToTheNearestButtonThatWay) {
    Open();
    focus->Focus(buttons[GetParam().from]);
    GetParam().press();
    Tick();
    EXPECT_EQ(Focused(), GetParam().to);
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

// From Up at (0, -300), Right lies 300 across and 300 down while FarRight lies 600 across, so
// Right is chosen. From FarRight nothing lies further right, so the focus stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuFocusMoveTest,
    ::testing::Values(
        MoveCase{"RightArrow", [] { KeyTap(Key::RightArrow); }, "Middle", "Right"},
        MoveCase{"LeftArrow", [] { KeyTap(Key::LeftArrow); }, "Middle", "Left"},
        MoveCase{"UpArrow", [] { KeyTap(Key::UpArrow); }, "Middle", "Up"},
        MoveCase{"DownArrow", [] { KeyTap(Key::DownArrow); }, "Middle", "Down"},
        MoveCase{"StraightAheadBeforeOffToTheSide", [] { KeyTap(Key::RightArrow); }, "Up", "Right"},
        MoveCase{"NothingThatWayStays", [] { KeyTap(Key::RightArrow); }, "FarRight", "FarRight"},
        MoveCase{"DpadRight", [] { ButtonTap(GamepadButton::DpadRight); }, "Middle", "Right"},
        MoveCase{"DpadDown", [] { ButtonTap(GamepadButton::DpadDown); }, "Middle", "Down"},
        MoveCase{"StickFlickUp",
                 [] {
                     // Up is positive y on the stick, the opposite of the layout's downward y.
                     engine::InputDevices::Current().gamepad.SetLeftStick({0.f, 0.9f});
                 },
                 "Middle", "Up"}),
    engine::testing::CaseName{});

TEST_F(MenuFocusTest, SkipsButtonsThatTakeNoClick) {
    Open();
    buttons["Right"]->SetInteractable(false);
    KeyTap(Key::RightArrow);
    Tick();
    EXPECT_EQ(Focused(), "FarRight");
}

// No key is pressed: the tick alone moves the focus, to Right at 300 units away rather than Middle
// at 600.
TEST_F(MenuFocusTest, AFocusedButtonThatStopsTakingClicksHandsTheFocusToTheNearest) {
    Open();
    focus->Focus(buttons["FarRight"]);
    buttons["FarRight"]->SetInteractable(false);  // a carousel's last Next
    Tick();
    EXPECT_EQ(Focused(), "Right");
}

struct PressCase {
    const char* name;
    std::function<void()> press;
    const char* clicked;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class MenuFocusPressTest : public MenuFocusTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MenuFocusPressTest, PressesOneButtonOnce) {
    Open();
    // Moves off the main button first, so a press on the focused button (Down) can be told from
    // one on main (Middle) or back (Left).
    KeyTap(Key::DownArrow);
    Tick();
    GetParam().press();
    Tick();
    Tick();
    // Comparing the whole map also rules out clicks on other buttons, and the second tick rules
    // out a repeat in the next frame.
    EXPECT_EQ(clicks, (std::map<std::string, int>{{GetParam().clicked, 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuFocusPressTest,
    ::testing::Values(PressCase{"Enter", [] { KeyTap(Key::Enter); }, "Down"},
                      PressCase{"Space", [] { KeyTap(Key::Space); }, "Down"},
                      PressCase{"ControllerA", [] { ButtonTap(GamepadButton::South); }, "Down"},
                      PressCase{"EscapeIsBack", [] { KeyTap(Key::Escape); }, "Left"},
                      PressCase{"ControllerBIsBack", [] { ButtonTap(GamepadButton::East); }, "Left"}),
    engine::testing::CaseName{});

TEST_F(MenuFocusTest, APressMadeBeforeThePanelCameUpIsNotItsOwn) {
    KeyTap(Key::Enter);
    KeyTap(Key::Escape);
    Open();
    Tick();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuFocusTest, AHeldStickMovesOnceUntilItComesBack) {
    Open();
    auto& pad = engine::InputDevices::Current().gamepad;
    pad.SetLeftStick({1.f, 0.f});
    // Ten frames with the stick held give one step; it has to come back to the centre before it
    // counts again.
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(Focused(), "Right");
    pad.SetLeftStick({0.f, 0.f});
    Tick();
    pad.SetLeftStick({1.f, 0.f});
    Tick();
    EXPECT_EQ(Focused(), "FarRight");
    pad.SetLeftStick({0.f, 0.f});
}

TEST_F(MenuFocusTest, TheOverlayThatCameUpLastHearsTheKeys) {
    Open();
    engine::GameObject& overlay = scene->CreateObject("Overlay");
    overlay.SetActive(false);
    auto& overlayFocus = overlay.AddComponent<MenuFocus>();
    auto& ok = overlay.CreateChild("Ok").AddComponent<engine::Button>();
    int oks = 0;
    ok.onClick.Add(&oks, [&oks] { ++oks; });
    overlayFocus.buttons = {&ok};
    overlayFocus.main = &ok;
    overlay.SetActive(true);
    Tick();
    EXPECT_EQ(MenuFocus::Top(), &overlayFocus);
    // Both presses land in one frame: were the panel listening too, Enter would click Middle and
    // the arrow would move its focus to Right.
    KeyTap(Key::Enter);
    KeyTap(Key::RightArrow);
    Tick();
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "Middle") << "the panel under the overlay keeps its focus";

    // With the overlay gone the panel hears keys again, and Enter presses the button that kept the
    // focus.
    overlay.SetActive(false);
    KeyTap(Key::Enter);
    Tick();
    EXPECT_EQ(clicks["Middle"], 1);
}

TEST_F(MenuFocusTest, ADialogWithKeysOfItsOwnTakesThemFirst) {
    Open();
    engine::GameObject& dialog = scene->CreateObject("SettingsDialog");
    dialog.SetActive(false);
    auto& close = dialog.CreateChild("Close").AddComponent<engine::Button>();
    int closes = 0;
    // The click closes the dialog within the frame that delivers both presses, and the panel below
    // must still not take them.
    close.onClick.Add(&closes, [&closes, &dialog] {
        ++closes;
        dialog.SetActive(false);
    });
    dialog.AddComponent<DialogKeys>().cancel = &close;
    dialog.SetActive(true);
    Tick();
    KeyTap(Key::Escape);
    KeyTap(Key::RightArrow);
    Tick();
    EXPECT_EQ(closes, 1);
    // A further frame, in case the panel took the presses up one frame late; Escape would then
    // click Left.
    Tick();
    EXPECT_TRUE(clicks.empty()) << "Escape closed the dialog, not the panel";
    EXPECT_EQ(Focused(), "Middle") << "presses made while the dialog was up stay with it";
}

}  // namespace
}  // namespace kitefight
