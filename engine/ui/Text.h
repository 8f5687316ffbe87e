#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label drawn in its rectangle: aligned left, centred or right, vertically centred. The font
// size is in reference pixels and follows the rectangle's scale. Labels do not catch the pointer
// unless `raycastTarget` is set, so a caption never blocks the widget it sits on.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.f;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    void Populate(DrawList& list, const UiNode& node) const override;
};

}  // namespace engine
