/*
 * Builds shapes as closures that return a signed distance, each paired with a box around the
 * inside and a steepness. The primitives compute distance from their own geometry. The operators
 * capture the shared closures of their operands and wrap them, so one DistanceAt call on a
 * combined shape runs down the whole tree of closures. Operands are tested for emptiness before
 * wrapping, because the new closure dereferences the captured pointers without checking. Nothing
 * is changed after construction, which is what lets copies share a closure.
 */
#include "engine/paint/Shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Stands in for "no limit" in bounds; far beyond any picture, small enough to stay exact in float.
constexpr float kFar = 1.0e6f;
const Rect kEverywhere = Rect::MinMax(-kFar, -kFar, kFar, kFar);

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 FromAngle(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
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

}  // namespace

// Steepness is held at 1 or more, since even an exact distance changes by one per pixel moved.
Shape::Shape(Distance distance, Rect bounds, float steepness)
    : _distance(std::make_shared<const Distance>(std::move(distance))),
      _bounds(bounds),
      _steepness(std::max(steepness, 1.f)) {}

Shape Shape::Circle(Vector2 centre, float radius) {
    return Shape([=](Vector2 p) { return Vector2::Distance(p, centre) - radius; },
                 Rect::MinMax(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius));
}

// Radii are floored at a thousandth of a pixel so the divisions below stay finite. The steepness
// is the ratio of the radii: 10 by 5 gives 2.
Shape Shape::Ellipse(Vector2 centre, Vector2 radii) {
    const float rx = std::max(radii.x, 1e-3f);
    const float ry = std::max(radii.y, 1e-3f);
    // Distance estimate from the implicit function and its gradient: exact on the edge, which is
    // all that anti-aliasing needs.
    return Shape(
        [=](Vector2 p) {
            const Vector2 q = p - centre;
            const float k0 = std::sqrt((q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry));
            const float k1 = std::sqrt((q.x * q.x) / (rx * rx * rx * rx) + (q.y * q.y) / (ry * ry * ry * ry));
            // At the centre the gradient vanishes and the quotient would be 0/0, so the depth to
            // the nearest edge is returned. Elsewhere, with radii 10 and 5, the point (20, 0) from
            // the centre gives k0 = 2, k1 = 0.2 and a distance of 10.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.f) / k1;
        },
        Rect::MinMax(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry),
        std::max(rx, ry) / std::min(rx, ry));
}

Shape Shape::Box(const Rect& rect, float cornerRadius) {
    const Vector2 centre = rect.Center();
    const Vector2 half{std::fabs(rect.width) * 0.5f, std::fabs(rect.height) * 0.5f};
    const float r = Mathf::Clamp(cornerRadius, 0.f, std::min(half.x, half.y));
    return Shape(
        [=](Vector2 p) {
            // Measured from the centre of the nearest corner's arc, using symmetry to fold four
            // corners into one. With half size 10 by 5 and radius 2, a point 11 right and 7 down
            // gives (3, 4), length 5, distance 3.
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
            // Clamping t to the segment's ends is what makes the caps round. When a and b
            // coincide, t stays 0 and the capsule is a circle.
            const float t = lengthSq > 0.f ? Mathf::Clamp01(Vector2::Dot(ap, ab) / lengthSq) : 0.f;
            return (ap - ab * t).Magnitude() - halfWidth;
        },
        Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))
            .Grown(halfWidth));
}

// Keeps the smallest squared distance to any edge and takes one root at the end; the crossing
// count supplies only the sign. The closure owns a copy of the points, so the caller's span need
// not outlive the call.
Shape Shape::Polygon(std::span<const Vector2> points) {
    if (points.size() < 3) return {};
    std::vector<Vector2> v(points.begin(), points.end());
    const Rect bounds = BoundsOf(v);
    return Shape(
        [v = std::move(v)](Vector2 p) {
            float best = (p - v[0]).SqrMagnitude();
            bool inside = false;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                const Vector2 e = v[j] - v[i];
                const Vector2 w = p - v[i];
                // The floor keeps a repeated point from dividing by zero; that edge then counts as
                // a single point.
                const float t = Mathf::Clamp01(Vector2::Dot(w, e) / std::max(e.SqrMagnitude(), 1e-12f));
                best = std::min(best, (w - e * t).SqrMagnitude());
                // Even-odd crossing test on a ray toward +x.
                const bool up = p.y >= v[i].y;
                // One end is compared with >= and the other with <, so a ray through a shared
                // vertex isn't counted twice, and a horizontal edge never toggles.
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
        Rect::MinMax(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius).Grown(half));
}

Shape Shape::Arc(Vector2 centre, float radius, float width, float startDegrees, float sweepDegrees) {
    const float half = width * 0.5f;
    const float span = std::min(std::fabs(sweepDegrees), 360.f);
    const float direction = sweepDegrees < 0.f ? -1.f : 1.f;
    const Vector2 endA = centre + FromAngle(startDegrees) * radius;
    const Vector2 endB = centre + FromAngle(startDegrees + sweepDegrees) * radius;
    return Shape(
        [=](Vector2 p) {
            const Vector2 q = p - centre;
            const float angle = std::atan2(q.y, q.x) * Mathf::Rad2Deg;
            // Turns from the start, in the sweep's direction, wrapped to one revolution. Starting
            // at 350 with a sweep of 30, a point at 10 degrees gives -340, wrapped to 20, which is
            // within the span.
            const float along = Mathf::Repeat((angle - startDegrees) * direction, 360.f);
            if (along <= span) return std::fabs(q.Magnitude() - radius) - half;
            // Beyond the sweep the nearest part is one of the end points, and the distance to them
            // forms the round ends.
            return std::min(Vector2::Distance(p, endA), Vector2::Distance(p, endB)) - half;
        },
        Rect::MinMax(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius).Grown(half));
}

Shape Shape::Star(Vector2 centre, float outerRadius, float innerRadius, int points, float rotationDegrees) {
    // Two tips give four vertices, enough for Polygon, which returns an empty shape below three.
    points = std::max(points, 2);
    std::vector<Vector2> v;
    v.reserve(size_t(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        // Tips and notches alternate at half the tip spacing: five tips make ten vertices 36
        // degrees apart.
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
    return Shape([a, b](Vector2 p) { return std::min((*a)(p), (*b)(p)); },
                 Rect::Union(_bounds, other._bounds), std::max(_steepness, other._steepness));
}

// The larger distance is right on the edge but can fall short outside a corner: for the quadrant x
// < 0, y < 0, the point (3, 4) reads 4 although the corner is 5 away.
Shape Shape::operator&(const Shape& other) const {
    if (empty() || other.empty()) return {};
    auto a = _distance;
    auto b = other._distance;
    return Shape([a, b](Vector2 p) { return std::max((*a)(p), (*b)(p)); },
                 Rect::Intersection(_bounds, other._bounds), std::max(_steepness, other._steepness));
}

// Negating the other distance swaps its inside and outside. Cutting can only remove area, so this
// shape's bounds still enclose the result.
Shape Shape::operator-(const Shape& other) const {
    if (empty() || other.empty()) return *this;
    auto a = _distance;
    auto b = other._distance;
    return Shape([a, b](Vector2 p) { return std::max((*a)(p), -(*b)(p)); }, _bounds,
                 std::max(_steepness, other._steepness));
}

// Shrinking leaves the bounds as they were: larger than needed, but still enclosing.
Shape Shape::Offset(float amount) const {
    if (empty()) return {};
    auto a = _distance;
    return Shape([a, amount](Vector2 p) { return (*a)(p)-amount; }, _bounds.Grown(std::max(amount, 0.f)),
                 _steepness);
}

Shape Shape::Outline(float width) const {
    if (empty()) return {};
    auto a = _distance;
    const float half = width * 0.5f;
    return Shape([a, half](Vector2 p) { return std::fabs((*a)(p)) - half; }, _bounds.Grown(half), _steepness);
}

Shape Shape::Translated(Vector2 offset) const {
    if (empty()) return {};
    auto a = _distance;
    // The sample point is moved back by the offset, while the bounds move forward with the shape.
    return Shape([a, offset](Vector2 p) { return (*a)(p - offset); },
                 Rect{_bounds.x + offset.x, _bounds.y + offset.y, _bounds.width, _bounds.height}, _steepness);
}

Shape Shape::Rotated(float degrees, Vector2 pivot) const {
    if (empty()) return {};
    auto a = _distance;
    const float radians = degrees * Mathf::Deg2Rad;
    const Vector2 corners[4] = {
        _bounds.Min(), {_bounds.xMax(), _bounds.yMin()}, _bounds.Max(), {_bounds.xMin(), _bounds.yMax()}};
    Vector2 rotated[4];
    for (int i = 0; i < 4; ++i) rotated[i] = pivot + Rotate(corners[i] - pivot, radians);
    // Samples are turned the opposite way to the corners. The new bounds enclose the turned box,
    // not the shape itself, so repeated rotations can keep enlarging them.
    return Shape([a, pivot, radians](Vector2 p) { return (*a)(pivot + Rotate(p - pivot, -radians)); },
                 BoundsOf(rotated), _steepness);
}

}  // namespace engine
