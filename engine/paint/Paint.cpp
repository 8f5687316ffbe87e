/*
 * Turns a point into a colour, either one fixed colour or a gradient position t looked up among
 * stops. The gradient factories funnel into the stop-list Linear, which sorts the stops and
 * guarantees at least one; At depends on both when it reads the ends and walks the list.
 */
#include "engine/paint/Paint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Paint::Paint(Color color) : _solid(color) {}

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<Stop> stops) {
    Paint paint;
    paint._kind = Kind::Linear;
    paint._origin = from;
    const Vector2 d = to - from;
    const float lengthSq = d.SqrMagnitude();
    // Dividing by the squared length makes the dot product in At run from 0 at the start to 1 at
    // the end: (0, 0) to (0, 4) gives the axis (0, 0.25), so y = 1 yields t = 0.25. Coincident
    // points give t = 0 everywhere.
    paint._axis = lengthSq > 0.f ? d / lengthSq : Vector2::Zero();
    // Stable, so stops sharing a t keep the given order and form a hard colour change.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
    paint._stops = std::move(stops);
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
    // Borrows the sorting and the empty-list fallback; the zero axis from equal points is replaced
    // below.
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

}  // namespace engine
