/*
 * Draws pictures in software from signed distance functions. A Shape wraps a distance function
 * with bounds and a steepness, and its operators wrap existing functions in new ones, so a
 * combined shape evaluates its parts again at each sample. Canvas::Fill() sends a shape through
 * ForEachCovered(), which turns distance into coverage for the pixels near or inside it;
 * Paint::At() gives the colour there and BlendPixel() lays it over the premultiplied buffer.
 * WriteTo() finally converts that buffer to straight-alpha bytes. Bounds and steepness must stay
 * large enough through each operation, because painting skips pixels on their word.
 */
#include "game/content/Paint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"

namespace kitefight {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

// Stands in for "no limit" in bounds; far beyond any picture, small enough to stay exact in float.
constexpr float kFar = 1.0e6f;
const Rect kEverywhere = Rect::MinMax(-kFar, -kFar, kFar, kFar);

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                        std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    // The far edge is never allowed before the near one, so rectangles that don't meet give zero
    // size instead of a negative one: x ranges 0 to 2 and 5 to 8 give 5 to 5.
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
    const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMax(x0, y0, x1, y1);
}

Rect Grown(const Rect& r, float amount) {
    return Rect::MinMax(r.xMin() - amount, r.yMin() - amount, r.xMax() + amount, r.yMax() + amount);
}

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 FromAngle(float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

Rect BoundsOf(std::span<const Vector2> points) {
    if (points.empty()) return {};
    Vector2 lo = points[0];
    Vector2 hi = points[0];
    for (Vector2 p : points) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

Color Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shape

Shape::Shape(Distance distance, Rect bounds, float steepness)
    : _distance(std::make_shared<const Distance>(std::move(distance))),
      _bounds(bounds),
      _steepness(std::max(steepness, 1.f)) {}

Shape Shape::Circle(Vector2 centre, float radius) {
    return Shape([=](Vector2 p) { return Vector2::Distance(p, centre) - radius; },
                 Rect::MinMax(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius));
}

Shape Shape::Ellipse(Vector2 centre, Vector2 radii) {
    // The floor keeps a flat ellipse from dividing by zero, here and in the steepness ratio below.
    const float rx = std::max(radii.x, 1e-3f);
    const float ry = std::max(radii.y, 1e-3f);
    // Distance estimate from the implicit function and its gradient: exact on the edge, which is
    // all that anti-aliasing needs.
    return Shape(
        [=](Vector2 p) {
            const Vector2 q = p - centre;
            // k0 is 1 on the edge and k1 is the gradient term that turns it into pixels. With
            // radii 4 and 2 and q = (6, 0), k0 is 1.5 and k1 is 0.375, giving 1.5 * 0.5 / 0.375 =
            // 2, the true distance.
            const float k0 = std::sqrt((q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry));
            const float k1 = std::sqrt((q.x * q.x) / (rx * rx * rx * rx) + (q.y * q.y) / (ry * ry * ry * ry));
            // At the centre both terms are zero and the quotient is undefined; the nearest edge is
            // one smaller radius away.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.f) / k1;
        },
        Rect::MinMax(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry),
        std::max(rx, ry) / std::min(rx, ry));
}

Shape Shape::Box(const Rect& rect, float cornerRadius) {
    const Vector2 centre = rect.Center();
    const Vector2 half{std::fabs(rect.width) * 0.5f, std::fabs(rect.height) * 0.5f};
    // A radius above half the shorter side would turn the straight part inside out, so it stops
    // there, where the short sides become half circles.
    const float r = engine::Mathf::Clamp(cornerRadius, 0.f, std::min(half.x, half.y));
    return Shape(
        [=](Vector2 p) {
            // Symmetry folds the point into one quadrant, measured from the centre of that
            // corner's arc. With half size 10 x 5, r = 2 and a point 12 right of the centre, qx is
            // 4 and qy is -3, so the result is 4 + 0 - 2 = 2. At the centre itself, qx is -8 and
            // qy is -3, which gives 0 - 3 - 2 = -5.
            const float qx = std::fabs(p.x - centre.x) - half.x + r;
            const float qy = std::fabs(p.y - centre.y) - half.y + r;
            const float outside = Vector2{std::max(qx, 0.f), std::max(qy, 0.f)}.Magnitude();
            return outside + std::min(std::max(qx, qy), 0.f) - r;
        },
        Rect::MinMax(rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax()));
}

Shape Shape::Capsule(Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    return Shape(
        [=](Vector2 p) {
            const Vector2 ap = p - a;
            // t is the nearest position on the segment, 0 at a and 1 at b; the clamp is what makes
            // the caps round. When a and b coincide there is no direction to project on, and t = 0
            // leaves a circle.
            const float t = lengthSq > 0.f ? engine::Mathf::Clamp01(Vector2::Dot(ap, ab) / lengthSq) : 0.f;
            return (ap - ab * t).Magnitude() - halfWidth;
        },
        Grown(Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)),
              halfWidth));
}

Shape Shape::Polygon(std::span<const Vector2> points) {
    if (points.size() < 3) return {};
    std::vector<Vector2> v(points.begin(), points.end());
    // The bounds must be taken before the vector is moved into the lambda.
    const Rect bounds = BoundsOf(v);
    return Shape(
        [v = std::move(v)](Vector2 p) {
            // Squared distances are compared throughout, so one square root at the end is enough.
            float best = (p - v[0]).SqrMagnitude();
            bool inside = false;
            // j trails i and starts at the last vertex, so the closing edge is included without
            // repeating the first point.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                const Vector2 e = v[j] - v[i];
                const Vector2 w = p - v[i];
                // The lower limit on the divisor covers repeated points, whose edge has zero
                // length: t becomes 0 and the distance is that to the vertex.
                const float t =
                    engine::Mathf::Clamp01(Vector2::Dot(w, e) / std::max(e.SqrMagnitude(), 1e-12f));
                best = std::min(best, (w - e * t).SqrMagnitude());
                // Even-odd crossing test on a ray toward +x.
                const bool up = p.y >= v[i].y;
                // Pairing >= with < gives an edge its smaller-y end but not its larger one. A ray
                // that passes exactly through a vertex joining a rising and a falling run is then
                // not miscounted, and horizontal edges never count as crossings.
                const bool down = p.y < v[j].y;
                const bool left = e.x * w.y > e.y * w.x;
                if ((up && down && left) || (!up && !down && !left)) inside = !inside;
            }
            const float d = std::sqrt(best);
            return inside ? -d : d;
        },
        bounds);
}

Shape Shape::Polygon(std::initializer_list<Vector2> points) {
    return Polygon(std::span<const Vector2>(points.begin(), points.size()));
}

Shape Shape::Ring(Vector2 centre, float radius, float width) {
    const float half = width * 0.5f;
    return Shape(
        [=](Vector2 p) { return std::fabs(Vector2::Distance(p, centre) - radius) - half; },
        Grown(Rect::MinMax(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius),
              half));
}

Shape Shape::Arc(Vector2 centre, float radius, float width, float startDegrees, float sweepDegrees) {
    const float half = width * 0.5f;
    const float span = std::min(std::fabs(sweepDegrees), 360.f);
    const float direction = sweepDegrees < 0.f ? -1.f : 1.f;
    // The end points serve as centres of the round caps. The bounds below are those of the full
    // ring, which also holds both caps whatever the sweep.
    const Vector2 endA = centre + FromAngle(startDegrees) * radius;
    const Vector2 endB = centre + FromAngle(startDegrees + sweepDegrees) * radius;
    return Shape(
        [=](Vector2 p) {
            const Vector2 q = p - centre;
            const float angle = std::atan2(q.y, q.x) * engine::Mathf::Rad2Deg;
            // Degrees travelled from the start in the sweep's own direction, wrapped to 0 up to
            // 360. For a start of 350 and a sweep of 40, a point at 10 degrees gives -340, wrapped
            // to 20, which is within the span; a negative sweep flips the sign first.
            const float along = engine::Mathf::Repeat((angle - startDegrees) * direction, 360.f);
            if (along <= span) return std::fabs(q.Magnitude() - radius) - half;
            return std::min(Vector2::Distance(p, endA), Vector2::Distance(p, endB)) - half;
        },
        Grown(Rect::MinMax(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius),
              half));
}

Shape Shape::Star(Vector2 centre, float outerRadius, float innerRadius, int points, float rotationDegrees) {
    points = std::max(points, 2);
    std::vector<Vector2> v;
    v.reserve(size_t(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        // Even vertices are tips and odd ones are notches, spaced 180 / points degrees apart: five
        // points make ten vertices 36 degrees apart.
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        v.push_back(centre + FromAngle(rotationDegrees + 180.f * float(i) / float(points)) * r);
    }
    return Polygon(v);
}

Shape Shape::HalfPlane(Vector2 point, Vector2 outwardNormal) {
    const Vector2 n = outwardNormal.Normalized();
    return Shape([=](Vector2 p) { return Vector2::Dot(p - point, n); }, kEverywhere);
}

Shape Shape::operator|(const Shape& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    auto a = _distance;
    auto b = other._distance;
    // A point is inside the union when it is inside either part, hence the smaller distance. The
    // larger steepness is kept because either part may supply the result.
    return Shape([a, b](Vector2 p) { return std::min((*a)(p), (*b)(p)); }, Union(_bounds, other._bounds),
                 std::max(_steepness, other._steepness));
}

Shape Shape::operator&(const Shape& other) const {
    // Unlike in a union, one empty operand leaves nothing.
    if (empty() || other.empty()) return {};
    auto a = _distance;
    auto b = other._distance;
    return Shape([a, b](Vector2 p) { return std::max((*a)(p), (*b)(p)); },
                 Intersection(_bounds, other._bounds), std::max(_steepness, other._steepness));
}

Shape Shape::operator-(const Shape& other) const {
    if (empty() || other.empty()) return *this;
    auto a = _distance;
    auto b = other._distance;
    // Negating the second distance swaps its inside and outside, so this is an intersection with
    // its complement. Cutting never adds area, so this shape's bounds still hold.
    return Shape([a, b](Vector2 p) { return std::max((*a)(p), -(*b)(p)); }, _bounds,
                 std::max(_steepness, other._steepness));
}

Shape Shape::Offset(float amount) const {
    if (empty()) return {};
    auto a = _distance;
    // Shrinking keeps the old bounds, which are larger than needed but still enclose the shape.
    return Shape([a, amount](Vector2 p) { return (*a)(p)-amount; }, Grown(_bounds, std::max(amount, 0.f)),
                 _steepness);
}

Shape Shape::Outline(float width) const {
    if (empty()) return {};
    auto a = _distance;
    const float half = width * 0.5f;
    // The absolute value makes both sides of the edge positive. For width 4, distance 0 becomes
    // -2, while -2 and 2 both become 0, the borders of the band.
    return Shape([a, half](Vector2 p) { return std::fabs((*a)(p)) - half; }, Grown(_bounds, half),
                 _steepness);
}

Shape Shape::Translated(Vector2 offset) const {
    if (empty()) return {};
    auto a = _distance;
    return Shape([a, offset](Vector2 p) { return (*a)(p - offset); },
                 Rect{_bounds.x + offset.x, _bounds.y + offset.y, _bounds.width, _bounds.height}, _steepness);
}

Shape Shape::Rotated(float degrees, Vector2 pivot) const {
    if (empty()) return {};
    auto a = _distance;
    const float radians = degrees * engine::Mathf::Deg2Rad;
    // The new bounds are the upright box around the four turned corners, so they can grow: a 10 x
    // 10 box turned by 45 degrees needs about 14.1 x 14.1.
    const Vector2 corners[4] = {
        _bounds.Min(), {_bounds.xMax(), _bounds.yMin()}, _bounds.Max(), {_bounds.xMin(), _bounds.yMax()}};
    Vector2 rotated[4];
    for (int i = 0; i < 4; ++i) rotated[i] = pivot + Rotate(corners[i] - pivot, radians);
    // The sample point is turned back into the original shape's frame, hence the negative angle.
    return Shape([a, pivot, radians](Vector2 p) { return (*a)(pivot + Rotate(p - pivot, -radians)); },
                 BoundsOf(rotated), _steepness);
}

Shape Shape::Scaled(float factor, Vector2 pivot) const {
    if (empty() || factor <= 0.f) return {};
    auto a = _distance;
    const Vector2 lo = pivot + (_bounds.Min() - pivot) * factor;
    const Vector2 hi = pivot + (_bounds.Max() - pivot) * factor;
    // Dividing maps the point back to the original size, and multiplying restores the distance to
    // canvas pixels, so steepness is unchanged. A circle of radius 10 doubled about its centre,
    // sampled 30 away, gives (15 - 10) * 2 = 10.
    return Shape([a, pivot, factor](Vector2 p) { return (*a)(pivot + (p - pivot) / factor) * factor; },
                 Rect::MinMax(lo.x, lo.y, hi.x, hi.y), _steepness);
}

// ---------------------------------------------------------------------------------------------
// Paint

Paint::Paint(Color color) : _solid(color) {}

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<Stop> stops) {
    Paint paint;
    paint._kind = Kind::Linear;
    paint._origin = from;
    const Vector2 d = to - from;
    const float lengthSq = d.SqrMagnitude();
    // Dividing by the squared length makes a plain dot product yield t: from (0, 0) to (10, 0) the
    // axis is (0.1, 0), so x = 5 gives 0.5. Coincident ends give a zero axis, so t is 0
    // everywhere.
    paint._axis = lengthSq > 0.f ? d / lengthSq : Vector2::Zero();
    // At() relies on sorted stops. Stability keeps stops with equal t in the caller's order, so
    // two colours at 0.5 form a hard step from the first to the second.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
    paint._stops = std::move(stops);
    // At() reads the first and last stop unchecked, so the list must never be empty.
    if (paint._stops.empty()) paint._stops.push_back({0.f, Color::White()});
    return paint;
}

Paint Paint::Linear(Vector2 from, Color fromColor, Vector2 to, Color toColor) {
    return Linear(from, to, {{0.f, fromColor}, {1.f, toColor}});
}

Paint Paint::Vertical(float top, Color topColor, float bottom, Color bottomColor) {
    return Linear({0.f, top}, topColor, {0.f, bottom}, bottomColor);
}

Paint Paint::Horizontal(float left, Color leftColor, float right, Color rightColor) {
    return Linear({left, 0.f}, leftColor, {right, 0.f}, rightColor);
}

Paint Paint::Radial(Vector2 centre, float radius, std::vector<Stop> stops) {
    // Linear() is borrowed to sort the stops, supply the default one and set the origin; the zero
    // axis it makes is replaced below.
    Paint paint = Linear(centre, centre, std::move(stops));
    paint._kind = Kind::Radial;
    paint._axis = {radius > 0.f ? 1.f / radius : 0.f, 0.f};
    return paint;
}

Paint Paint::Radial(Vector2 centre, float radius, Color inner, Color outer) {
    return Radial(centre, radius, {{0.f, inner}, {1.f, outer}});
}

Color Paint::At(Vector2 p) const {
    if (_kind == Kind::Solid) return _solid;
    const float t =
        _kind == Kind::Linear ? Vector2::Dot(p - _origin, _axis) : (p - _origin).Magnitude() * _axis.x;
    // Outside the range of the stops the end colours continue unchanged.
    if (t <= _stops.front().t) return _stops.front().color;
    if (t >= _stops.back().t) return _stops.back().color;
    for (size_t i = 1; i < _stops.size(); ++i) {
        if (t <= _stops[i].t) {
            const Stop& a = _stops[i - 1];
            const Stop& b = _stops[i];
            const float span = b.t - a.t;
            return Color::LerpUnclamped(a.color, b.color, span > 0.f ? (t - a.t) / span : 1.f);
        }
    }
    return _stops.back().color;
}

// ---------------------------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(size_t(_width) * size_t(_height), Color::Clear()) {}

Color Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const Color& c = _pixels[size_t(y) * size_t(_width) + size_t(x)];
    if (c.a <= 0.f) return Color::Clear();
    // Dividing by alpha undoes the premultiplication; zero alpha has already returned above.
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// Overwrites the pixels instead of blending, so a translucent colour also replaces what was there.
void Canvas::Clear(Color color) { std::fill(_pixels.begin(), _pixels.end(), Premultiplied(color)); }

void Canvas::BlendPixel(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = engine::Mathf::Clamp01(color.a) * engine::Mathf::Clamp01(coverage);
    if (a <= 0.f) return;
    Color& d = _pixels[size_t(y) * size_t(_width) + size_t(x)];
    // The new paint hides a share a of what lies below. White at half alpha over opaque black
    // leaves 0.5 in each colour channel and 0.5 + 1 * 0.5 = 1 in alpha.
    const float keep = 1.f - a;
    d.r = engine::Mathf::Clamp01(color.r) * a + d.r * keep;
    d.g = engine::Mathf::Clamp01(color.g) * a + d.g * keep;
    d.b = engine::Mathf::Clamp01(color.b) * a + d.b * keep;
    d.a = a + d.a * keep;
}

// Calls cover(x, y, centre, coverage) once for each canvas pixel with coverage above zero.
// Coordinates are already clipped, which lets Erase() index the buffer directly.
template <typename Cover>
void Canvas::ForEachCovered(const Shape& shape, float softness, Cover&& cover) {
    if (shape.empty() || _width == 0 || _height == 0) return;
    softness = std::max(softness, 1e-3f);
    // The ramp reaches softness / 2 beyond the edge, so the bounds grow by that and one spare
    // pixel before they are clipped.
    const Rect area = Intersection(Grown(shape.bounds(), softness * 0.5f + 1.f), Area());
    const int x0 = std::max(0, int(std::floor(area.xMin())));
    const int y0 = std::max(0, int(std::floor(area.yMin())));
    const int x1 = std::min(_width, int(std::ceil(area.xMax())));
    const int y1 = std::min(_height, int(std::ceil(area.yMax())));

    // Work in blocks: distances change by at most one pixel per pixel moved, so one sample at a
    // block's centre tells whether the whole block is inside, outside or on the edge. Only edge
    // blocks are sampled pixel by pixel. The reach carries a margin for distance estimates that
    // are not exact away from the edge (combinations), and grows with the shape's steepness.
    constexpr int kBlock = 8;
    // Half a block's diagonal is about 5.66 pixels, and the 1.25 margin makes it 7.07. With
    // softness 1 the reach is about 7.57, and a steepness of 2 doubles it.
    const float reach = (float(kBlock) * 0.5f * 1.4142136f * 1.25f + softness * 0.5f) * shape.steepness();
    for (int by = y0; by < y1; by += kBlock) {
        const int byEnd = std::min(by + kBlock, y1);
        for (int bx = x0; bx < x1; bx += kBlock) {
            const int bxEnd = std::min(bx + kBlock, x1);
            // Blocks cut short at the area's end use the centre of what remains.
            const float centreDistance =
                shape.DistanceAt({float(bx + bxEnd) * 0.5f, float(by + byEnd) * 0.5f});
            if (centreDistance >= reach) continue;
            const bool inside = centreDistance <= -reach;
            for (int y = by; y < byEnd; ++y) {
                for (int x = bx; x < bxEnd; ++x) {
                    const Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
                    // The ramp is centred on the edge: distance 0 gives 0.5, and coverage reaches
                    // 1 at -softness / 2 and 0 at +softness / 2. With softness 4, a distance of 1
                    // gives 0.25.
                    const float coverage =
                        inside ? 1.f : engine::Mathf::Clamp01(0.5f - shape.DistanceAt(p) / softness);
                    if (coverage > 0.f) cover(x, y, p, coverage);
                }
            }
        }
    }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    ForEachCovered(shape, softness,
                   [&](int x, int y, Vector2 p, float coverage) { BlendPixel(x, y, paint.At(p), coverage); });
}

void Canvas::FillWith(const Shape& shape, const std::function<Color(Vector2)>& colorAt, float softness) {
    ForEachCovered(shape, softness,
                   [&](int x, int y, Vector2 p, float coverage) { BlendPixel(x, y, colorAt(p), coverage); });
}

void Canvas::Erase(const Shape& shape, float softness) {
    ForEachCovered(shape, softness, [&](int x, int y, Vector2, float coverage) {
        // Scaling colour and alpha together keeps the premultiplied pixel consistent, so what
        // remains fades without changing its straight colour.
        _pixels[size_t(y) * size_t(_width) + size_t(x)] *= 1.f - coverage;
    });
}

void Canvas::Shade(const std::function<Color(int x, int y)>& shade) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) BlendPixel(x, y, shade(x, y));
}

void Canvas::FillPolygon(std::span<const Vector2> points, const Paint& paint) {
    Fill(Shape::Polygon(points), paint);
}

void Canvas::FillCircle(Vector2 centre, float radius, const Paint& paint) {
    Fill(Shape::Circle(centre, radius), paint);
}

void Canvas::FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint) {
    Fill(Shape::Ellipse(centre, radii), paint);
}

void Canvas::FillRoundedRect(const Rect& rect, float radius, const Paint& fill, Color border,
                             float borderWidth) {
    const Shape outer = Shape::Box(rect, radius);
    // Without a visible border the fill must take the whole shape, as the path below stops it half
    // a border short of the edge.
    if (borderWidth <= 0.f || border.a <= 0.f) {
        Fill(outer, fill);
        return;
    }
    // The fill runs under half the border so that no background shows through the seam.
    Fill(outer.Offset(-borderWidth * 0.5f), fill);
    // The border is the outer shape minus its own shrunken copy. For a width of 4 it covers depths
    // 0 to 4, while the fill above starts at depth 2.
    Fill(outer - outer.Offset(-borderWidth), border);
}

void Canvas::DrawLine(Vector2 a, Vector2 b, float width, const Paint& paint) {
    Fill(Shape::Capsule(a, b, width * 0.5f), paint);
}

void Canvas::FillVerticalGradient(const Rect& rect, Color top, Color bottom) {
    Fill(Shape::Box(rect), Paint::Vertical(rect.yMin(), top, rect.yMax(), bottom));
}

void Canvas::FillHorizontalGradient(const Rect& rect, Color left, Color right) {
    Fill(Shape::Box(rect), Paint::Horizontal(rect.xMin(), left, rect.xMax(), right));
}

void Canvas::FillRadialGradient(Vector2 centre, float radius, Color inner, Color outer) {
    // Using one radius for both makes the outer colour arrive exactly at the rim.
    Fill(Shape::Circle(centre, radius), Paint::Radial(centre, radius, inner, outer));
}

void Canvas::WriteTo(engine::Texture& texture) const {
    if (texture.width() != _width || texture.height() != _height) texture.Resize(_width, _height);
    std::vector<uint32_t>& out = texture.MutablePixels();
    assert(out.size() == _pixels.size() && "texture holds width x height pixels");
    auto pack = [](Color c, std::uint8_t alpha) {
        return uint32_t(Color::ToByte(c.r)) | (uint32_t(Color::ToByte(c.g)) << 8) |
               (uint32_t(Color::ToByte(c.b)) << 16) | (uint32_t(alpha) << 24);
    };
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Color c = Pixel(x, y);
            // Visibility is judged on the byte, so a pixel whose faint alpha converts to 0 also
            // takes the branch below.
            const std::uint8_t alpha = Color::ToByte(c.a);
            if (alpha > 0) {
                out[size_t(y) * size_t(_width) + size_t(x)] = pack(c, alpha);
                continue;
            }
            // Invisible: borrow the neighbours' colour, weighted by how visible each is.
            Color sum = Color::Clear();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                    // Premultiplied values are summed, which does the weighting: opaque red and
                    // blue at alpha 0.25 add up to (1, 0, 0.25, 1.25), and dividing by 1.25 gives
                    // (0.8, 0, 0.2). The pixel itself is part of the sum.
                    sum += _pixels[size_t(ny) * size_t(_width) + size_t(nx)];
                }
            }
            const Color bleed =
                sum.a > 0.f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 0.f} : Color::Clear();
            // Only the colour is borrowed; alpha stays 0, so the picture looks the same unscaled.
            out[size_t(y) * size_t(_width) + size_t(x)] = pack(bleed, 0);
        }
    }
}

}  // namespace kitefight
