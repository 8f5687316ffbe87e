#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/Devices.h"
#include "engine/math/Vector2.h"
#include "game/core/DataControllerSO.h"

namespace kitefight {

// The typed steps of a headless script. Each is read and checked once, at load.
namespace script {

struct Run {
    double seconds = 0.0;  // real (unscaled) time
};
struct Until {
    enum class What { Scene, Log, Active };
    What what = What::Scene;
    std::string value;
    double timeout = 10.0;
};
// "click", "press" and "release": pointer down and/or up on a widget's centre.
struct Pointer {
    std::string path;
    bool down = true;
    bool up = true;
    // With "ifShown": true a widget that is not on screen is passed over instead of failing the step,
    // for what a game shows only sometimes (an invitation it rolls for).
    bool ifShown = false;
};
struct Drag {
    std::string path;
    engine::Vector2 to;  // reference pixels of the frame, from its top-left corner
    double seconds = 0.5;
};
struct Key {
    engine::Key key = engine::Key::None;
    bool down = true;
};
struct Stick {
    engine::Vector2 value;  // each axis -1 to 1
};
struct ExpectText {
    std::string path;
    std::string equals;
};
struct ExpectActive {
    std::string path;
    bool is = true;
};
struct ExpectState {
    const DataControllerSO::Field* field = nullptr;
    nlohmann::json equals;  // a value of the field's type
};
struct Dump {
    enum class What { State, Ui, Scene };
    What what = What::State;
};
struct Screenshot {
    std::string file;
};

}  // namespace script

using ScriptStep = std::variant<script::Run, script::Until, script::Pointer, script::Drag, script::Key,
                                script::Stick, script::ExpectText, script::ExpectActive, script::ExpectState,
                                script::Dump, script::Screenshot>;

// A headless script: a JSON array of steps, read from a small regular file. Anything it cannot run
// (not JSON, a step or key it does not know, a value of the wrong type or out of range) is refused
// here with a reason that names the step or the line and column, so a loaded script never fails
// for its form later.
struct Script {
    // Limits on what a script may ask for.
    static constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;  // any one time in a step: a day
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr int kMaxDepth = 64;  // nesting of arrays and objects

    std::vector<ScriptStep> steps;

    static bool Parse(std::string_view text, Script& out, std::string& error);
    static bool Load(const std::string& path, Script& out, std::string& error);
};

}  // namespace kitefight
