#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI values on the tween service. Each tween belongs to the widget's object and dies with it.

// The rectangle's anchored position to `end`.
Tween DoAnchorPos(RectTransform& rect, Vector2 end, float duration);
// The rectangle's size delta to `end`.
Tween DoSizeDelta(RectTransform& rect, Vector2 end, float duration);
// The graphic's colour (alpha included) to `end`.
Tween DoColor(Graphic& graphic, Color end, float duration);
// The graphic's alpha alone to `alpha`.
Tween DoFade(Graphic& graphic, float alpha, float duration);
// The group's alpha to `alpha`.
Tween DoFade(CanvasGroup& group, float alpha, float duration);
// The image's fill amount to `amount` (kept in [0, 1] by the image).
Tween DoFillAmount(Image& image, float amount, float duration);

}  // namespace engine
