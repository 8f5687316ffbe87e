#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"
#include "engine/math/Color.h"

namespace kitefight {

// Screen fade requests: fade in (to the scene) or out (to black) over a duration.
// Listeners receive (fadeIn, duration in seconds, target colour of the fade image).
class FadeEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(bool, float, engine::Color)> OnEventRaised;

    // Fades the screen in: the fade image goes to transparent black.
    void FadeIn(float duration);
    // Fades the screen out: the fade image goes to opaque black.
    void FadeOut(float duration);

private:
    void Fade(bool fadeIn, float duration, engine::Color color);
};

}  // namespace kitefight
