#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class AudioClip;
}

namespace kitefight {

// The clips of an audio cue and how successive picks are chosen. The pick state (nextClipToPlay,
// lastClipPlayed) is run-time only and shared by every request of the cue.
class AudioClipsGroup {
public:
    enum class SequenceMode : int32_t {
        Random = 0,
        RandomNoImmediateRepeat = 1,
        Sequential = 2,
    };

    SequenceMode sequenceMode = SequenceMode::RandomNoImmediateRepeat;
    std::vector<engine::AudioClip*> audioClips;

    // Index of the clip picked last; -1 until the first pick.
    int32_t nextClipToPlay = -1;
    // Index of the previous pick, for the no-repeat rule.
    int32_t lastClipPlayed = -1;

    // Picks the next clip. A group of one clip always gives it and leaves the pick state alone;
    // RandomNoImmediateRepeat never gives the same clip twice in a row. A group without clips
    // gives null.
    engine::AudioClip* GetNextClip();
};

}  // namespace kitefight
