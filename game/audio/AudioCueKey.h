#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kitefight {

class AudioCueSO;

// The handle of one served audio request: a number unique among the requests of one audio manager
// in the run, plus the cue that was requested. Copied by value.
struct AudioCueKey {
    // Value -1 and no cue: the request was not served or produced nothing to control later.
    static const AudioCueKey Invalid;

    int32_t Value = -1;
    AudioCueSO* AudioCue = nullptr;

    constexpr AudioCueKey() = default;
    constexpr AudioCueKey(int32_t value, AudioCueSO* audioCue) : Value(value), AudioCue(audioCue) {}

    // Equal when both the number and the cue asset are the same.
    friend constexpr bool operator==(const AudioCueKey& a, const AudioCueKey& b) {
        return a.Value == b.Value && a.AudioCue == b.AudioCue;
    }
    bool Equals(const AudioCueKey& other) const { return *this == other; }

    // Hash of Value combined by exclusive or with the hash of the cue reference.
    size_t GetHashCode() const {
        return std::hash<int32_t>{}(Value) ^ std::hash<const AudioCueSO*>{}(AudioCue);
    }
};

inline constexpr AudioCueKey AudioCueKey::Invalid{-1, nullptr};

}  // namespace kitefight

template <>
struct std::hash<kitefight::AudioCueKey> {
    size_t operator()(const kitefight::AudioCueKey& key) const { return key.GetHashCode(); }
};
