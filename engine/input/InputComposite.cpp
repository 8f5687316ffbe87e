/*
 * Combines several device controls into one input value, such as four keys acting as a stick.
 * FromPath settles the kind and its options, and AddPart then files controls under numbered roles.
 * For a frame's value, Sample goes first so that short taps are seen, then Read gets one number
 * per role through ReadRole and merges them by kind.
 */
#include "engine/input/InputComposite.h"

#include <cmath>

#include "engine/input/InputSyntax.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Used by vector modes 0 and 1. The axis kind does not use it and counts anything above zero as
// held.
constexpr float kPressPoint = 0.5f;

// The order must match VectorRole and AxisRole below: AddPart stores a name's position here as the
// role, and Read asks for it by enum value.
constexpr std::string_view kVectorParts[] = {"up", "down", "left", "right"};
constexpr std::string_view kAxisParts[] = {"negative", "positive"};
enum VectorRole : uint8_t { kUp, kDown, kLeft, kRight };
enum AxisRole : uint8_t { kNegative, kPositive };

}  // namespace

std::optional<InputComposite> InputComposite::FromPath(std::string_view path) {
    std::optional<InputNamedParameters> parsed = InputNamedParameters::Parse(path);
    if (!parsed) return std::nullopt;
    InputComposite composite;
    if (InputNameEquals(parsed->name, "2DVector") || InputNameEquals(parsed->name, "Dpad")) {
        composite._kind = Kind::Vector2D;
    } else if (InputNameEquals(parsed->name, "1DAxis") || InputNameEquals(parsed->name, "Axis")) {
        composite._kind = Kind::Axis1D;
    } else {
        return std::nullopt;
    }
    // A repeated parameter overwrites the earlier one, so "mode=1,mode=2" ends with 2. An option
    // of the other kind, as in "1DAxis(mode=2)", ends in the warning.
    for (const InputNamedParameters::Parameter& parameter : parsed->parameters) {
        std::optional<float> value = ParseInputFloat(parameter.value);
        bool known = true;
        // Comparing before the cast refuses 1.5 instead of cutting it down to 1.
        if (value && composite._kind == Kind::Vector2D && InputNameEquals(parameter.name, "mode") &&
            (*value == 0.0f || *value == 1.0f || *value == 2.0f)) {
            composite._mode = static_cast<int>(*value);
        } else if (value && composite._kind == Kind::Axis1D && InputNameEquals(parameter.name, "minValue")) {
            composite._minValue = *value;
        } else if (value && composite._kind == Kind::Axis1D && InputNameEquals(parameter.name, "maxValue")) {
            composite._maxValue = *value;
        } else if (value && composite._kind == Kind::Axis1D &&
                   InputNameEquals(parameter.name, "whichSideWins") &&
                   (*value == 0.0f || *value == 1.0f || *value == 2.0f)) {
            composite._whichSideWins = static_cast<int>(*value);
        } else {
            known = false;
        }
        if (!known)
            Log::Warning("Input composite '{}' has a bad parameter '{}={}'; it keeps its default",
                         parsed->name, parameter.name, parameter.value);
    }
    return composite;
}

bool InputComposite::AddPart(std::string_view partName, InputControl control,
                             std::vector<InputProcessor> processors) {
    const std::string_view* names = _kind == Kind::Vector2D ? kVectorParts : kAxisParts;
    size_t count = _kind == Kind::Vector2D ? std::size(kVectorParts) : std::size(kAxisParts);
    for (size_t role = 0; role < count; ++role) {
        if (InputNameEquals(names[role], partName)) {
            _parts.push_back({static_cast<uint8_t>(role), control, std::move(processors)});
            return true;
        }
    }
    return false;
}

void InputComposite::Sample(const InputDevices& devices) {
    for (Part& part : _parts) part.control.Sample(devices);
}

void InputComposite::SkipPresses(const InputDevices& devices) {
    for (Part& part : _parts) part.control.SkipPresses(devices);
}

// Processors run before the comparison, so a scale on one part can change which part wins. Size is
// compared without sign but the sign is kept: 0.5 and -0.8 give -0.8. On a tie the earlier part
// stays, and a role without parts reads 0.
float InputComposite::ReadRole(const InputDevices& devices, uint8_t role) const {
    float strongest = 0.0f;
    for (const Part& part : _parts) {
        if (part.role != role) continue;
        Vector2 value = InputProcessor::ApplyAll(part.processors, {part.control.ReadFloat(devices), 0.0f});
        if (std::fabs(value.x) > std::fabs(strongest)) strongest = value.x;
    }
    return strongest;
}

Vector2 InputComposite::Read(const InputDevices& devices) const {
    if (_kind == Kind::Axis1D) {
        float negative = ReadRole(devices, kNegative);
        float positive = ReadRole(devices, kPositive);
        // A part whose processors turn its value negative counts as not held.
        bool negativeHeld = negative > 0.0f;
        bool positiveHeld = positive > 0.0f;
        if (negativeHeld && positiveHeld) {
            if (_whichSideWins == 1) return {positive * _maxValue, 0.0f};
            if (_whichSideWins == 2) return {negative * _minValue, 0.0f};
            // The midpoint of the limits: -1 and 1 give 0, while 0 and 10 give 5.
            return {(_minValue + _maxValue) * 0.5f, 0.0f};
        }
        // The limit scales the actuation, so a half-pulled trigger with maxValue 10 gives 5.
        if (positiveHeld) return {positive * _maxValue, 0.0f};
        if (negativeHeld) return {negative * _minValue, 0.0f};
        return Vector2::Zero();
    }

    float up = ReadRole(devices, kUp);
    float down = ReadRole(devices, kDown);
    float left = ReadRole(devices, kLeft);
    float right = ReadRole(devices, kRight);
    // The length is not limited here: right and up both at 1 give (1, 1).
    if (_mode == 2) return {right - left, up - down};
    auto pressed = [](float value) { return value >= kPressPoint ? 1.0f : 0.0f; };
    // Opposite parts cancel out. Right and up held give (1, 1), which mode 0 turns into about
    // (0.71, 0.71).
    Vector2 value{pressed(right) - pressed(left), pressed(up) - pressed(down)};
    return _mode == 0 ? value.Normalized() : value;
}

}  // namespace engine
