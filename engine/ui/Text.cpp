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
    list.AddText(text, node.frame.ScreenBounds(), size, drawColor, alignment, bold);
}

}  // namespace engine
