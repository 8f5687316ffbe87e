#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/Script.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace kitefight {

// Plays a loaded script against the running game, between frames (the headless runner).
// A failed step prints "script: step N: why"; the caller exits with status 3.
class ScriptRunner {
public:
    enum class Status { Continue, Done, Failed };

    explicit ScriptRunner(Script script);
    ~ScriptRunner();
    ScriptRunner(ScriptRunner&&) = delete;

    void Attach(engine::World& world);
    void Detach();
    // Runs steps that take no time, then tells whether to tick a frame of `frameSeconds`.
    Status BeforeFrame(double frameSeconds);

    // Every step has run.
    bool finished() const { return _index >= _script.steps.size(); }
    // The number of the step under way or next (1-based), and how many there are.
    size_t stepNumber() const { return _index + 1; }
    size_t stepCount() const { return _script.steps.size(); }

    // Finds an object by "Root/Child" path in the loaded scenes, or by a bare unique name.
    static engine::GameObject* FindObject(engine::World& world, const std::string& path, std::string& why);

private:
    class LogTap;
    enum class Outcome { Next, Wait, Fail };

    Outcome Fail(const std::string& why);
    Outcome Do(const script::Run& step, double frameSeconds);
    Outcome Do(const script::Until& step, double frameSeconds);
    Outcome Do(const script::Pointer& step, double frameSeconds);
    Outcome Do(const script::Drag& step, double frameSeconds);
    Outcome Do(const script::Key& step, double frameSeconds);
    Outcome Do(const script::Stick& step, double frameSeconds);
    Outcome Do(const script::ExpectText& step, double frameSeconds);
    Outcome Do(const script::ExpectActive& step, double frameSeconds);
    Outcome Do(const script::ExpectState& step, double frameSeconds);
    Outcome Do(const script::Dump& step, double frameSeconds);
    Outcome Do(const script::Screenshot& step, double frameSeconds);
    // The screen centre of an active widget, or why there is none.
    bool WidgetCentre(const std::string& path, engine::Vector2& centre, std::string& why) const;
    int PointerIdFor(const std::string& path);
    void StepFinished();

    Script _script;
    size_t _index = 0;
    double _stepElapsed = 0.0;  // real seconds spent in the current step
    int64_t _stepFrames = 0;    // frames the current step has waited
    bool _stepStarted = false;
    // Drag state.
    int _dragPointer = 0;
    engine::Vector2 _dragFrom;
    std::map<std::string, int> _pressedPointers;
    int _nextPointerId = 100;
    engine::World* _world = nullptr;
    std::unique_ptr<LogTap> _log;
};

}  // namespace kitefight
