/*
 * Gives input tests a fixture, an event recorder, tolerant comparisons and builders for action-map
 * JSON. A test can write its map with the builders, change the devices and let an ActionRecorder
 * collect the callbacks for EventsAre to compare. The devices come from a static accessor and
 * outlast a single test, so the fixture resets them on both sides; otherwise a key left down would
 * leak into the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Devices.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"

namespace engine::testing {

// Devices at rest before and after each test, a live input system and a captured log.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { devices().Reset(); }
    void TearDown() override { devices().Reset(); }

    static InputDevices& devices() { return InputDevices::Current(); }
    static Keyboard& keyboard() { return devices().keyboard; }
    static Gamepad& gamepad() { return devices().gamepad; }

    // gtest builds a new fixture object for each test, so these members start afresh; they exist
    // before SetUp runs and until after TearDown.
    InputSystem system;
    CaptureSink log;
};

// Every notification of one action, in order.
struct ActionEvent {
    InputActionPhase phase;
    Vector2 value;
};

class ActionRecorder {
public:
    // Subscribes to the three notifications with this object as the receiver. The action must
    // outlive the recorder, because the destructor goes back through _action to remove the same
    // three.
    explicit ActionRecorder(InputAction& action) : _action(&action) {
        action.started.Add(this, &ActionRecorder::Record);
        action.performed.Add(this, &ActionRecorder::Record);
        action.canceled.Add(this, &ActionRecorder::Record);
    }
    ~ActionRecorder() {
        _action->started.Remove(this, &ActionRecorder::Record);
        _action->performed.Remove(this, &ActionRecorder::Record);
        _action->canceled.Remove(this, &ActionRecorder::Record);
    }
    // The subscriptions are tied to this address; a copy would not be subscribed itself, yet its
    // destructor would try to unsubscribe.
    ActionRecorder(const ActionRecorder&) = delete;
    ActionRecorder& operator=(const ActionRecorder&) = delete;

    // The events so far, then forgets them.
    std::vector<ActionEvent> Take() { return std::exchange(_events, {}); }

private:
    void Record(const InputActionCallbackContext& context) {
        // The value is read and stored during the callback, so later changes to the action do not
        // alter events already recorded.
        _events.push_back({context.phase(), context.ReadValueVector2()});
    }

    InputAction* _action;
    std::vector<ActionEvent> _events;
};

// Compares each component by absolute difference, so a NaN on either side is never near.
inline bool Near(Vector2 a, Vector2 b, float tolerance = 1e-4f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Success when the events are the expected ones (same phases, values within Near) in order.
inline ::testing::AssertionResult EventsAre(const std::vector<ActionEvent>& actual,
                                            const std::vector<ActionEvent>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " events, expected " << expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        if (actual[i].phase != expected[i].phase)
            return ::testing::AssertionFailure()
                   << "event " << i << " has phase " << static_cast<int>(actual[i].phase) << ", expected "
                   << static_cast<int>(expected[i].phase);
        if (!Near(actual[i].value, expected[i].value))
            return ::testing::AssertionFailure()
                   << "event " << i << " has value (" << actual[i].value.x << ", " << actual[i].value.y
                   << "), expected (" << expected[i].value.x << ", " << expected[i].value.y << ")";
    }
    return ::testing::AssertionSuccess();
}

// An action-map text with one map "Test" holding the given action and binding objects.
inline std::string OneMapJson(const std::string& actions, const std::string& bindings) {
    // Both arguments are pasted inside the brackets as they are: several objects need commas
    // between them, and an empty string gives an empty array.
    return R"({"name": "Tests", "maps": [{"name": "Test", "id": "map-id", "actions": [)" + actions +
           R"(], "bindings": [)" + bindings + R"(]}], "controlSchemes": []})";
}

// `extra` is appended to the object's keys (", \"initialStateCheck\": false").
inline std::string ActionJson(const std::string& name, const std::string& type,
                              const std::string& controlType, const std::string& extra = "",
                              const std::string& interactions = "") {
    // The id is made from the name, so "Jump" gets "id-Jump". Nothing is escaped, so a quote in an
    // argument would break the JSON.
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "id": "id-)" + name +
           R"(", "expectedControlType": ")" + controlType + R"(", "processors": "", "interactions": ")" +
           interactions + R"(")" + extra + "}";
}

inline std::string BindingJson(const std::string& action, const std::string& path,
                               const std::string& name = "", bool composite = false, bool part = false,
                               const std::string& processors = "") {
    // The two flags are written as bare true or false, since quoted ones would be JSON strings.
    return R"({"name": ")" + name + R"(", "path": ")" + path + R"(", "processors": ")" + processors +
           R"(", "interactions": "", "groups": "", "action": ")" + action + R"(", "isComposite": )" +
           (composite ? "true" : "false") + R"(, "isPartOfComposite": )" + (part ? "true" : "false") + "}";
}

}  // namespace engine::testing
