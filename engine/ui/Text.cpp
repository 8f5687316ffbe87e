#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

void Text::Populate(DrawList& list, const UiNode& node) const {
    if (text.empty()) return;
    const Color drawColor = DrawColor(node.alpha);
    if (drawColor.a <= 0.f) return;
    // Text is drawn upright: a turned label keeps to the bounds of its turned rectangle.
    const Affine2D& m = node.frame.localToScreen;
    const float scale = std::sqrt(std::fabs(m.Determinant()));
    const float size = fontSize * scale;
    if (!(size >= 0.5f)) return;
    const Rect local = node.frame.LocalRect();
    const Vector2 corners[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMax(), local.yMin()}),
                                m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMin(), local.yMax()})};
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    for (const Vector2& c : corners) {
        min = Vector2::Min(min, c);
        max = Vector2::Max(max, c);
    }
    list.AddText(text, Rect::MinMax(min.x, min.y, max.x, max.y), size, drawColor, alignment, bold);
}

}  // namespace engine
