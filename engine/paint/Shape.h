#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// A 2D shape described by its signed distance: negative inside, positive outside, in bitmap pixels.
// Shapes are cheap to copy (they share their description) and combine into new shapes, which is how
// every picture of the game is built. `bounds` encloses the inside; painting looks no further.
class Shape {
public:
    using Distance = std::function<float(Vector2)>;

    Shape() = default;
    // `steepness` bounds how fast the distance may change per pixel moved (1 for an exact distance);
    // estimates that run faster away from the edge give a larger value, so painting samples them
    // more closely.
    Shape(Distance distance, Rect bounds, float steepness = 1.f);

    float DistanceAt(Vector2 p) const { return _distance ? (*_distance)(p) : 1e9f; }
    const Rect& bounds() const { return _bounds; }
    bool empty() const { return !_distance; }
    float steepness() const { return _steepness; }

    // Primitives. Angles are in degrees, measured from +x toward +y (clockwise on screen, since y points
    // down).
    static Shape Circle(Vector2 centre, float radius);
    static Shape Ellipse(Vector2 centre, Vector2 radii);
    static Shape Box(const Rect& rect, float cornerRadius = 0.f);
    // A thick segment with round caps: every point within halfWidth of the segment a-b.
    static Shape Capsule(Vector2 a, Vector2 b, float halfWidth);
    // A simple polygon (even-odd rule for self-crossing outlines), in either winding order.
    static Shape Polygon(std::span<const Vector2> points);
    static Shape Polygon(std::initializer_list<Vector2> points);
    // A band of the given width centred on a circle.
    static Shape Ring(Vector2 centre, float radius, float width);
    // Part of a ring, from startDegrees sweeping by sweepDegrees (either sign), with round ends.
    static Shape Arc(Vector2 centre, float radius, float width, float startDegrees, float sweepDegrees);
    // A star with `points` tips; the first tip points toward rotationDegrees.
    static Shape Star(Vector2 centre, float outerRadius, float innerRadius, int points,
                      float rotationDegrees = -90.f);
    // Everything on the side of the line through `point` that `outwardNormal` points away from.
    static Shape HalfPlane(Vector2 point, Vector2 outwardNormal);

    // Combinations: union, intersection, and this shape with `other` cut out.
    Shape operator|(const Shape& other) const;
    Shape operator&(const Shape& other) const;
    Shape operator-(const Shape& other) const;
    // Grown by `amount` pixels all round (negative: shrunk); growing rounds convex corners.
    Shape Offset(float amount) const;
    // A band of the given width centred on this shape's edge.
    Shape Outline(float width) const;
    Shape Translated(Vector2 offset) const;
    Shape Rotated(float degrees, Vector2 pivot) const;

private:
    std::shared_ptr<const Distance> _distance;
    Rect _bounds;
    float _steepness = 1.f;
};

}  // namespace engine
