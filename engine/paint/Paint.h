#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// What a shape is filled with: one colour, or a gradient of colour stops along a line or out from
// a centre. Colours between stops are mixed in straight (not premultiplied) RGBA.
class Paint {
public:
    struct Stop {
        float t;
        Color color;
    };

    Paint(Color color = Color::White());  // implicit: a colour is a solid paint

    static Paint Linear(Vector2 from, Vector2 to, std::vector<Stop> stops);
    static Paint Linear(Vector2 from, Color fromColor, Vector2 to, Color toColor);
    static Paint Vertical(float top, Color topColor, float bottom, Color bottomColor);
    static Paint Horizontal(float left, Color leftColor, float right, Color rightColor);
    static Paint Radial(Vector2 centre, float radius, std::vector<Stop> stops);
    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer);

    Color At(Vector2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Kind _kind = Kind::Solid;
    Vector2 _origin;
    Vector2 _axis;  // Linear: direction scaled by 1 / length; Radial: (1 / radius, 0)
    std::vector<Stop> _stops;
    Color _solid;
};

}  // namespace engine
