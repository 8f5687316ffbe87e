#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

// Tweens the source's volume to `endVolume` over `duration` seconds. The tween belongs to the
// source's object, so destroying the object kills it.
inline Tween DoFade(AudioSource& source, float endVolume, float duration) {
    AudioSource* target = &source;
    return To<float>(
        source.gameObject(), [target] { return target->volume; },
        [target](const float& value) { target->volume = value; }, endVolume, duration);
}

}  // namespace engine
