#pragma once

#include <cstdint>
#include <vector>

#include "game/audio/AudioCueKey.h"

namespace kitefight {

class AudioCueSO;
class SoundEmitter;

// The audio manager's registry from the key of each served request to the emitters serving it.
// Keys are numbered 0, 1, 2, ... and a number is never given out twice.
class SoundEmitterVault {
public:
    using Emitters = std::vector<SoundEmitter*>;

    // A fresh key for `cue`.
    AudioCueKey GetKey(AudioCueSO* cue);
    // Registers `emitters` under a fresh key and returns the key.
    AudioCueKey Add(AudioCueSO* cue, Emitters emitters);
    // The emitters of `key`; false (and `emitters` null) when the key is not registered.
    bool Get(const AudioCueKey& key, const Emitters*& emitters) const;
    bool Remove(const AudioCueKey& key);
    // False for a negative index.
    bool RemoveAt(int index);

    // An emitter has finished and gone back to the pool: it no longer serves its request, and a
    // request none of whose emitters is left is no longer registered. So a later stop or finish of
    // that key finds nothing, and never reaches an emitter that serves another request by then.
    void Forget(const SoundEmitter* emitter);

    size_t size() const { return _emittersKey.size(); }

private:
    int IndexOf(const AudioCueKey& key) const;

    int32_t _nextUniqueKey = 0;
    std::vector<AudioCueKey> _emittersKey;
    std::vector<Emitters> _emittersList;
};

}  // namespace kitefight
