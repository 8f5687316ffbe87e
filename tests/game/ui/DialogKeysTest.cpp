/*
 * Presses keys and pad buttons on simulated devices and counts the clicks that reach a dialog's
 * buttons. Build makes an inactive dialog with two counting buttons; a test activates it, ticks
 * once so that it is up before the press, then taps a key and ticks again to have it handled. The
 * rule behind the tests is that one press does one thing: it goes to the dialog that came up last,
 * and neither a dialog beneath nor a shortcut on the same key may act on it too. The devices and
 * the clock are shared by the whole process, so SetUp resets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/KeyShortcut.h"

namespace kitefight {
namespace {

using engine::GamepadButton;
using engine::Key;

// Down and up again before the next frame.
void KeyTap(Key key) {
    // By the next frame the key is up again, so code that looked only at its current state would
    // miss the tap.
    engine::InputDevices::Current().keyboard.SetKey(key, true);
    engine::InputDevices::Current().keyboard.SetKey(key, false);
}

class DialogKeysTest : public ::testing::Test {
protected:
    // A dialog with a main and a back button, each counting its clicks; down until told otherwise.
    struct Dialog {
        engine::GameObject* object = nullptr;
        DialogKeys* keys = nullptr;
        // The buttons' listeners hold references to these two counters, so a Dialog must not be
        // copied or moved after Build, and its buttons must not be clicked once it is gone.
        int submits = 0;
        int cancels = 0;
    };

    void SetUp() override {
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
    }
    // Releases whatever a test left pressed, so that it does not reach later tests in the same
    // process.
    void TearDown() override { engine::InputDevices::Current().Reset(); }
    void Tick() { world.Tick(1.0 / 60.0); }
    static engine::InputDevices& devices() { return engine::InputDevices::Current(); }

    engine::Button& CountingButton(engine::GameObject& parent, const char* name, int& count) {
        auto& button = parent.CreateChild(name).AddComponent<engine::Button>();
        // The counter's address serves as the listener's key, which keeps it apart from listeners
        // that tests add under the dialog's own address.
        button.onClick.Add(&count, [&count] { ++count; });
        return button;
    }
    void Build(Dialog& dialog, const char* name, bool withCancel = true) {
        dialog.object = &scene->CreateObject(name);
        // Inactive until a test shows it, so DialogKeys first becomes active with its buttons
        // assigned.
        dialog.object->SetActive(false);
        engine::Button& submit = CountingButton(*dialog.object, "Ok", dialog.submits);
        engine::Button& cancel = CountingButton(*dialog.object, "Back", dialog.cancels);
        dialog.keys = &dialog.object->AddComponent<DialogKeys>();
        dialog.keys->submit = &submit;
        // Without cancel the Back button still exists, but no key is tied to it.
        if (withCancel) dialog.keys->cancel = &cancel;
    }

    engine::World world;
    engine::Scene* scene = nullptr;
};

struct KeyCase {
    const char* name;
    std::function<void()> press;  // down and up again before the next frame
    int submits;
    int cancels;
};

class DialogKeyCaseTest : public DialogKeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyCaseTest, PressesTheButtonOfItsKey) {
    Dialog dialog;
    Build(dialog, "Dialog");
    dialog.object->SetActive(true);
    // The dialog has to be up for a frame first, since a press from before it appeared is ignored.
    Tick();
    GetParam().press();
    Tick();
    // A second frame without input: a press handled twice would show up as a count of 2.
    Tick();
    EXPECT_EQ(dialog.submits, GetParam().submits);
    EXPECT_EQ(dialog.cancels, GetParam().cancels);
}

void PadTap(GamepadButton button) {
    engine::InputDevices::Current().gamepad.SetButton(button, true);
    engine::InputDevices::Current().gamepad.SetButton(button, false);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyCaseTest,
                         ::testing::Values(KeyCase{"Enter", [] { KeyTap(Key::Enter); }, 1, 0},
                                           KeyCase{"Space", [] { KeyTap(Key::Space); }, 1, 0},
                                           KeyCase{"ControllerA", [] { PadTap(GamepadButton::South); }, 1, 0},
                                           KeyCase{"Escape", [] { KeyTap(Key::Escape); }, 0, 1},
                                           KeyCase{"ControllerB", [] { PadTap(GamepadButton::East); }, 0, 1},
                                           KeyCase{"OtherKeysDoNothing", [] { KeyTap(Key::W); }, 0, 0},
                                           KeyCase{"EnterAndSpaceTogetherAreOnePress",
                                                   [] {
                                                       // Both keys stand for the main button and go down
                                                       // within one frame, so the expected count is 1, not
                                                       // 2.
                                                       KeyTap(Key::Enter);
                                                       KeyTap(Key::Space);
                                                   },
                                                   1, 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DialogKeysTest, OnlyTheDialogUpLastHearsAndThePressThatClosesItGoesNoFurther) {
    Dialog hint, pause;
    Build(hint, "Hint", false);
    Build(pause, "Pause");
    hint.object->SetActive(true);
    // Puts the hint up a frame earlier, so that the pause dialog is clearly the later of the two.
    Tick();
    pause.object->SetActive(true);
    // Closing the pause dialog brings the hint back on top within the same frame.
    pause.keys->submit->onClick.Add(&pause, [&pause] { pause.object->SetActive(false); });
    Tick();
    // The first Enter clicks pause, which closes it; the hint is on top from then on but must not
    // take the same press, even a frame later. Only the second Enter is the hint's.
    KeyTap(Key::Enter);
    Tick();
    Tick();
    EXPECT_EQ(pause.submits, 1);
    EXPECT_EQ(hint.submits, 0) << "one press, one button";
    KeyTap(Key::Enter);
    Tick();
    EXPECT_EQ(hint.submits, 1);
}

TEST_F(DialogKeysTest, APressFromBeforeTheDialogCameUpOrOnADisabledButtonDoesNothing) {
    Dialog dialog;
    Build(dialog, "Dialog");
    // Tapped while the dialog is inactive, then shown before the next frame: the press is still
    // new to that frame, yet it is older than the dialog.
    KeyTap(Key::Enter);
    dialog.object->SetActive(true);
    Tick();
    Tick();
    EXPECT_EQ(dialog.submits, 0);
    dialog.keys->submit->SetInteractable(false);
    KeyTap(Key::Enter);
    Tick();
    EXPECT_EQ(dialog.submits, 0);
}

TEST_F(DialogKeysTest, ADialogThatStaysAfterItsButtonLetsGoOfTheKeysAtTheFirstClick) {
    // The dialog must let go of the keys because its button was clicked, whichever way the click
    // came. The pointer round invokes onClick directly, so no key is involved.
    for (const bool byPointer : {false, true}) {
        SCOPED_TRACE(byPointer ? "pointer" : "key");
        Dialog dialog;
        Build(dialog, byPointer ? "ObjectiveByPointer" : "ObjectiveByKey");
        dialog.keys->untilSubmitted = true;
        dialog.object->SetActive(true);
        Tick();
        if (byPointer)
            dialog.keys->submit->onClick.Invoke();
        else
            KeyTap(Key::Space);
        Tick();
        EXPECT_EQ(dialog.submits, 1);
        // The dialog object is still active here, so the claim ends with the click and not with
        // the dialog's closing.
        EXPECT_FALSE(DialogKeys::Claims(Key::Space)) << "Space pulls again while the dialog shrinks away";
        KeyTap(Key::Enter);
        Tick();
        EXPECT_EQ(dialog.submits, 1);
        // Taken down before the next round, so the old dialog cannot receive that round's keys and
        // count into a Dialog that no longer exists.
        dialog.object->SetActive(false);
    }
}

// The pause shortcut (Escape) stays live under the pause dialog, whose back key is Escape too: one
// Escape resumes and does not pause again, whichever of the two updates first.
class DialogOverShortcutTest : public DialogKeysTest, public ::testing::WithParamInterface<bool> {};

// The parameter decides which of the two objects is created first, and through that which one
// updates first. The outcome must be the same either way.
TEST_P(DialogOverShortcutTest, EscapeOnTheDialogIsTheDialogsAndEscapeWithoutItPauses) {
    Dialog pause;
    KeyShortcut* shortcut = nullptr;
    auto addShortcut = [&] {
        shortcut = &scene->CreateObject("Controls").AddComponent<KeyShortcut>();
        shortcut->key = Key::Escape;
        shortcut->onPressed = [&pause] { pause.object->SetActive(true); };
    };
    const bool shortcutFirst = GetParam();
    if (shortcutFirst) addShortcut();
    Build(pause, "Pause");
    if (!shortcutFirst) addShortcut();
    pause.keys->cancel->onClick.Add(&pause, [&pause] { pause.object->SetActive(false); });
    Tick();

    // In each round the first Escape opens the dialog and must not also cancel it; the second
    // cancels it and must not also pause again. The extra tick after each tap gives a wrong second
    // reaction time to show. A second round checks that the first left nothing behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        KeyTap(Key::Escape);
        Tick();
        Tick();
        EXPECT_TRUE(pause.object->activeSelf()) << "Escape pauses";
        KeyTap(Key::Escape);
        Tick();
        Tick();
        EXPECT_FALSE(pause.object->activeSelf()) << "Escape resumes, and only resumes";
    }
    // One cancel per round; the Escapes that opened the dialog are not counted as cancels.
    EXPECT_EQ(pause.cancels, 2);
}

INSTANTIATE_TEST_SUITE_P(Orders, DialogOverShortcutTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ShortcutUpdatesFirst" : "DialogUpdatesFirst");
                         });

}  // namespace
}  // namespace kitefight
