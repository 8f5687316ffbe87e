/*
 * Keeps keys and emitter lists in two parallel vectors, where equal indexes belong to one request.
 * Add and RemoveAt change both together, and lookups search the keys linearly.
 */
#include "game/audio/SoundEmitterVault.h"

#include <algorithm>

namespace kitefight {

AudioCueKey SoundEmitterVault::GetKey(AudioCueSO* cue) { return AudioCueKey(_nextUniqueKey++, cue); }

AudioCueKey SoundEmitterVault::Add(AudioCueSO* cue, Emitters emitters) {
    const AudioCueKey key = GetKey(cue);
    _emittersKey.push_back(key);
    _emittersList.push_back(std::move(emitters));
    return key;
}

int SoundEmitterVault::IndexOf(const AudioCueKey& key) const {
    for (size_t i = 0; i < _emittersKey.size(); ++i)
        if (_emittersKey[i] == key) return static_cast<int>(i);
    return -1;
}

bool SoundEmitterVault::Get(const AudioCueKey& key, const Emitters*& emitters) const {
    const int index = IndexOf(key);
    if (index < 0) {
        emitters = nullptr;
        return false;
    }
    // Points into the vector itself, so a later Add, Remove or Forget can leave it dangling.
    emitters = &_emittersList[static_cast<size_t>(index)];
    return true;
}

// An unknown key gives index -1, which RemoveAt refuses.
bool SoundEmitterVault::Remove(const AudioCueKey& key) { return RemoveAt(IndexOf(key)); }

bool SoundEmitterVault::RemoveAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _emittersKey.size()) return false;
    _emittersKey.erase(_emittersKey.begin() + index);
    _emittersList.erase(_emittersList.begin() + index);
    return true;
}

// Slots are nulled, not erased, so readers of a list must expect nulls. With emitters A and B,
// forgetting A leaves null and B under the key; forgetting B then removes the entry. The search
// ends at the first match.
void SoundEmitterVault::Forget(const SoundEmitter* emitter) {
    if (!emitter) return;
    for (size_t i = 0; i < _emittersList.size(); ++i) {
        Emitters& emitters = _emittersList[i];
        auto it = std::find(emitters.begin(), emitters.end(), emitter);
        if (it == emitters.end()) continue;
        *it = nullptr;
        if (std::all_of(emitters.begin(), emitters.end(), [](SoundEmitter* e) { return e == nullptr; }))
            RemoveAt(static_cast<int>(i));
        return;
    }
}

}  // namespace kitefight
