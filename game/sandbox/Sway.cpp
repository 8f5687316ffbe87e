/*
 * Starts an endless linear turn to -25 degrees about y and back, one second each way.
 */
#include "game/sandbox/Sway.h"

#include "engine/tween/Tweens.h"

namespace kitefight {

void Sway::Start() {
    engine::DoLocalRotate(transform(), {0.f, -25.f, 0.f}, 1.f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace kitefight
