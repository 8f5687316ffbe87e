#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace kitefight {

// Plays a JSON script of steps against the running game, between frames (the headless runner).
// A failed step prints "script: step N: why"; the caller exits with status 3.
class ScriptRunner {
public:
    enum class Status { Continue, Done, Failed };

    ScriptRunner();
    ~ScriptRunner();
    ScriptRunner(ScriptRunner&&) = delete;

    // Reads and checks the whole script before the game starts: not JSON, not an array, or a step
    // it does not know is refused with the reason.
    static bool Load(const std::string& path, ScriptRunner& out, std::string& error);
    static bool Parse(const std::string& text, ScriptRunner& out, std::string& error);

    void Attach(engine::World& world);
    void Detach();
    // Runs steps that take no time, then tells whether to tick a frame of `frameSeconds`.
    Status BeforeFrame(double frameSeconds);

    // Finds an object by "Root/Child" path in the loaded scenes, or by a bare unique name.
    static engine::GameObject* FindObject(engine::World& world, const std::string& path, std::string& why);

private:
    class LogTap;
    enum class Outcome { Next, Wait, Fail };

    Outcome Run(const nlohmann::json& step, double frameSeconds);
    Outcome Fail(const std::string& why);
    Outcome Until(const nlohmann::json& step, double frameSeconds);
    Outcome Drag(const nlohmann::json& step, double frameSeconds);
    Outcome Expect(const nlohmann::json& step);
    Outcome Dump(const std::string& what);
    Outcome Screenshot(const std::string& file);
    Outcome Pointer(const std::string& path, bool down, bool up);
    // The screen centre of an active widget, or why there is none.
    bool WidgetCentre(const std::string& path, engine::Vector2& centre, std::string& why) const;
    int PointerIdFor(const std::string& path);
    void StepFinished();

    std::vector<nlohmann::json> _steps;
    size_t _index = 0;
    double _stepElapsed = 0.0;  // real seconds spent in the current step
    bool _stepStarted = false;
    // Drag state.
    int _dragPointer = 0;
    engine::Vector2 _dragFrom;
    std::map<std::string, int> _pressedPointers;
    int _nextPointerId = 100;
    engine::World* _world = nullptr;
    std::unique_ptr<LogTap> _log;
    size_t _logMark = 0;  // log lines before this index belong to earlier steps
};

}  // namespace kitefight
