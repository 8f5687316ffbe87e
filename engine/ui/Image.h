#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A picture (or a flat colour when it has no sprite) stretched over its rectangle, tinted by its
// colour. A simple image of a sprite with a border (nine-slice) keeps the sprite's corners at their
// size and stretches its edges and middle; preserveAspect does not apply to it. A filled image
// shows only the part given by its fill amount, the sprite stretched as a whole: a bar growing from
// one edge, or a pie sweeping round the centre.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: the edge the
    // sweep starts at, Bottom, Right, Top or Left.
    enum FillOrigin : int { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin : int { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // Radial fills sweep clockwise on screen when set.
    bool fillClockwise = true;
    // Keeps the sprite's width-to-height ratio inside the rectangle (shrunk about the pivot).
    bool preserveAspect = false;

    // Fraction shown by a filled image, kept in [0, 1].
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    void Populate(DrawList& list, const UiNode& node) const override;

    // The rectangle the picture covers in local space, after preserveAspect.
    Rect DrawnLocalRect(const UiFrame& frame) const;

private:
    void PopulateRadial(DrawList& list, const UiFrame& frame, Rect local, Rect uv, Color color) const;

    float _fillAmount = 1.f;
};

}  // namespace engine
