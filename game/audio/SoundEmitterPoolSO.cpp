/*
 * Narrows the general factory to the stored type; null stays null.
 */
#include "game/audio/SoundEmitterPoolSO.h"

namespace kitefight {

void SoundEmitterPoolSO::SetFactory(IFactory<SoundEmitter>* factory) {
    _factory = dynamic_cast<SoundEmitterFactorySO*>(factory);
}

}  // namespace kitefight
