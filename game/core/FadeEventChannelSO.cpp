/*
 * Turns a fade direction into a target colour and passes it, with the duration, to the listeners.
 */
#include "game/core/FadeEventChannelSO.h"

namespace kitefight {

void FadeEventChannelSO::FadeIn(float duration) {
    Fade(true, duration, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void FadeEventChannelSO::FadeOut(float duration) {
    Fade(false, duration, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
}

void FadeEventChannelSO::Fade(bool fadeIn, float duration, engine::Color color) {
    // Without listeners the request is dropped.
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke(fadeIn, duration, color);
}

}  // namespace kitefight
