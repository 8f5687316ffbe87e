/*
 * Plays a script's steps one after another against a live world. BeforeFrame hands the step at
 * _index to the Do overload for its type: Next goes straight on to the following step in the same
 * call, Wait returns so the caller can tick a frame, and Fail prints the reason and ends the play.
 * Attach must come first, because steps reach the game through _world and the log wait reads _log.
 * The _step fields belong to the step under way and are cleared by StepFinished, while
 * _pressedPointers and _nextPointerId carry over.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "app/CommandLine.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/Pointer.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"

namespace kitefight {

using nlohmann::json;

// Keeps the log lines since the last condition an "until" met, so that "until log" can look for a text.
class ScriptRunner::LogTap final : public engine::LogSink {
public:
    LogTap() { engine::Log::AddSink(this); }
    ~LogTap() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

namespace {

// However its times add up, a step ends within a day of frames.
int64_t MaxStepFrames(double frameSeconds) {
    // With frames of 0.5 s this gives 86400 / 0.5 + 2 = 172802. The floor of kMinDt keeps a zero
    // frame time from being the divisor, and the spare frames leave room for rounding and for a
    // drag's press frame, which waits without adding time.
    return static_cast<int64_t>(
               std::ceil(Script::kMaxSeconds / std::max(frameSeconds, CommandLine::kMinDt))) +
           2;
}

// Recurses through the children, hidden ones included. A child under a hidden parent shows
// "active" as false, and a leaf has no "children" key.
json ObjectJson(const engine::GameObject& object) {
    const engine::Vector3 p = object.transform().position();
    json node = {{"name", object.name},
                 {"active", object.activeInHierarchy()},
                 {"layer", object.layer},
                 {"position", json::array({p.x, p.y, p.z})}};
    if (!object.children().empty()) {
        json children = json::array();
        for (const auto& child : object.children()) children.push_back(ObjectJson(*child));
        node["children"] = std::move(children);
    }
    return node;
}

// Every field of the player data by its name, for "dump state".
json PlayerDataJson(const DataControllerSO& data) {
    json state = json::object();
    for (const DataControllerSO::Field& field : DataControllerSO::Fields())
        state[field.name] = field.get(data);
    return state;
}

// Numbers stored as floats compare within a float's precision; everything else exactly.
bool SameValue(DataControllerSO::FieldType type, const json& actual, const json& wanted) {
    // A float widens inexactly: 0.1f reads back as about 0.1000000015, which is 1.5e-9 away from a
    // script's 0.1 and well inside the tolerance. If either side is not a number there is no
    // match.
    const auto near = [](const json& a, const json& b) {
        return a.is_number() && b.is_number() && std::fabs(a.get<double>() - b.get<double>()) < 1e-5;
    };
    if (type == DataControllerSO::FieldType::Number) return near(actual, wanted);
    if (type == DataControllerSO::FieldType::Color) {
        if (actual.size() != wanted.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!near(actual[i], wanted[i])) return false;
        return true;
    }
    return actual == wanted;
}

void Print(const json& line) {
    std::fprintf(stdout, "%s\n", line.dump().c_str());
    std::fflush(stdout);
}

}  // namespace

ScriptRunner::ScriptRunner(Script script) : _script(std::move(script)) {}
// Defined here, where LogTap is complete, because the header only declares it and the unique_ptr
// has to delete it.
ScriptRunner::~ScriptRunner() = default;

// The world is borrowed and must stay alive until Detach. Lines logged before this call are not
// kept, so an "until log" can't find them.
void ScriptRunner::Attach(engine::World& world) {
    _world = &world;
    _log = std::make_unique<LogTap>();
}

void ScriptRunner::Detach() {
    _log.reset();
    _world = nullptr;
}

ScriptRunner::Outcome ScriptRunner::Fail(const std::string& why) {
    std::fprintf(stdout, "script: step %zu: %s\n", _index + 1, why.c_str());
    std::fflush(stdout);
    return Outcome::Fail;
}

void ScriptRunner::StepFinished() {
    ++_index;
    _stepElapsed = 0.0;
    _stepFrames = 0;
    _stepStarted = false;
}

// Runs steps until one has to wait. After Failed the index still points at the failed step, so
// another call would run that step again; after Done, further calls just return Done.
ScriptRunner::Status ScriptRunner::BeforeFrame(double frameSeconds) {
    while (_index < _script.steps.size()) {
        // Overload resolution picks the Do, so a new alternative in ScriptStep won't compile until
        // it has an overload.
        const Outcome outcome =
            std::visit([&](const auto& step) { return Do(step, frameSeconds); }, _script.steps[_index]);
        if (outcome == Outcome::Fail) return Status::Failed;
        if (outcome == Outcome::Wait) {
            // This limit ends a step whose time does not advance, such as a run with a frame time
            // of zero. The count includes the wait just refused, hence the minus one: with a limit
            // of 172802 the 172803rd wait fails and the message says 172802.
            if (++_stepFrames > MaxStepFrames(frameSeconds)) {
                Fail("still running after " + std::to_string(_stepFrames - 1) + " frames, more than a day");
                return Status::Failed;
            }
            return Status::Continue;
        }
        StepFinished();
    }
    return Status::Done;
}

// A '/' makes it a path, and the first loaded scene that has it wins; without one it is a bare
// name. `why` is written only on failure.
engine::GameObject* ScriptRunner::FindObject(engine::World& world, const std::string& path,
                                             std::string& why) {
    const auto& scenes = world.scenes().loadedScenes();
    if (path.find('/') != std::string::npos) {
        for (const auto& scene : scenes)
            if (engine::GameObject* found = scene->Find(path)) return found;
        why = "no object at '" + path + "'";
        return nullptr;
    }
    std::vector<engine::GameObject*> named;
    for (const auto& scene : scenes) scene->FindAllNamed(path, named);
    if (named.empty()) {
        why = "no object named '" + path + "'";
        return nullptr;
    }
    if (named.size() > 1) {
        // Prefer the one active object when the others are hidden.
        engine::GameObject* active = nullptr;
        int activeCount = 0;
        for (auto* object : named)
            if (object->activeInHierarchy()) active = object, ++activeCount;
        // With three objects of one name and one of them active, that one is returned. With none
        // or two active the name is refused, because any choice would hang on the search order.
        if (activeCount == 1) return active;
        why = "the name '" + path + "' is not unique; use its path, e.g. '" + named.front()->Path() + "'";
        return nullptr;
    }
    return named.front();
}

// A pressed path keeps its id until its release erases it: pressing A gives 100, pressing B gives
// 101, and releasing A uses 100 again. The key is the text as written, so press and release must
// spell the path alike. Drags draw on the same counter.
int ScriptRunner::PointerIdFor(const std::string& path) {
    auto it = _pressedPointers.find(path);
    if (it != _pressedPointers.end()) return it->second;
    const int id = _nextPointerId++;
    _pressedPointers[path] = id;
    return id;
}

bool ScriptRunner::WidgetCentre(const std::string& path, engine::Vector2& centre, std::string& why) const {
    engine::GameObject* object = FindObject(*_world, path, why);
    if (!object) return false;
    if (!object->activeInHierarchy()) {
        why = "'" + path + "' is not active";
        return false;
    }
    if (!object->GetComponent<engine::RectTransform>()) {
        why = "'" + path + "' is not a widget";
        return false;
    }
    centre = engine::ui::ScreenRectOf(*object).Center();
    return true;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::Run& step, double frameSeconds) {
    // Time is tested before it is added, so 0 seconds takes no frame and 1.0 s at 0.5 s a frame
    // takes two. The 1e-9 absorbs rounding: ten frames of 0.1 sum to slightly less than 1 and
    // would otherwise cost an eleventh.
    if (_stepElapsed + 1e-9 >= step.seconds) return Outcome::Next;
    _stepElapsed += frameSeconds;
    return Outcome::Wait;
}

// The condition is looked at before the timeout, so it can still be met on the last check, and a
// timeout of 0 gives it one try.
ScriptRunner::Outcome ScriptRunner::Do(const script::Until& step, double frameSeconds) {
    bool met = false;
    const char* what = "scene";
    switch (step.what) {
        case script::Until::What::Scene: {
            engine::Scene* active = _world->scenes().GetActiveScene();
            met = active && active->name() == step.value;
            break;
        }
        case script::Until::What::Log:
            what = "log";
            for (size_t i = 0; i < _log->lines.size() && !met; ++i)
                met = _log->lines[i].find(step.value) != std::string::npos;
            break;
        // An object that isn't there yet is no failure here: the reason is dropped and the wait
        // goes on.
        case script::Until::What::Active: {
            what = "active";
            std::string why;
            engine::GameObject* object = FindObject(*_world, step.value, why);
            met = object && object->activeInHierarchy();
            break;
        }
    }
    // Each kind of wait clears the lines when met, so after an "until scene" a later "until log"
    // can't match text logged before it.
    if (met) {
        // Lines up to here belong to this and earlier steps.
        _log->lines.clear();
        return Outcome::Next;
    }
    if (_stepElapsed >= step.timeout)
        return Fail(
            fmt::format("timed out after {:g} s waiting for {} '{}'", step.timeout, what, step.value));
    _stepElapsed += frameSeconds;
    return Outcome::Wait;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::Pointer& step, double) {
    std::string why;
    if (step.ifShown) {
        const engine::GameObject* object = FindObject(*_world, step.path, why);
        if (object == nullptr || !object->activeInHierarchy()) return Outcome::Next;
    }
    engine::Vector2 centre;
    if (!WidgetCentre(step.path, centre, why)) return Fail(why);
    auto& queue = engine::PointerQueue::Current();
    const int id = PointerIdFor(step.path);
    if (step.down) queue.Push({id, engine::PointerEvent::Type::Down, centre});
    if (step.up) {
        queue.Push({id, engine::PointerEvent::Type::Up, centre});
        _pressedPointers.erase(step.path);
    }
    // No frame is ticked here, so an expect directly after a click checks the game before it has
    // run with these events. Put a run or until step between them.
    return Outcome::Next;
}

// The first call presses and waits, the later ones move. For 0.5 s at 0.25 s a frame that is the
// press, then a move to the halfway point, then a move to the end with the release at the same
// spot.
ScriptRunner::Outcome ScriptRunner::Do(const script::Drag& step, double frameSeconds) {
    auto& queue = engine::PointerQueue::Current();
    if (!_stepStarted) {
        std::string why;
        // The start is kept in _dragFrom because the widget may follow the pointer, and reading
        // its centre again would bend the path.
        if (!WidgetCentre(step.path, _dragFrom, why)) return Fail(why);
        _dragPointer = _nextPointerId++;
        queue.Push({_dragPointer, engine::PointerEvent::Type::Down, _dragFrom});
        _stepStarted = true;
        return Outcome::Wait;
    }
    _stepElapsed += frameSeconds;
    const float t =
        step.seconds <= 0.0 ? 1.f : static_cast<float>(std::min(1.0, _stepElapsed / step.seconds));
    const engine::Vector2 at = engine::Vector2::Lerp(_dragFrom, step.to, t);
    queue.Push({_dragPointer, engine::PointerEvent::Type::Move, at});
    if (t < 1.f) return Outcome::Wait;
    queue.Push({_dragPointer, engine::PointerEvent::Type::Up, at});
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::Key& step, double) {
    engine::InputDevices::Current().keyboard.SetKey(step.key, step.down);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::Stick& step, double) {
    engine::InputDevices::Current().gamepad.SetLeftStick(step.value);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::ExpectText& step, double) {
    std::string why;
    engine::GameObject* object = FindObject(*_world, step.path, why);
    if (!object) return Fail(why);
    auto* label = object->GetComponent<engine::Text>();
    // Lets a script name the object that holds a label instead of the label itself.
    if (!label) label = object->GetComponentInChildren<engine::Text>(true);
    if (!label) return Fail("'" + step.path + "' has no text label");
    if (label->text != step.equals)
        return Fail("expected the text of '" + step.path + "' to be \"" + step.equals + "\" but it is \"" +
                    label->text + "\"");
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::ExpectActive& step, double) {
    std::string why;
    engine::GameObject* object = FindObject(*_world, step.path, why);
    if (!object) {
        // An object that is not there is not active either.
        if (!step.is) return Outcome::Next;
        return Fail(why);
    }
    if (object->activeInHierarchy() != step.is)
        return Fail("expected '" + step.path + "' to be " + (step.is ? "active" : "inactive") +
                    " but it is " + (step.is ? "inactive" : "active"));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::ExpectState& step, double) {
    DataControllerSO* data = FindPlayerData(*_world);
    if (!data) return Fail("there is no player data");
    // The step's field starts out null, so the loader must have set it before the step gets here.
    const json actual = step.field->get(*data);
    if (!SameValue(step.field->type, actual, step.equals))
        return Fail(fmt::format("expected {} to be {} but it is {}", step.field->name, step.equals.dump(),
                                actual.dump()));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::Dump& step, double) {
    json out;
    switch (step.what) {
        case script::Dump::What::State: {
            DataControllerSO* data = FindPlayerData(*_world);
            out["state"] = data ? PlayerDataJson(*data) : json(nullptr);
            out["timeScale"] = engine::Time::timeScale();
            engine::Scene* active = _world->scenes().GetActiveScene();
            out["activeScene"] = active ? json(active->name()) : json(nullptr);
            break;
        }
        case script::Dump::What::Ui: {
            std::vector<engine::ui::WidgetInfo> widgets;
            engine::ui::CollectWidgets(widgets);
            json list = json::array();
            for (const auto& w : widgets) {
                json item = {{"path", w.path},
                             {"kind", w.kind},
                             {"rect", json::array({w.rect.x, w.rect.y, w.rect.width, w.rect.height})},
                             {"interactable", w.interactable}};
                // An empty label still gets its "text" key, while other widgets without text leave
                // it out.
                if (!w.text.empty() || w.kind == "Text") item["text"] = w.text;
                list.push_back(std::move(item));
            }
            out["ui"] = std::move(list);
            break;
        }
        case script::Dump::What::Scene: {
            json scenes = json::array();
            for (const auto& scene : _world->scenes().loadedScenes()) {
                json objects = json::array();
                for (const auto& root : scene->roots()) objects.push_back(ObjectJson(*root));
                scenes.push_back(
                    {{"name", scene->name()}, {"live", scene->isLive()}, {"objects", std::move(objects)}});
            }
            out["scenes"] = std::move(scenes);
            break;
        }
    }
    Print(out);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Do(const script::Screenshot& step, double) {
    engine::FrameBuilder builder;
    engine::DrawList frame;
    // A draw list is built on the spot, so the picture does not depend on a presented frame.
    builder.Build(frame);
    std::string why;
    if (!engine::sdl::SaveScreenshot(frame, step.file, why))
        return Fail("can't save the screenshot '" + step.file + "': " + why);
    engine::Log::Info("Screenshot saved to {}", step.file);
    return Outcome::Next;
}

}  // namespace kitefight
