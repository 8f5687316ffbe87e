#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace kitefight {

class AudioCueSO;

// Describes one engine scene: the name it is loaded, activated and unloaded by, and its music.
class GameSceneSO : public engine::Asset {
public:
    std::string sceneName;
    // The music cue the scene's audio player requests when the scene is ready; required for every
    // scene whose audio player plays scene music.
    AudioCueSO* musicTrack = nullptr;
};

}  // namespace kitefight
