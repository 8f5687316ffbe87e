#pragma once

#include "game/audio/ComponentPoolSO.h"
#include "game/audio/SoundEmitter.h"
#include "game/audio/SoundEmitterFactorySO.h"

namespace kitefight {

// The pool of sound emitters the audio manager plays on.
class SoundEmitterPoolSO : public ComponentPoolSO<SoundEmitter> {
public:
    SoundEmitterFactorySO* _factory = nullptr;

    IFactory<SoundEmitter>* Factory() const override { return _factory; }
    // Keeps only a sound-emitter factory; a factory of another kind leaves the pool without one.
    void SetFactory(IFactory<SoundEmitter>* factory) override;
};

}  // namespace kitefight
