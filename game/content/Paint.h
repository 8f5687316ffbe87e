#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Texture;
}

namespace kitefight {

// A 2D shape described by its signed distance: negative inside, positive outside, in canvas pixels.
// Shapes are cheap to copy (they share their description) and combine into new shapes, which is how
// every picture of the game is built. `bounds` encloses the inside; painting looks no further.
class Shape {
public:
    using Distance = std::function<float(engine::Vector2)>;

    Shape() = default;
    // `steepness` bounds how fast the distance may change per pixel moved (1 for an exact distance);
    // estimates that run faster away from the edge give a larger value, so painting samples them
    // more closely.
    Shape(Distance distance, engine::Rect bounds, float steepness = 1.f);

    float DistanceAt(engine::Vector2 p) const { return _distance ? (*_distance)(p) : 1e9f; }
    const engine::Rect& bounds() const { return _bounds; }
    bool empty() const { return !_distance; }
    float steepness() const { return _steepness; }

    // Primitives. Angles are in degrees, measured from +x toward +y (clockwise on screen, since y points
    // down).
    static Shape Circle(engine::Vector2 centre, float radius);
    static Shape Ellipse(engine::Vector2 centre, engine::Vector2 radii);
    static Shape Box(const engine::Rect& rect, float cornerRadius = 0.f);
    // A thick segment with round caps: every point within halfWidth of the segment a-b.
    static Shape Capsule(engine::Vector2 a, engine::Vector2 b, float halfWidth);
    // A simple polygon (even-odd rule for self-crossing outlines), in either winding order.
    static Shape Polygon(std::span<const engine::Vector2> points);
    static Shape Polygon(std::initializer_list<engine::Vector2> points);
    // A band of the given width centred on a circle.
    static Shape Ring(engine::Vector2 centre, float radius, float width);
    // Part of a ring, from startDegrees sweeping by sweepDegrees (either sign), with round ends.
    static Shape Arc(engine::Vector2 centre, float radius, float width, float startDegrees,
                     float sweepDegrees);
    // A star with `points` tips; the first tip points toward rotationDegrees.
    static Shape Star(engine::Vector2 centre, float outerRadius, float innerRadius, int points,
                      float rotationDegrees = -90.f);
    // Everything on the side of the line through `point` that `outwardNormal` points away from.
    static Shape HalfPlane(engine::Vector2 point, engine::Vector2 outwardNormal);

    // Combinations: union, intersection, and this shape with `other` cut out.
    Shape operator|(const Shape& other) const;
    Shape operator&(const Shape& other) const;
    Shape operator-(const Shape& other) const;
    // Grown by `amount` pixels all round (negative: shrunk); growing rounds convex corners.
    Shape Offset(float amount) const;
    // A band of the given width centred on this shape's edge.
    Shape Outline(float width) const;
    Shape Translated(engine::Vector2 offset) const;
    Shape Rotated(float degrees, engine::Vector2 pivot) const;
    // Scaled about the pivot by a positive factor (any other factor gives the empty shape).
    Shape Scaled(float factor, engine::Vector2 pivot) const;

private:
    std::shared_ptr<const Distance> _distance;
    engine::Rect _bounds;
    float _steepness = 1.f;
};

// What a shape is filled with: one colour, or a gradient of colour stops along a line or out from
// a centre. Colours between stops are mixed in straight (not premultiplied) RGBA.
class Paint {
public:
    struct Stop {
        float t;
        engine::Color color;
    };

    Paint(engine::Color color = engine::Color::White());  // implicit: a colour is a solid paint

    static Paint Linear(engine::Vector2 from, engine::Vector2 to, std::vector<Stop> stops);
    static Paint Linear(engine::Vector2 from, engine::Color fromColor, engine::Vector2 to,
                        engine::Color toColor);
    static Paint Vertical(float top, engine::Color topColor, float bottom, engine::Color bottomColor);
    static Paint Horizontal(float left, engine::Color leftColor, float right, engine::Color rightColor);
    static Paint Radial(engine::Vector2 centre, float radius, std::vector<Stop> stops);
    static Paint Radial(engine::Vector2 centre, float radius, engine::Color inner, engine::Color outer);

    engine::Color At(engine::Vector2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Kind _kind = Kind::Solid;
    engine::Vector2 _origin;
    engine::Vector2 _axis;  // Linear: direction scaled by 1 / length; Radial: (1 / radius, 0)
    std::vector<Stop> _stops;
    engine::Color _solid;
};

// A painter's surface of width x height pixels, transparent when made. It keeps premultiplied
// floating-point colour, so layered translucent paint does not band, and is written out to a
// texture once the picture is done. Pixel (x, y) covers [x, x + 1) x [y, y + 1), y down.
// Every edge is anti-aliased from the shape's distance field.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    engine::Rect Area() const { return {0.f, 0.f, float(_width), float(_height)}; }

    // The pixel in straight alpha; outside the canvas: transparent.
    engine::Color Pixel(int x, int y) const;
    void Clear(engine::Color color = engine::Color::Clear());

    // Paints `color` over the pixel with the given coverage (0 to 1), "over" blending.
    void BlendPixel(int x, int y, engine::Color color, float coverage = 1.f);

    // Paints the shape over what is there. `softness` is the width in pixels of the edge ramp:
    // 1 is a crisp anti-aliased edge, larger values feather it (soft shadows, glows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.f);
    // Paints the shape with a colour computed for each pixel centre (noise, textures, anything a
    // Paint cannot describe).
    void FillWith(const Shape& shape, const std::function<engine::Color(engine::Vector2)>& colorAt,
                  float softness = 1.f);
    // Removes paint where the shape is (destination-out), with the same edge ramp.
    void Erase(const Shape& shape, float softness = 1.f);
    // Calls shade(x, y) for every pixel and paints the returned colour (with its alpha) over it;
    // the building block for noise-driven pictures such as clouds.
    void Shade(const std::function<engine::Color(int x, int y)>& shade);

    // Conveniences over Fill.
    void FillPolygon(std::span<const engine::Vector2> points, const Paint& paint);
    void FillCircle(engine::Vector2 centre, float radius, const Paint& paint);
    void FillEllipse(engine::Vector2 centre, engine::Vector2 radii, const Paint& paint);
    // A rounded rectangle; a border of borderWidth pixels inside its edge when borderWidth > 0.
    void FillRoundedRect(const engine::Rect& rect, float radius, const Paint& fill,
                         engine::Color border = engine::Color::Clear(), float borderWidth = 0.f);
    void DrawLine(engine::Vector2 a, engine::Vector2 b, float width, const Paint& paint);
    void FillVerticalGradient(const engine::Rect& rect, engine::Color top, engine::Color bottom);
    void FillHorizontalGradient(const engine::Rect& rect, engine::Color left, engine::Color right);
    void FillRadialGradient(engine::Vector2 centre, float radius, engine::Color inner, engine::Color outer);

    // Writes the picture into the texture, resizing it to the canvas. Fully transparent pixels take
    // the colour of their visible neighbours, so filtered edges do not darken when scaled.
    void WriteTo(engine::Texture& texture) const;

private:
    int _width;
    int _height;
    std::vector<engine::Color> _pixels;  // premultiplied

    template <typename Cover>
    void ForEachCovered(const Shape& shape, float softness, Cover&& cover);
};

}  // namespace kitefight
