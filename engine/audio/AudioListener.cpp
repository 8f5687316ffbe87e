/*
 * Enabled listeners share one list in enable order, so when the front one is disabled or destroyed
 * the next oldest takes over as the active one.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

AudioListener::~AudioListener() { std::erase(_enabled, this); }

void AudioListener::SetVolume(float value) { _volume = std::clamp(value, 0.0f, 1.0f); }

AudioListener* AudioListener::Active() { return _enabled.empty() ? nullptr : _enabled.front(); }

void AudioListener::OnEnable() {
    if (std::find(_enabled.begin(), _enabled.end(), this) == _enabled.end()) _enabled.push_back(this);
}

void AudioListener::OnDisable() { std::erase(_enabled, this); }

}  // namespace engine
