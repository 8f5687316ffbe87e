#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the camera. Sources with a spatial blend above 0 are heard
// from the first active listener; the global volume and pause apply to every source that does not
// ignore them.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    // Global listener volume, 0 to 1.
    static float volume() { return _volume; }
    static void SetVolume(float value);
    // While paused, sources that do not ignore the listener pause hold still.
    static bool pause() { return _pause; }
    static void SetPause(bool value) { _pause = value; }

    // The listener that is heard from (the earliest enabled one), or null.
    static AudioListener* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float _volume = 1.0f;
    static inline bool _pause = false;
    static inline std::vector<AudioListener*> _enabled;  // in the order they were enabled
};

}  // namespace engine
