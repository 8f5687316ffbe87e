#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "game/audio/AudioClipsGroup.h"

namespace kitefight {

// What to play: a group of clips plus whether sound-effect requests loop. (Music always loops.)
class AudioCueSO : public engine::Asset {
public:
    bool looping = false;
    AudioClipsGroup audioClipsGroup;

    // One pick per clip of the group, in pick order: entry i is the i-th successive GetNextClip().
    // A sound-effect request sounds them all at once; a music request uses the first.
    std::vector<engine::AudioClip*> GetClips();
};

}  // namespace kitefight
