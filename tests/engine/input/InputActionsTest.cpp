/*
 * Runs input actions, built from JSON text, against simulated keyboard and gamepad state and
 * compares the started, performed and canceled notifications with expected lists. The usual path
 * is Build, which parses the text and attaches a recorder to the map's first action, then Enable,
 * then a change of device state, then Step, which updates the system once and hands back what was
 * recorded. Taking events empties the recorder, so every comparison covers just the time since the
 * previous one. Where Enable or Disable must notify by itself, the recorder is read without an
 * update in between. Callback lists, refused texts and the world's own input stage are tested
 * apart from that path.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputActions.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshServices.h"

namespace engine {
namespace {

using testing::ActionEvent;
using testing::ActionJson;
using testing::ActionRecorder;
using testing::BindingJson;
using testing::EventsAre;
using testing::OneMapJson;
using Phase = InputActionPhase;

constexpr Phase kStarted = Phase::Started;
constexpr Phase kPerformed = Phase::Performed;
constexpr Phase kCanceled = Phase::Canceled;

// The left stick through an analog composite with normalising, and W/S/A/D through a digital one.
std::string StickAndKeysJson(const std::string& actionExtra = "") {
    // Row order matters: a part row belongs to the composite row before it, so "Stick" and "Keys"
    // must each be followed directly by their own four directions. Mode 2 keeps the stick's analog
    // amounts and the processor then scales them to length 1, so a stick at (0, 0.3) gives (0, 1),
    // the same length as a single key. actionExtra is pasted into the action's JSON object and has
    // to bring its own leading comma.
    return OneMapJson(ActionJson("Move", "Value", "Vector2", actionExtra),
                      BindingJson("Move", "2DVector(mode=2)", "Stick", true, false, "NormalizeVector2") +
                          "," + BindingJson("Move", "<Gamepad>/leftStick/up", "up", false, true) + "," +
                          BindingJson("Move", "<Gamepad>/leftStick/down", "down", false, true) + "," +
                          BindingJson("Move", "<Gamepad>/leftStick/left", "left", false, true) + "," +
                          BindingJson("Move", "<Gamepad>/leftStick/right", "right", false, true) + "," +
                          BindingJson("Move", "2DVector", "Keys", true) + "," +
                          BindingJson("Move", "<Keyboard>/w", "up", false, true) + "," +
                          BindingJson("Move", "<Keyboard>/s", "down", false, true) + "," +
                          BindingJson("Move", "<Keyboard>/a", "left", false, true) + "," +
                          BindingJson("Move", "<Keyboard>/d", "right", false, true));
}

// Holds one asset with its map, its first action and a recorder on that action. The base class
// supplies the system, the simulated devices and the captured log. Build has to succeed before any
// other member is used.
class InputActionTest : public testing::InputTest {
protected:
    // Its assertions end only this helper: call it inside ASSERT_NO_FATAL_FAILURE.
    void Build(const std::string& json) {
        // The text needs a map called "Test" with at least one action, because front() on an empty
        // list is undefined.
        asset = InputActionAsset::FromJson(json);
        ASSERT_TRUE(asset);
        map = asset->FindActionMap("Test");
        ASSERT_TRUE(map);
        action = map->actions().front();
        // Only the first action is recorded; a test that watches others makes its own recorders.
        // Attaching here, before the test calls Enable, is what lets notifications raised inside
        // Enable be seen.
        recorder = std::make_unique<ActionRecorder>(*action);
    }

    // Returns everything recorded since the last Take, not just what this update raised. An
    // unexpected event from an earlier Enable or Disable therefore also shows up in the next Step.
    std::vector<ActionEvent> Step() {
        system.Update();
        return recorder->Take();
    }

    // The order of these members counts: they are destroyed in reverse, so the recorder goes
    // before the asset that holds its action. map and action are plain pointers into the asset and
    // stay null until Build has filled them.
    std::unique_ptr<InputActionAsset> asset;
    InputActionMap* map = nullptr;
    InputAction* action = nullptr;
    std::unique_ptr<ActionRecorder> recorder;
};

// One step of a scripted run: set the devices, update once, compare the notifications.
struct ScriptStep {
    Vector2 stick;
    // The complete set of held keys for this step: a key that is not listed is up.
    std::vector<Key> keysDown;
    // Compared in order, and an empty list means that the update must stay silent.
    std::vector<ActionEvent> expected;
};

struct ScriptCase {
    const char* name;
    std::vector<ScriptStep> steps;
};

class ValueActionScriptTest : public InputActionTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ValueActionScriptTest, NotifiesStartChangesAndReturnToRest) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson()));
    map->Enable();
    // The steps share one enabled map, so each expectation depends on the state the earlier steps
    // left behind. The index in the trace tells which step failed.
    int index = 0;
    for (const ScriptStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        gamepad().leftStick = step.stick;
        // All keys go up and the listed ones go down again, so a key held over two steps is
        // released and pressed between updates. That must not look like a new start: the second
        // step of the last script keeps W down and expects nothing.
        keyboard().ReleaseAll();
        for (Key key : step.keysDown) keyboard().SetKey(key, true);
        EXPECT_TRUE(EventsAre(Step(), step.expected));
    }
}

// W and D give (1, 1), scaled by 1/1.4142 to 0.7071 each. W with S sums to zero, which counts as
// rest, so the action cancels although two keys are down, and A then starts it afresh. In the last
// script the stick at 0.4 is normalised to length 1 and only ties with W, so nothing changes; once
// W is up the stick takes over with a single performed, without cancel and restart, because the
// action never came to rest.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ValueActionScriptTest,
    ::testing::Values(
        ScriptCase{"StickDeflectionIsAUnitVector",
                   {{{0.5f, 0.0f}, {}, {{kStarted, {1, 0}}, {kPerformed, {1, 0}}}},
                    {{0.0f, 0.3f}, {}, {{kPerformed, {0, 1}}}},
                    {{0.0f, 0.6f}, {}, {}},  // same direction: no change to report
                    {{0.0f, 0.0f}, {}, {{kCanceled, {0, 0}}}},
                    {{0.0f, 0.0f}, {}, {}}}},
        ScriptCase{
            "KeysCombineAndCancelEachOther",
            {{{}, {Key::W, Key::D}, {{kStarted, {0.7071f, 0.7071f}}, {kPerformed, {0.7071f, 0.7071f}}}},
             {{}, {Key::W}, {{kPerformed, {0, 1}}}},
             {{}, {Key::W, Key::S}, {{kCanceled, {0, 0}}}},
             {{}, {Key::A}, {{kStarted, {-1, 0}}, {kPerformed, {-1, 0}}}}}},
        // Both bindings give unit vectors: the one that drove first keeps the value until released.
        ScriptCase{"EquallyActuatedBindingsDoNotTakeTurns",
                   {{{}, {Key::W}, {{kStarted, {0, 1}}, {kPerformed, {0, 1}}}},
                    {{0.4f, 0.0f}, {Key::W}, {}},
                    {{0.4f, 0.0f}, {}, {{kPerformed, {1, 0}}}},
                    {{0.0f, 0.0f}, {}, {{kCanceled, {0, 0}}}}}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST_F(InputActionTest, TheMostActuatedBindingDrivesTheValue) {
    // The stick has no normalising processor here, so its real length competes with the keys'
    // length of 1.
    ASSERT_NO_FATAL_FAILURE(Build(OneMapJson(ActionJson("Move", "Value", "Vector2"),
                                             BindingJson("Move", "<Gamepad>/leftStick") + "," +
                                                 BindingJson("Move", "2DVector", "", true) + "," +
                                                 BindingJson("Move", "<Keyboard>/d", "right", false, true))));
    map->Enable();
    gamepad().leftStick = {0.0f, 0.5f};
    EXPECT_TRUE(EventsAre(Step(), {{kStarted, {0, 0.5f}}, {kPerformed, {0, 0.5f}}}));
    keyboard().SetKey(Key::D, true);  // length 1 beats 0.5
    EXPECT_TRUE(EventsAre(Step(), {{kPerformed, {1, 0}}}));
    gamepad().leftStick = {0.0f, -1.0f};  // 1 ties with the driving keys: they keep it
    EXPECT_TRUE(EventsAre(Step(), {}));
    gamepad().leftStick = {0.9f, -0.9f};  // 1.27 beats the keys
    EXPECT_TRUE(EventsAre(Step(), {{kPerformed, {0.9f, -0.9f}}}));
    // D has been down all along, so the value falls back to the keys. A change of driving binding
    // is reported as performed alone; a cancel needs all bindings at rest.
    gamepad().leftStick = {};
    EXPECT_TRUE(EventsAre(Step(), {{kPerformed, {1, 0}}}));
}

TEST_F(InputActionTest, DisablingWhileHeldCancelsAndEnablingWhileHeldReportsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson()));
    // A small deflection is enough: normalising turns (0, -0.2) into (0, -1).
    gamepad().leftStick = {0.0f, -0.2f};
    map->Enable();  // the held stick is reported from Enable itself, not a frame later
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kStarted, {0, -1}}, {kPerformed, {0, -1}}}));
    EXPECT_EQ(action->phase(), Phase::Performed);
    EXPECT_EQ(action->ReadValue<Vector2>(), (Vector2{0, -1}));
    // What Enable has already reported must not be repeated by the first update after it.
    EXPECT_TRUE(EventsAre(Step(), {}));

    map->Disable();
    // Disable notifies before it returns, with a zero value, although the stick is still
    // deflected.
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kCanceled, {0, 0}}}));
    EXPECT_EQ(action->phase(), Phase::Disabled);
    EXPECT_FALSE(action->enabled());
    // A disabled action ignores the held stick.
    EXPECT_TRUE(EventsAre(Step(), {}));

    map->Enable();  // the stick is still held: reported without waiting for it to move
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kStarted, {0, -1}}, {kPerformed, {0, -1}}}));
    EXPECT_TRUE(EventsAre(Step(), {}));
    EXPECT_EQ(action->ReadValue<Vector2>(), (Vector2{0, -1}));
}

TEST_F(InputActionTest, EnablingTwiceOrDisablingTwiceChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson()));
    // The map has not been enabled yet, so there is nothing to cancel.
    map->Disable();
    EXPECT_TRUE(EventsAre(recorder->Take(), {}));
    map->Enable();
    keyboard().SetKey(Key::D, true);
    EXPECT_TRUE(EventsAre(Step(), {{kStarted, {1, 0}}, {kPerformed, {1, 0}}}));
    // A second Enable must not run the initial check again, or D, which is still down, would be
    // started twice. Step would return such an event even if Enable itself raised it.
    map->Enable();
    EXPECT_TRUE(EventsAre(Step(), {}));
    map->Disable();
    // The first Disable cancels the held action; the second finds it off already, so exactly one
    // cancel is recorded.
    map->Disable();
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kCanceled, {0, 0}}}));
}

TEST_F(InputActionTest, WithoutInitialStateCheckAHeldControlWaitsUntilItChanges) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson(R"(, "initialStateCheck": false)")));
    EXPECT_FALSE(action->initialStateCheck());
    // W is down before the map is on, so its value becomes the starting point against which
    // changes are measured.
    keyboard().SetKey(Key::W, true);
    map->Enable();
    EXPECT_TRUE(EventsAre(Step(), {}));
    // The change from (0, 1) to the diagonal wakes the action. The whole current value is
    // reported, including the share of W that was held back until now.
    keyboard().SetKey(Key::D, true);
    EXPECT_TRUE(EventsAre(Step(), {{kStarted, {0.7071f, 0.7071f}}, {kPerformed, {0.7071f, 0.7071f}}}));
}

// A key or button that goes down and up again between two updates.
struct TapCase {
    const char* name;
    std::string json;
    // Receives the whole device set and runs after Enable, with no update during the tap.
    void (*tap)(InputDevices& devices);
    std::vector<ActionEvent> first;   // the update after the tap
    std::vector<ActionEvent> second;  // the one after that
};

class ActionTapTest : public InputActionTest, public ::testing::WithParamInterface<TapCase> {};

// By the first Step the key is up again, so reading only its current state would miss the tap. The
// press has to be remembered for one update, and the third Step checks that nothing of it lingers.
TEST_P(ActionTapTest, ATapBetweenUpdatesCountsForExactlyOneUpdate) {
    ASSERT_NO_FATAL_FAILURE(Build(GetParam().json));
    map->Enable();
    GetParam().tap(devices());
    EXPECT_TRUE(EventsAre(Step(), GetParam().first));
    EXPECT_TRUE(EventsAre(Step(), GetParam().second));
    EXPECT_TRUE(EventsAre(Step(), {}));
}

void TapW(InputDevices& devices) {
    devices.keyboard.SetKey(Key::W, true);
    devices.keyboard.SetKey(Key::W, false);
}
void TapSpace(InputDevices& devices) {
    devices.keyboard.SetKey(Key::Space, true);
    devices.keyboard.SetKey(Key::Space, false);
}
void TapButtonSouth(InputDevices& devices) {
    devices.gamepad.SetButton(GamepadButton::South, true);
    devices.gamepad.SetButton(GamepadButton::South, false);
}
// Down, up and down again: still held, one start only.
void TapAndHoldSpace(InputDevices& devices) {
    TapSpace(devices);
    devices.keyboard.SetKey(Key::Space, true);
}

// Scalar values travel in x, so a pressed button is (1, 0). The pass-through case has no start or
// cancel: it performs with 1 and then with 0. In the last case the key ends up down, so the second
// update has nothing to report, and the release in the middle of the tap must not split the hold
// into two starts.
INSTANTIATE_TEST_SUITE_P(
    Taps, ActionTapTest,
    ::testing::Values(
        TapCase{"ValueCompositePart",
                StickAndKeysJson(),
                TapW,
                {{kStarted, {0, 1}}, {kPerformed, {0, 1}}},
                {{kCanceled, {0, 0}}}},
        TapCase{"ButtonKey",
                OneMapJson(ActionJson("Pull", "Button", "Button"), BindingJson("Pull", "<Keyboard>/space")),
                TapSpace,
                {{kStarted, {1, 0}}, {kPerformed, {1, 0}}},
                {{kCanceled, {0, 0}}}},
        TapCase{"ButtonOfTheGamepad",
                OneMapJson(ActionJson("Submit", "Button", "Button"),
                           BindingJson("Submit", "<Gamepad>/buttonSouth")),
                TapButtonSouth,
                {{kStarted, {1, 0}}, {kPerformed, {1, 0}}},
                {{kCanceled, {0, 0}}}},
        TapCase{"PassThroughKey",
                OneMapJson(ActionJson("Any", "PassThrough", "Axis"), BindingJson("Any", "<Keyboard>/space")),
                TapSpace,
                {{kPerformed, {1, 0}}},
                {{kPerformed, {0, 0}}}},
        TapCase{"TapThenHoldIsOneHold",
                OneMapJson(ActionJson("Pull", "Button", "Button"), BindingJson("Pull", "<Keyboard>/space")),
                TapAndHoldSpace,
                {{kStarted, {1, 0}}, {kPerformed, {1, 0}}},
                {}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return info.param.name; });

TEST_F(InputActionTest, PressesFromBeforeTheMapWasOnAreNoTaps) {
    ASSERT_NO_FATAL_FAILURE(
        Build(OneMapJson(ActionJson("Pull", "Button", "Button"), BindingJson("Pull", "<Keyboard>/space"))));
    // The press and release both happen while the map is off. If the remembered press survived
    // Enable, the next update would report a pull that was made before anyone was listening.
    TapSpace(devices());
    map->Enable();
    EXPECT_TRUE(EventsAre(recorder->Take(), {}));
    EXPECT_TRUE(EventsAre(Step(), {}));
}

// Enabled while held: with the initial state check the value is there from Enable on, for every kind
// of action, so a reader that enables the map in its frame sees the held control in that same frame.
TEST_F(InputActionTest, EnablingWhileAKeyIsHeldReportsItFromEnable) {
    // The button and the pass-through action ask for the check explicitly; Move leaves the setting
    // out and is still expected to report from Enable.
    const std::string check = R"(, "initialStateCheck": true)";
    ASSERT_NO_FATAL_FAILURE(Build(OneMapJson(
        ActionJson("Pull", "Button", "Button", check) + "," + ActionJson("Move", "Value", "Vector2") + "," +
            ActionJson("Any", "PassThrough", "Axis", check),
        BindingJson("Pull", "<Keyboard>/space") + "," + BindingJson("Move", "2DVector", "", true) + "," +
            BindingJson("Move", "<Keyboard>/d", "right", false, true) + "," +
            BindingJson("Any", "<Keyboard>/space"))));
    // The fixture's recorder covers only Pull, the first action. These two must also exist before
    // Enable, since that call raises the events under test.
    ActionRecorder move(*map->FindAction("Move"));
    ActionRecorder any(*map->FindAction("Any"));
    keyboard().SetKey(Key::Space, true);
    keyboard().SetKey(Key::D, true);
    map->Enable();
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kStarted, {1, 0}}, {kPerformed, {1, 0}}}));
    EXPECT_TRUE(EventsAre(move.Take(), {{kStarted, {1, 0}}, {kPerformed, {1, 0}}}));
    // A pass-through action reports the held key without a start.
    EXPECT_TRUE(EventsAre(any.Take(), {{kPerformed, {1, 0}}}));
    EXPECT_TRUE(action->ReadValue<bool>());
    // One update serves three recorders, so the system is updated directly and each recorder is
    // then read by itself.
    system.Update();
    EXPECT_TRUE(EventsAre(recorder->Take(), {}));
    EXPECT_TRUE(EventsAre(move.Take(), {}));
    EXPECT_TRUE(EventsAre(any.Take(), {}));
}

TEST_F(InputActionTest, ACallbackThatDisablesTheMapWhileItIsEnabledStopsTheRest) {
    const std::string check = R"(, "initialStateCheck": true)";
    ASSERT_NO_FATAL_FAILURE(Build(OneMapJson(
        ActionJson("First", "Button", "Button", check) + "," +
            ActionJson("Second", "Button", "Button", check),
        BindingJson("First", "<Keyboard>/space") + "," + BindingJson("Second", "<Keyboard>/space"))));
    ActionRecorder second(*map->FindAction("Second"));
    // Only the address of owner is used, as the key under which the callback is added and later
    // removed.
    int owner = 0;
    // Disables the map from inside its own Enable call, while Second has yet to be checked.
    action->started.Add(&owner, [this](const InputActionCallbackContext&) { map->Disable(); });
    keyboard().SetKey(Key::Space, true);
    map->Enable();
    // The start is followed by the cancel from Disable; the performed that would normally come
    // next is dropped.
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kStarted, {1, 0}}, {kCanceled, {0, 0}}}));
    // Second has the same key held and asks for the same check, yet it must not start, because the
    // map was already off when its turn came.
    EXPECT_TRUE(EventsAre(second.Take(), {}));
    EXPECT_FALSE(map->enabled());
    action->started.Remove(&owner);
}

TEST_F(InputActionTest, ButtonPressesAtHalfAndReleasesBelowThreeEighths) {
    ASSERT_NO_FATAL_FAILURE(Build(
        OneMapJson(ActionJson("Fire", "Button", "Button"), BindingJson("Fire", "<Gamepad>/rightTrigger"))));
    map->Enable();
    // Press and release use different limits, so a trigger hovering near one value does not
    // flicker. From rest 0.4 is too little; 0.6 presses. The rise to 0.9 is silent, as a button
    // reports no changes while pressed. The second 0.4 is below the press point but above 0.375,
    // so the button stays down until 0.3 releases it. The steps build on each other and cannot be
    // reordered.
    const std::pair<float, std::vector<ActionEvent>> steps[] = {
        {0.4f, {}},
        {0.6f, {{kStarted, {0.6f, 0}}, {kPerformed, {0.6f, 0}}}},
        {0.9f, {}},
        {0.4f, {}},
        {0.3f, {{kCanceled, {0, 0}}}},
    };
    for (const auto& [trigger, expected] : steps) {
        SCOPED_TRACE(trigger);
        gamepad().rightTrigger = trigger;
        EXPECT_TRUE(EventsAre(Step(), expected));
    }
}

TEST_F(InputActionTest, PassThroughReportsEveryChangeOfEveryBinding) {
    ASSERT_NO_FATAL_FAILURE(Build(OneMapJson(
        ActionJson("Any", "PassThrough", "Axis"),
        BindingJson("Any", "<Gamepad>/leftTrigger") + "," + BindingJson("Any", "<Keyboard>/space"))));
    map->Enable();
    gamepad().leftTrigger = 0.2f;
    keyboard().SetKey(Key::Space, true);
    // Bindings do not compete here: both changes are reported in one update, in the order of the
    // binding rows, and the smaller 0.2 is not hidden by the key's 1.
    EXPECT_TRUE(EventsAre(Step(), {{kPerformed, {0.2f, 0}}, {kPerformed, {1, 0}}}));
    gamepad().leftTrigger = 0.0f;
    // The trigger's return to zero is reported as performed with 0, although space is still down.
    EXPECT_TRUE(EventsAre(Step(), {{kPerformed, {0, 0}}}));
    EXPECT_TRUE(EventsAre(Step(), {}));
    map->Disable();
    // Going back to zero never cancelled this action, but Disable does.
    EXPECT_TRUE(EventsAre(recorder->Take(), {{kCanceled, {0, 0}}}));
}

TEST_F(InputActionTest, AScalarActionReadsAVectorBindingAsItsLength) {
    ASSERT_NO_FATAL_FAILURE(Build(
        OneMapJson(ActionJson("Throttle", "Value", "Axis"), BindingJson("Throttle", "<Gamepad>/leftStick"))));
    map->Enable();
    // The length is the square root of 0.09 + 0.16, which is 0.5; read as a bool, that value is
    // true.
    gamepad().leftStick = {0.3f, 0.4f};
    system.Update();
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.5f);
    EXPECT_TRUE(action->ReadValue<bool>());
}

TEST_F(InputActionTest, ACallbackThatDisablesTheMapStopsTheRestOfTheStart) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson()));
    int owner = 0;
    // The same callback as in the Enable test, but here the start is raised by an update, because
    // no control is held when the map goes on.
    action->started.Add(&owner, [this](const InputActionCallbackContext&) { map->Disable(); });
    map->Enable();
    keyboard().SetKey(Key::W, true);
    // Without the callback this would be started and performed. The performed is dropped once the
    // map is off, and the cancel comes from Disable.
    EXPECT_TRUE(EventsAre(Step(), {{kStarted, {0, 1}}, {kCanceled, {0, 0}}}));
    EXPECT_EQ(action->phase(), Phase::Disabled);
}

TEST(InputActionCallbacksTest, RemoveTakesTheLastEntryOfItsOwner) {
    InputActionCallbacks callbacks;
    std::string calls;
    int a = 0, b = 0;
    callbacks.Add(&a, [&](const InputActionCallbackContext&) { calls += "a1 "; });
    callbacks.Add(&b, [&](const InputActionCallbackContext&) { calls += "b "; });
    callbacks.Add(&a, [&](const InputActionCallbackContext&) { calls += "a2 "; });
    // Two entries share the key &a. Only the later one goes, so "a1" stays in its place ahead of
    // "b".
    EXPECT_TRUE(callbacks.Remove(&a));
    int nobody = 0;
    EXPECT_FALSE(callbacks.Remove(&nobody));
    EXPECT_EQ(callbacks.size(), 2u);

    // A callback context needs a real action, so a map with a single unbound action is parsed.
    // Dereferencing begin() gives a pointer to the action, hence the second star.
    auto asset = InputActionAsset::FromJson(OneMapJson(ActionJson("X", "Value", "Axis"), ""));
    ASSERT_TRUE(asset);
    callbacks.Invoke(InputActionCallbackContext(**asset->begin(), Phase::Performed, {}));
    EXPECT_EQ(calls, "a1 b ");
}

TEST(InputActionCallbacksTest, ARaiseCallsItsSnapshotAndDefersNewOnes) {
    auto asset = InputActionAsset::FromJson(OneMapJson(ActionJson("X", "Value", "Axis"), ""));
    ASSERT_TRUE(asset);
    InputActionCallbackContext context(**asset->begin(), Phase::Performed, {});
    InputActionCallbacks callbacks;
    std::string calls;
    int first = 0, second = 0, late = 0;
    callbacks.Add(&first, [&](const InputActionCallbackContext&) {
        // The first callback changes the list while it is being walked: it removes an entry that
        // has not been called yet and adds a new one. The running raise must neither skip "second"
        // nor call "late".
        calls += "first ";
        callbacks.Remove(&second);
        callbacks.Add(&late, [&](const InputActionCallbackContext&) { calls += "late "; });
    });
    callbacks.Add(&second, [&](const InputActionCallbackContext&) { calls += "second "; });
    callbacks.Invoke(context);
    EXPECT_EQ(calls, "first second ") << "an entry removed during a raise is still called by it";
    calls.clear();
    // Without this removal the next raise would run "first" again and add another "late". With
    // first and second both gone, "late" is the only entry left.
    callbacks.Remove(&first);
    callbacks.Invoke(context);
    EXPECT_EQ(calls, "late ");
}

TEST_F(InputActionTest, MapsAndActionsAreFoundByNameOrIdAndAMissingRequiredOneIsAnError) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson()));
    EXPECT_EQ(asset->name(), "Tests");
    // Lookups accept the id as well as the name, and the name "test" matches "Test" regardless of
    // case.
    EXPECT_EQ(asset->FindActionMap("map-id"), map);
    EXPECT_EQ(asset->FindActionMap("test"), map);
    EXPECT_EQ(asset->FindAction("Test/Move"), action);
    // A name without a map part is searched for in the whole asset.
    EXPECT_EQ(asset->FindAction("Move"), action);
    EXPECT_EQ(map->FindAction("id-Move"), action);
    EXPECT_TRUE(log.lines().empty());

    // Without the required flag a miss returns null and logs nothing, so callers may probe for
    // optional maps and actions.
    EXPECT_EQ(asset->FindActionMap("Menus"), nullptr);
    EXPECT_EQ(map->FindAction("Jump"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    // The required flag adds an error to the log but still returns null, so callers have to check
    // the result either way.
    EXPECT_EQ(asset->FindActionMap("Menus", true), nullptr);
    EXPECT_EQ(map->FindAction("Jump", true), nullptr);
    EXPECT_EQ(asset->FindAction("Test/Jump", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot find action map 'Menus' in actions 'Tests'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot find action 'Jump' in action map 'Test'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot find action 'Test/Jump' in actions 'Tests'"), 1);
}

TEST_F(InputActionTest, TheCollectionEnumeratesEveryActionOfEveryMap) {
    // The actions carry only names: type, id and bindings may be missing from the text.
    auto two = InputActionAsset::FromJson(
        R"({"name": "Two", "maps": [{"name": "A", "actions": [{"name": "a1"}, {"name": "a2"}]},
                                     {"name": "B", "actions": [{"name": "b1"}]}]})");
    ASSERT_TRUE(two);
    std::vector<std::string> names;
    // The order is that of the text, map by map.
    for (InputAction* each : *two) names.push_back(each->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a1", "a2", "b1"}));
    // The search by bare name goes on past the first map, and the action found leads back to the
    // map that holds it.
    EXPECT_EQ(two->FindAction("b1")->actionMap().name(), "B");
}

struct BadTextCase {
    const char* name;
    const char* text;
    const char* error;
};

// Derives from the plain input fixture, since these texts never yield an asset to record.
class InputActionAssetBadTextTest : public testing::InputTest,
                                    public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(InputActionAssetBadTextTest, IsRefusedWithAnError) {
    // A malformed structure refuses the whole asset and logs one error, unlike a bad binding,
    // which is only left out with a warning.
    EXPECT_EQ(InputActionAsset::FromJson(GetParam().text), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam().error), 1);
}

// The cases move inwards from the raw text to the root, the map list, a map and its contents. Once
// the map's name is known, the message includes it.
INSTANTIATE_TEST_SUITE_P(
    Texts, InputActionAssetBadTextTest,
    ::testing::Values(
        BadTextCase{"NotJson", "{\"maps\": [", "Input action map text is not valid JSON"},
        BadTextCase{"NotAnObject", "[]",
                    "Input action map text is not an action map: the text is not a JSON object"},
        BadTextCase{"MapsNotAList", R"({"maps": {}})",
                    "Input action map text is not an action map: \"maps\" is not a list"},
        BadTextCase{"MapWithoutName", R"({"maps": [{"id": "x"}]})",
                    "Input action map text is not an action map: a map has no name"},
        BadTextCase{"BindingsNotAList", R"({"maps": [{"name": "M", "bindings": 3}]})",
                    "Input action map text is not an action map: \"bindings\" of map 'M' is not a list"},
        BadTextCase{"ActionWithoutName", R"({"maps": [{"name": "M", "actions": [{"type": "Value"}]}]})",
                    "Input action map text is not an action map: an action of map 'M' has no name"}),
    engine::testing::CaseName{});

TEST_F(InputActionTest, BadBindingsAreWarnedAndLeftOutWhileTheRestWorks) {
    // The rows fail in turn by an unknown key, an action the map lacks, a part with no composite
    // before it and an unknown composite. The part for E follows that composite and is dropped
    // with it. The last composite is valid: it loses only its "forward" part and keeps "right".
    ASSERT_NO_FATAL_FAILURE(Build(
        OneMapJson(ActionJson("Move", "Value", "Vector2"),
                   BindingJson("Move", "<Keyboard>/nope") + "," + BindingJson("Jump", "<Keyboard>/space") +
                       "," + BindingJson("Move", "<Keyboard>/q", "up", false, true) + "," +
                       BindingJson("Move", "3DVector", "", true) + "," +
                       BindingJson("Move", "<Keyboard>/e", "up", false, true) + "," +
                       BindingJson("Move", "2DVector", "", true) + "," +
                       BindingJson("Move", "<Keyboard>/w", "forward", false, true) + "," +
                       BindingJson("Move", "<Keyboard>/d", "right", false, true))));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Input binding path '<Keyboard>/nope' matches no control; it is left out"),
              1);
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "Input binding '<Keyboard>/space' is for action 'Jump', which map 'Test' does not have; it is "
            "left out"),
        1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  "Input binding '<Keyboard>/q' is part of a composite but follows none; it is left out"),
        1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Input composite '3DVector' is not known; it is left out with its parts"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Input composite part 'forward' is not known; binding '<Keyboard>/w' is left out"),
              1);
    EXPECT_EQ(map->bindings().size(), 8u);  // the text's rows stay readable

    map->Enable();
    // Presses the keys of the rows that were left out; none of them may reach the action.
    for (Key key : {Key::Space, Key::Q, Key::E, Key::W}) keyboard().SetKey(key, true);
    EXPECT_TRUE(EventsAre(Step(), {}));
    // The good part still works, though its composite lost a sibling.
    keyboard().SetKey(Key::D, true);
    EXPECT_TRUE(EventsAre(Step(), {{kStarted, {1, 0}}, {kPerformed, {1, 0}}}));
}

TEST_F(InputActionTest, InteractionsAreNotSupportedAndSaySo) {
    // The action itself is still created; only its interaction is ignored.
    ASSERT_NO_FATAL_FAILURE(Build(OneMapJson(ActionJson("Hold", "Button", "Button", "", "hold"),
                                             BindingJson("Hold", "<Keyboard>/space"))));
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "Input interactions 'hold' on action 'Hold' are not supported; the default behaviour applies"),
        1);
}

TEST(InputSystemInAWorldTest, TheWorldRunsTheSystemInItsInputStage) {
    testing::FreshServices fresh;  // its input system joined its world
    // Created after the services, so the recorder and the asset, whose map is still enabled at the
    // end, are destroyed before the world and its input system.
    auto asset = InputActionAsset::FromJson(StickAndKeysJson());
    ASSERT_TRUE(asset);
    InputActionMap* map = asset->FindActionMap("Test");
    ASSERT_TRUE(map);
    ActionRecorder recorder(*map->actions().front());
    map->Enable();
    InputDevices::Current().keyboard.SetKey(Key::S, true);
    // No direct system update is made here: the tick alone must carry the key from the current
    // devices to the action.
    fresh.world.Tick(1.0 / 60.0);
    EXPECT_TRUE(EventsAre(recorder.Take(), {{kStarted, {0, -1}}, {kPerformed, {0, -1}}}));
}

TEST_F(InputActionTest, ADestroyedCollectionLeavesTheSystemWorking) {
    ASSERT_NO_FATAL_FAILURE(Build(StickAndKeysJson()));
    auto other = InputActionAsset::FromJson(StickAndKeysJson());
    ASSERT_TRUE(other);
    other->Enable();
    map->Enable();
    // The other asset is destroyed while still enabled, with bindings on the same keys. The next
    // update must not touch its actions, and the surviving map must go on reporting.
    other.reset();
    keyboard().SetKey(Key::A, true);
    EXPECT_TRUE(EventsAre(Step(), {{kStarted, {-1, 0}}, {kPerformed, {-1, 0}}}));
}

}  // namespace
}  // namespace engine
