#pragma once

#include <string>

namespace engine {

class AudioMixer;

// One group of an audio mixer: sources routed to it are scaled by its volume and by the volumes of
// every group above it. Groups are made and owned by their mixer.
class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : _mixer(&mixer), _name(std::move(name)), _parent(parent) {}
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return _name; }
    AudioMixer& audioMixer() const { return *_mixer; }
    // The group this one feeds into; null for the mixer's master group.
    AudioMixerGroup* parent() const { return _parent; }

    // The group's own attenuation in decibels (0 = unchanged).
    float volumeDecibels() const { return _volumeDb; }
    void SetVolumeDecibels(float decibels) { _volumeDb = decibels; }

    // Linear gain of this group and all groups above it.
    float Gain() const;

private:
    AudioMixer* _mixer;
    std::string _name;
    AudioMixerGroup* _parent;
    float _volumeDb = 0.0f;
};

}  // namespace engine
