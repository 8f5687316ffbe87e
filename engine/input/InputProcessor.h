#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// A value processor on a binding, a composite part or an action. Values travel as vectors;
// scalar processors work on x. Known processors (names match ignoring case):
//   NormalizeVector2                         unit vector in the same direction; zero stays zero
//   InvertVector2(invertX=true,invertY=true) negates the chosen axes
//   ScaleVector2(x=1,y=1)                    multiplies each axis
//   StickDeadzone(min=0.125,max=0.925)       length below min -> zero; [min, max] -> [0, 1]
//   Invert                                   negates x
//   Scale(factor=1)                          multiplies x
//   Clamp(min=0,max=0)                       clamps x
//   AxisDeadzone(min=0.125,max=0.925)        |x| below min -> zero; [min, max] -> [0, 1], sign kept
class InputProcessor {
public:
    // Parses a comma-separated processor list; "" is none. Unknown processors and bad parameters
    // are logged as warnings and skipped (a bad parameter keeps its default), so a typo in an
    // action map degrades one value, not the whole map.
    static std::vector<InputProcessor> ParseList(std::string_view text);

    Vector2 Apply(Vector2 value) const;

    static Vector2 ApplyAll(const std::vector<InputProcessor>& processors, Vector2 value) {
        for (const InputProcessor& processor : processors) value = processor.Apply(value);
        return value;
    }

private:
    enum class Kind : uint8_t {
        NormalizeVector2,
        InvertVector2,
        ScaleVector2,
        StickDeadzone,
        Invert,
        Scale,
        Clamp,
        AxisDeadzone
    };

    Kind _kind = Kind::NormalizeVector2;
    float _a = 0.0f;
    float _b = 0.0f;
};

}  // namespace engine
