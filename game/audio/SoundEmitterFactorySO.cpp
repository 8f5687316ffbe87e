/*
 * Instantiates the template at the origin without rotation and hands back its emitter. When the
 * component is missing, the error is logged and the new object stays in the scene.
 */
#include "game/audio/SoundEmitterFactorySO.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "game/audio/SoundEmitter.h"

namespace kitefight {

SoundEmitter* SoundEmitterFactorySO::Create() {
    engine::GameObject& object =
        objectTemplate.Instantiate(engine::Vector3{}, engine::Quaternion::Identity());
    auto* emitter = object.GetComponent<SoundEmitter>();
    if (!emitter)
        engine::Log::Error("The sound emitter template '{}' has no SoundEmitter.", objectTemplate.name());
    return emitter;
}

}  // namespace kitefight
