#pragma once

#include "engine/core/GameObject.h"
#include "game/audio/FactorySO.h"

namespace kitefight {

class SoundEmitter;

// Makes sound emitters from an object template: a scene object with a sound source and a
// SoundEmitter.
class SoundEmitterFactorySO : public FactorySO<SoundEmitter> {
public:
    engine::ObjectTemplate objectTemplate;

    // Instantiates the template in the active scene and returns its emitter (null, with an error in
    // the log, when the template carries none).
    SoundEmitter* Create() override;
};

}  // namespace kitefight
