#pragma once

#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // NOLINTBEGIN(readability-identifier-naming): edge names in the usual rectangle vocabulary.
    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    // NOLINTEND(readability-identifier-naming)
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {xMin(), yMin()}; }
    constexpr Vector2 Max() const { return {xMax(), yMax()}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges inclusive, maximum edges exclusive (also for a negative width or height).
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // The smallest rectangle holding both.
    static constexpr Rect Union(const Rect& a, const Rect& b) {
        return MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                      std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
    }
    // The overlap of both; an empty rectangle at the nearer corner when they do not overlap.
    static constexpr Rect Intersection(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.xMin(), b.xMin());
        const float y0 = std::max(a.yMin(), b.yMin());
        return MinMax(x0, y0, std::max(x0, std::min(a.xMax(), b.xMax())),
                      std::max(y0, std::min(a.yMax(), b.yMax())));
    }
    // Grown by `amount` on every side (negative: shrunk).
    constexpr Rect Grown(float amount) const {
        return MinMax(xMin() - amount, yMin() - amount, xMax() + amount, yMax() + amount);
    }
    constexpr bool operator==(const Rect& o) const = default;
};

}  // namespace engine
