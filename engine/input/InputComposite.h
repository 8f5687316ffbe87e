#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/InputProcessor.h"
#include "engine/math/Vector2.h"

namespace engine {

// A binding made of parts, each part a control of its own:
//   "2DVector" with parts up, down, left, right -> a vector (x = right - left, y = up - down).
//     mode=0 (default, digital normalised): each part counts 1 when pressed (>= 0.5) and 0 when
//     not, and a non-zero result is scaled to length 1; mode=1 (digital): the same without the
//     scaling; mode=2 (analog): the parts' values as they are.
//   "1DAxis" with parts negative, positive -> a scalar in [minValue, maxValue] (defaults -1, 1);
//     whichSideWins (0 neither: both held gives 0, 1 positive, 2 negative) settles a tie.
// Several parts with the same name count as one: the most actuated wins.
class InputComposite {
public:
    enum class Kind : uint8_t { Vector2D, Axis1D };

    // From the binding's path, e.g. "2DVector(mode=2)". nullopt when the composite is not known;
    // a bad parameter is logged and keeps its default.
    static std::optional<InputComposite> FromPath(std::string_view path);

    Kind kind() const { return _kind; }

    // False (and nothing added) when the composite has no part of that name.
    bool AddPart(std::string_view partName, InputControl control, std::vector<InputProcessor> processors);

    // Sample or skip the presses of every part (see InputControl::Sample).
    void Sample(const InputDevices& devices);
    void SkipPresses(const InputDevices& devices);

    // Vector composites give a vector; axis composites give (value, 0).
    Vector2 Read(const InputDevices& devices) const;

private:
    struct Part {
        uint8_t role = 0;  // index into the composite's part names
        InputControl control;
        std::vector<InputProcessor> processors;
    };

    // The strongest actuation among the parts with this role.
    float ReadRole(const InputDevices& devices, uint8_t role) const;

    Kind _kind = Kind::Vector2D;
    int _mode = 0;
    float _minValue = -1.0f;
    float _maxValue = 1.0f;
    int _whichSideWins = 0;
    std::vector<Part> _parts;
};

}  // namespace engine
