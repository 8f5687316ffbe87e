/*
 * Picks a clip index by the group's sequence mode and records it as the state for the next pick.
 */
#include "game/audio/AudioClipsGroup.h"

#include <cstddef>

#include "engine/app/Random.h"

namespace kitefight {

engine::AudioClip* AudioClipsGroup::GetNextClip() {
    const int32_t count = static_cast<int32_t>(audioClips.size());
    if (count == 0) return nullptr;
    if (count == 1) return audioClips[0];

    int32_t pick = 0;
    if (nextClipToPlay == -1) {
        // On the first pick there is no earlier clip to avoid, so both random modes draw freely.
        pick = sequenceMode == SequenceMode::Sequential ? 0 : engine::Random::Range(0, count);
    } else {
        switch (sequenceMode) {
            case SequenceMode::Random:
                pick = engine::Random::Range(0, count);
                break;
            case SequenceMode::Sequential:
                // Wraps at the end: with three clips, index 2 is followed by (2 + 1) % 3 = 0.
                pick = (nextClipToPlay + 1) % count;
                break;
            case SequenceMode::RandomNoImmediateRepeat:
            default:
                // Draws again until the index differs; at least two clips are left here, so
                // another index exists. Indexes are compared, not clips, so a clip listed twice
                // can follow itself.
                do {
                    pick = engine::Random::Range(0, count);
                } while (pick == lastClipPlayed);
                break;
        }
    }
    nextClipToPlay = pick;
    lastClipPlayed = pick;
    return audioClips[static_cast<size_t>(pick)];
}

}  // namespace kitefight
