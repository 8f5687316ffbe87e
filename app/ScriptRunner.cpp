#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/Pointer.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"

namespace kitefight {

using nlohmann::json;

// Keeps the log lines of the run so that "until log" can look for a text.
class ScriptRunner::LogTap final : public engine::LogSink {
public:
    LogTap() { engine::Log::AddSink(this); }
    ~LogTap() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

namespace {

const std::set<std::string> kStepKinds = {"run", "until", "click",  "press", "release",   "drag",
                                          "key", "stick", "expect", "dump",  "screenshot"};

bool CheckStep(const json& step, size_t number, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "step " + std::to_string(number) + ": " + why;
        return false;
    };
    if (!step.is_object() || step.empty()) return fail("a step is a JSON object such as {\"run\": 1}");
    std::string kind;
    for (const auto& [key, value] : step.items()) {
        if (kStepKinds.count(key)) {
            if (!kind.empty())
                return fail("a step does one thing, not both '" + kind + "' and '" + key + "'");
            kind = key;
        }
    }
    if (kind.empty()) return fail("unknown step " + step.dump());
    const json& v = step[kind];
    if (kind == "run" && !(v.is_number() && v.get<double>() >= 0))
        return fail("'run' takes seconds, 0 or more");
    if (kind == "until") {
        if (!v.is_object() || v.size() != 1)
            return fail("'until' takes one of {\"scene\"|\"log\"|\"active\": ...}");
        const std::string what = v.begin().key();
        if (what != "scene" && what != "log" && what != "active")
            return fail("'until' can't wait for '" + what + "'");
        if (!v.begin().value().is_string()) return fail("'until' needs a text");
        if (step.contains("timeout") && !(step["timeout"].is_number() && step["timeout"].get<double>() > 0))
            return fail("'timeout' takes seconds above 0");
    }
    if ((kind == "click" || kind == "press" || kind == "release" || kind == "drag" || kind == "screenshot") &&
        !v.is_string())
        return fail("'" + kind + "' takes a text");
    if (kind == "drag") {
        if (!step.contains("to") || !step["to"].is_array() || step["to"].size() != 2 ||
            !step["to"][0].is_number() || !step["to"][1].is_number())
            return fail("'drag' needs \"to\": [x, y]");
        if (step.contains("seconds") && !(step["seconds"].is_number() && step["seconds"].get<double>() >= 0))
            return fail("'seconds' takes a time, 0 or more");
    }
    if (kind == "key") {
        if (!v.is_string() || engine::KeyFromName(v.get<std::string>()) == engine::Key::None)
            return fail("unknown key " + v.dump());
        if (step.contains("down") && !step["down"].is_boolean()) return fail("'down' is true or false");
    }
    if (kind == "stick" && !(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()))
        return fail("'stick' takes [x, y]");
    if (kind == "expect") {
        if (!v.is_object()) return fail("'expect' takes an object");
        const bool text = v.contains("text") && v["text"].is_string() && v.contains("equals");
        const bool active =
            v.contains("active") && v["active"].is_string() && v.contains("is") && v["is"].is_boolean();
        const bool state = v.contains("state") && v["state"].is_string() && v.contains("equals");
        if (!text && !active && !state)
            return fail(
                "'expect' takes {\"text\", \"equals\"}, {\"active\", \"is\"} or {\"state\", \"equals\"}");
    }
    if (kind == "dump" && !(v == "state" || v == "ui" || v == "scene"))
        return fail("'dump' takes \"state\", \"ui\" or \"scene\"");
    return true;
}

json ColorJson(const engine::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

json ObjectJson(const engine::GameObject& object) {
    const engine::Vector3 p = object.transform().position();
    json node = {{"name", object.name},
                 {"active", object.activeInHierarchy()},
                 {"position", json::array({p.x, p.y, p.z})}};
    if (!object.children().empty()) {
        json children = json::array();
        for (const auto& child : object.children()) children.push_back(ObjectJson(*child));
        node["children"] = std::move(children);
    }
    return node;
}

// Every field of the player data by its name, for "dump state" and "expect state".
json PlayerDataJson(const DataControllerSO& data) {
    return {
        {"selectedKite", data.selectedKite ? json(SpriteName(data.selectedKite)) : json(nullptr)},
        {"selectedEnvironment",
         data.selectedEnvironment ? json(data.selectedEnvironment->name()) : json(nullptr)},
        {"selectedReelColor", ColorJson(data.selectedReelColor)},
        {"selectedLevel", data.selectedLevel},
        {"isRewardedAdLoaded", data.isRewardedAdLoaded},
        {"showTutorial", data.showTutorial},
        {"isDataLoaded", data.isDataLoaded},
        {"isMusicPlaying", data.isMusicPlaying},
        {"_unlockedKiteIds",
         data.SharedUnlockedKiteIds() ? *data.SharedUnlockedKiteIds() : DataControllerSO::IdList{}},
        {"_unlockedReelIds",
         data.SharedUnlockedReelIds() ? *data.SharedUnlockedReelIds() : DataControllerSO::IdList{}},
        {"_unlockedEnvironmentIds", data.SharedUnlockedEnvironmentIds() ? *data.SharedUnlockedEnvironmentIds()
                                                                        : DataControllerSO::IdList{}},
        {"_musicVolume", data.MusicVolume()},
        {"_sfxVolume", data.SfxVolume()},
        {"_hasPrivacyPolicyConsent", data.HasPrivacyPolicyConsent()},
        {"_unlockedLevels", data.UnlockedLevels()}};
}

}  // namespace

ScriptRunner::ScriptRunner() = default;
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::Load(const std::string& path, ScriptRunner& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "can't read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), out, error);
}

bool ScriptRunner::Parse(const std::string& text, ScriptRunner& out, std::string& error) {
    json script = json::parse(text, nullptr, false);
    if (script.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!script.is_array()) {
        error = "a script is a JSON array of steps";
        return false;
    }
    for (size_t i = 0; i < script.size(); ++i)
        if (!CheckStep(script[i], i + 1, error)) return false;
    out._steps.assign(script.begin(), script.end());
    return true;
}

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
    _stepStarted = false;
}

ScriptRunner::Status ScriptRunner::BeforeFrame(double frameSeconds) {
    while (_index < _steps.size()) {
        const Outcome outcome = Run(_steps[_index], frameSeconds);
        if (outcome == Outcome::Fail) return Status::Failed;
        if (outcome == Outcome::Wait) return Status::Continue;
        StepFinished();
    }
    return Status::Done;
}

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
        if (activeCount == 1) return active;
        why = "the name '" + path + "' is not unique; use its path, e.g. '" + named.front()->Path() + "'";
        return nullptr;
    }
    return named.front();
}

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

ScriptRunner::Outcome ScriptRunner::Pointer(const std::string& path, bool down, bool up) {
    std::string why;
    engine::Vector2 centre;
    if (!WidgetCentre(path, centre, why)) return Fail(why);
    auto& queue = engine::PointerQueue::Current();
    const int id = PointerIdFor(path);
    if (down) queue.Push({id, engine::PointerEvent::Type::Down, centre});
    if (up) {
        queue.Push({id, engine::PointerEvent::Type::Up, centre});
        _pressedPointers.erase(path);
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Until(const json& step, double frameSeconds) {
    const json& condition = step["until"];
    const std::string what = condition.begin().key();
    const std::string value = condition.begin().value().get<std::string>();
    const double timeout = step.value("timeout", 10.0);
    bool met = false;
    if (what == "scene") {
        engine::Scene* active = _world->scenes().GetActiveScene();
        met = active && active->name() == value;
    } else if (what == "log") {
        for (size_t i = _logMark; i < _log->lines.size() && !met; ++i)
            met = _log->lines[i].find(value) != std::string::npos;
    } else {
        std::string why;
        engine::GameObject* object = FindObject(*_world, value, why);
        met = object && object->activeInHierarchy();
    }
    if (met) {
        _logMark = _log->lines.size();
        return Outcome::Next;
    }
    if (_stepElapsed >= timeout)
        return Fail("timed out after " + fmt::format("{:g}", timeout) + " s waiting for " + what + " '" +
                    value + "'");
    _stepElapsed += frameSeconds;
    return Outcome::Wait;
}

ScriptRunner::Outcome ScriptRunner::Drag(const json& step, double frameSeconds) {
    const std::string path = step["drag"].get<std::string>();
    const float toX = step["to"][0].get<float>();
    const float toY = step["to"][1].get<float>();
    const double seconds = step.value("seconds", 0.5);
    auto& queue = engine::PointerQueue::Current();
    if (!_stepStarted) {
        std::string why;
        if (!WidgetCentre(path, _dragFrom, why)) return Fail(why);
        _dragPointer = _nextPointerId++;
        queue.Push({_dragPointer, engine::PointerEvent::Type::Down, _dragFrom});
        _stepStarted = true;
        return Outcome::Wait;
    }
    _stepElapsed += frameSeconds;
    const float t = seconds <= 0.0 ? 1.f : static_cast<float>(std::min(1.0, _stepElapsed / seconds));
    const engine::Vector2 at = engine::Vector2::Lerp(_dragFrom, {toX, toY}, t);
    queue.Push({_dragPointer, engine::PointerEvent::Type::Move, at});
    if (t < 1.f) return Outcome::Wait;
    queue.Push({_dragPointer, engine::PointerEvent::Type::Up, at});
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Expect(const json& step) {
    const json& e = step["expect"];
    if (e.contains("text")) {
        const std::string path = e["text"].get<std::string>();
        std::string why;
        engine::GameObject* object = FindObject(*_world, path, why);
        if (!object) return Fail(why);
        auto* label = object->GetComponent<engine::Text>();
        if (!label) label = object->GetComponentInChildren<engine::Text>(true);
        if (!label) return Fail("'" + path + "' has no text label");
        const json expected = e["equals"];
        const std::string wanted = expected.is_string() ? expected.get<std::string>() : expected.dump();
        if (label->text != wanted)
            return Fail("expected the text of '" + path + "' to be \"" + wanted + "\" but it is \"" +
                        label->text + "\"");
        return Outcome::Next;
    }
    if (e.contains("active")) {
        const std::string path = e["active"].get<std::string>();
        std::string why;
        engine::GameObject* object = FindObject(*_world, path, why);
        const bool wanted = e["is"].get<bool>();
        if (!object) {
            if (!wanted) return Outcome::Next;
            return Fail(why);
        }
        if (object->activeInHierarchy() != wanted)
            return Fail("expected '" + path + "' to be " + (wanted ? "active" : "inactive") + " but it is " +
                        (wanted ? "inactive" : "active"));
        return Outcome::Next;
    }
    const std::string field = e["state"].get<std::string>();
    DataControllerSO* data = FindPlayerData(*_world);
    if (!data) return Fail("there is no player data");
    const json state = PlayerDataJson(*data);
    if (!state.contains(field)) return Fail("the player data has no field '" + field + "'");
    const json& actual = state[field];
    const json& wanted = e["equals"];
    bool equal = actual == wanted;
    if (!equal && actual.is_number() && wanted.is_number())
        equal = std::fabs(actual.get<double>() - wanted.get<double>()) < 1e-5;
    if (!equal) return Fail("expected " + field + " to be " + wanted.dump() + " but it is " + actual.dump());
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Dump(const std::string& what) {
    json out;
    if (what == "state") {
        DataControllerSO* data = FindPlayerData(*_world);
        out["state"] = data ? PlayerDataJson(*data) : json(nullptr);
        out["timeScale"] = engine::Time::timeScale();
        engine::Scene* active = _world->scenes().GetActiveScene();
        out["activeScene"] = active ? json(active->name()) : json(nullptr);
    } else if (what == "ui") {
        std::vector<engine::ui::WidgetInfo> widgets;
        engine::ui::CollectWidgets(widgets);
        json list = json::array();
        for (const auto& w : widgets) {
            json item = {{"path", w.path},
                         {"kind", w.kind},
                         {"rect", json::array({w.rect.x, w.rect.y, w.rect.width, w.rect.height})},
                         {"interactable", w.interactable}};
            if (!w.text.empty() || w.kind == "Text") item["text"] = w.text;
            list.push_back(std::move(item));
        }
        out["ui"] = std::move(list);
    } else {
        json scenes = json::array();
        for (const auto& scene : _world->scenes().loadedScenes()) {
            json objects = json::array();
            for (const auto& root : scene->roots()) objects.push_back(ObjectJson(*root));
            scenes.push_back(
                {{"name", scene->name()}, {"live", scene->isLive()}, {"objects", std::move(objects)}});
        }
        out["scenes"] = std::move(scenes);
    }
    std::fprintf(stdout, "%s\n", out.dump().c_str());
    std::fflush(stdout);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Screenshot(const std::string& file) {
    engine::FrameBuilder builder;
    engine::DrawList frame;
    builder.Build(frame);
    if (!engine::sdl::SaveScreenshot(frame, file)) return Fail("can't save the screenshot '" + file + "'");
    engine::Log::Info("Screenshot saved to {}", file);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Run(const json& step, double frameSeconds) {
    if (step.contains("run")) {
        if (_stepElapsed + 1e-9 >= step["run"].get<double>()) return Outcome::Next;
        _stepElapsed += frameSeconds;
        return Outcome::Wait;
    }
    if (step.contains("until")) return Until(step, frameSeconds);
    if (step.contains("click")) return Pointer(step["click"].get<std::string>(), true, true);
    if (step.contains("press")) return Pointer(step["press"].get<std::string>(), true, false);
    if (step.contains("release")) return Pointer(step["release"].get<std::string>(), false, true);
    if (step.contains("drag")) return Drag(step, frameSeconds);
    if (step.contains("key")) {
        engine::InputDevices::Current().keyboard.SetKey(engine::KeyFromName(step["key"].get<std::string>()),
                                                        step.value("down", true));
        return Outcome::Next;
    }
    if (step.contains("stick")) {
        engine::InputDevices::Current().gamepad.SetLeftStick(
            {step["stick"][0].get<float>(), step["stick"][1].get<float>()});
        return Outcome::Next;
    }
    if (step.contains("expect")) return Expect(step);
    if (step.contains("dump")) return Dump(step["dump"].get<std::string>());
    return Screenshot(step["screenshot"].get<std::string>());
}

}  // namespace kitefight
