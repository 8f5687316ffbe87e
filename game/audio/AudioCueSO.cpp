/*
 * Draws one pick per clip; each call advances the pick state shared by all requests.
 */
#include "game/audio/AudioCueSO.h"

namespace kitefight {

std::vector<engine::AudioClip*> AudioCueSO::GetClips() {
    std::vector<engine::AudioClip*> clips(audioClipsGroup.audioClips.size());
    for (auto& clip : clips) clip = audioClipsGroup.GetNextClip();
    return clips;
}

}  // namespace kitefight
