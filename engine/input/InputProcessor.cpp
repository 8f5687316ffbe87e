/*
 * Parses processor lists into small value objects and applies them to input values. ParseList
 * looks up each entry in a table that holds its kind, parameter names and defaults, and stores the
 * outcome as a kind plus two floats. What _a and _b mean depends on the kind, so a table row and
 * its case in Apply must agree on their order.
 */
#include "engine/input/InputProcessor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/InputSyntax.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Maps [min, max] to [0, 1]; below min is zero, above max is one.
float Deadzone(float magnitude, float min, float max) {
    // The jump to zero leaves no step at the edge, because the formula below also starts from 0 at
    // min.
    if (magnitude < min) return 0.0f;
    // Avoids dividing by zero or by a negative range; the dead zone then becomes a plain switch at
    // min.
    if (max <= min) return 1.0f;
    // With 0.125 and 0.925, a magnitude of 0.525 gives 0.4 / 0.8 = 0.5.
    return std::min((magnitude - min) / (max - min), 1.0f);
}

}  // namespace

std::vector<InputProcessor> InputProcessor::ParseList(std::string_view text) {
    struct Definition {
        std::string_view name;
        Kind kind;
        std::string_view first;  // parameter names; "" when unused
        std::string_view second;
        float firstDefault;
        float secondDefault;
        bool boolean;  // parameters are true/false
    };
    // A new kind needs a row here and a case in Apply. The table is static, so the pointer taken
    // into it below stays valid.
    static constexpr Definition kDefinitions[] = {
        {"NormalizeVector2", Kind::NormalizeVector2, "", "", 0.0f, 0.0f, false},
        {"InvertVector2", Kind::InvertVector2, "invertX", "invertY", 1.0f, 1.0f, true},
        {"ScaleVector2", Kind::ScaleVector2, "x", "y", 1.0f, 1.0f, false},
        {"StickDeadzone", Kind::StickDeadzone, "min", "max", 0.125f, 0.925f, false},
        {"Invert", Kind::Invert, "", "", 0.0f, 0.0f, false},
        {"Scale", Kind::Scale, "factor", "", 1.0f, 0.0f, false},
        {"Clamp", Kind::Clamp, "min", "max", 0.0f, 0.0f, false},
        {"AxisDeadzone", Kind::AxisDeadzone, "min", "max", 0.125f, 0.925f, false},
    };

    std::vector<InputProcessor> processors;
    // List order is the order of application. For 0.8, "Scale(factor=2),Clamp(max=1)" gives 1,
    // while the reverse order gives 1.6.
    for (std::string_view item : InputNamedParameters::SplitList(text)) {
        std::optional<InputNamedParameters> parsed = InputNamedParameters::Parse(item);
        if (!parsed) {
            Log::Warning("Input processor '{}' is malformed; it is ignored", item);
            continue;
        }
        const Definition* definition = nullptr;
        for (const Definition& candidate : kDefinitions)
            if (InputNameEquals(candidate.name, parsed->name)) definition = &candidate;
        if (!definition) {
            Log::Warning("Input processor '{}' is not known; it is ignored", parsed->name);
            continue;
        }
        InputProcessor processor;
        processor._kind = definition->kind;
        processor._a = definition->firstDefault;
        processor._b = definition->secondDefault;
        for (const InputNamedParameters::Parameter& parameter : parsed->parameters) {
            // Stays null when this kind has no parameter of that name, which leads to the warning
            // below.
            float* target = nullptr;
            if (!definition->first.empty() && InputNameEquals(parameter.name, definition->first))
                target = &processor._a;
            if (!definition->second.empty() && InputNameEquals(parameter.name, definition->second))
                target = &processor._b;
            std::optional<float> value;
            if (definition->boolean) {
                // Flags are stored as 1 or 0 to share the float fields; Apply tests them against
                // zero.
                if (std::optional<bool> flag = ParseInputBool(parameter.value)) value = *flag ? 1.0f : 0.0f;
            } else {
                value = ParseInputFloat(parameter.value);
            }
            // Only this parameter is dropped: the processor is still added, with its other values
            // intact.
            if (!target || !value) {
                Log::Warning("Input processor '{}' has a bad parameter '{}={}'; it keeps its default",
                             definition->name, parameter.name, parameter.value);
                continue;
            }
            *target = *value;
        }
        processors.push_back(processor);
    }
    return processors;
}

Vector2 InputProcessor::Apply(Vector2 value) const {
    switch (_kind) {
        case Kind::NormalizeVector2:
            return value.Normalized();
        case Kind::InvertVector2:
            return {_a != 0.0f ? -value.x : value.x, _b != 0.0f ? -value.y : value.y};
        case Kind::ScaleVector2:
            return {value.x * _a, value.y * _b};
        case Kind::StickDeadzone: {
            float magnitude = value.Magnitude();
            // A stick at rest has no direction, and the division below would be by zero.
            if (magnitude <= 0.0f) return Vector2::Zero();
            // Unit direction times the remapped length. With the defaults, (0.3, 0.4) has length
            // 0.5, which maps to 0.46875, giving about (0.28, 0.38).
            return value / magnitude * Deadzone(magnitude, _a, _b);
        }
        case Kind::Invert:
            return {-value.x, value.y};
        case Kind::Scale:
            return {value.x * _a, value.y};
        case Kind::Clamp:
            // std::clamp needs its low bound not above its high one. Raising the upper bound to _a
            // ensures that, so "Clamp(min=2)", whose max defaults to 0, gives 2 for any number.
            return {std::clamp(value.x, _a, std::max(_a, _b)), value.y};
        case Kind::AxisDeadzone:
            // The dead zone works on the size alone, then the sign returns: -0.525 becomes -0.5
            // with the defaults.
            return {std::copysign(Deadzone(std::fabs(value.x), _a, _b), value.x), value.y};
    }
    return value;
}

}  // namespace engine
