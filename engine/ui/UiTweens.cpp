/*
 * Builds tweens over UI properties by handing To a getter, a setter, an end value and a duration,
 * with the widget's GameObject as the owner. No start value is passed; the getter is how the tween
 * learns the current one.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The tweens capture plain pointers to components: a tween dies with its object, and so do they.

Tween DoAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    // Both lambdas copy this pointer, since they outlive the call.
    RectTransform* r = &rect;
    return To<Vector2>(
        rect.gameObject(), [r] { return r->anchoredPosition(); },
        [r](const Vector2& v) { r->SetAnchoredPosition(v); }, end, duration);
}

Tween DoSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return To<Vector2>(
        rect.gameObject(), [r] { return r->sizeDelta(); }, [r](const Vector2& v) { r->SetSizeDelta(v); }, end,
        duration);
}

// Writes all four channels, so it competes with a DoFade running on the same graphic.
Tween DoColor(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    return To<Color>(
        graphic.gameObject(), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, end, duration);
}

// Leaves red, green and blue as they are, so other code may recolour the graphic during the fade.
Tween DoFade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return To<float>(
        graphic.gameObject(), [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha,
        duration);
}

Tween DoFade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return To<float>(
        group.gameObject(), [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, alpha, duration);
}

Tween DoFillAmount(Image& image, float amount, float duration) {
    Image* i = &image;
    return To<float>(
        image.gameObject(), [i] { return i->fillAmount(); }, [i](const float& a) { i->SetFillAmount(a); },
        amount, duration);
}

}  // namespace engine
