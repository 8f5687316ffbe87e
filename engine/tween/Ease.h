#pragma once

namespace engine {

// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in value. These are
// Penner's standard curves; the back curves overshoot by 1.70158 and the elastic curves swing
// with a period of 0.3 (0.45 for in-out) of the duration. Every curve starts at 0 and ends at 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease every new tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back curves.
inline constexpr float kEaseOvershoot = 1.70158f;

namespace Easing {

// A curve's value strictly inside (0, 1); see Evaluate.
float Curve(Ease ease, float t);

// Value of `ease` at time fraction t. t is expected in [0, 1]; Evaluate(e, 0) == 0 and
// Evaluate(e, 1) == 1 exactly for every curve. Inline, with the linear curve (the sways') worked out
// in place: a tween step asks for it every frame.
inline float Evaluate(Ease ease, float t) {
    // The curves with exponentials or trigonometry miss their end points by a rounding error;
    // pin them so a finished tween lands exactly on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return ease == Ease::Linear ? t : Curve(ease, t);
}

}  // namespace Easing
}  // namespace engine
