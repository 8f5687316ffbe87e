/*
 * Passes each request from the fade channel to a blendable colour tween on the image, while the
 * component is enabled.
 */
#include "game/scenes/FadeController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/FadeEventChannelSO.h"

namespace kitefight {

void FadeController::OnEnable() { fadeChannel->OnEventRaised.Add(this, &FadeController::Fade); }

void FadeController::OnDisable() { fadeChannel->OnEventRaised.Remove(this, &FadeController::Fade); }

void FadeController::Fade(bool, float duration, engine::Color color) {
    // The lambdas capture this copy of the pointer, not `this`, so they do not reach back into the
    // component.
    engine::Image* image = fadeImage;
    engine::BlendableTo(
        image->gameObject(), [image] { return image->color; },
        [image](const engine::Color& c) { image->color = c; }, color, duration);
}

}  // namespace kitefight
