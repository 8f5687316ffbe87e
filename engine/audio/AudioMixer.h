#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"

namespace engine {

// Level at or below which a mixer volume counts as silence.
inline constexpr float kSilenceDecibels = -80.0f;

// Linear gain of a decibel level: 10^(dB/20), and exactly 0 at or below -80 dB.
float DecibelsToGain(float decibels);

// A tree of mixer groups under one master group, with named parameters that expose a group's
// volume in decibels (for example "MusicVolume" on the music group) so that game code can set it.
class AudioMixer : public Asset {
public:
    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& master() { return *_groups.front(); }
    const AudioMixerGroup& master() const { return *_groups.front(); }

    // Adds a group feeding into `parent` (the master group when null). Group names are unique.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return _groups; }

    // Exposes the volume of `group` (a group of this mixer) under `parameterName`. The group's
    // level at that moment becomes the parameter's authored value (see ClearFloat).
    void ExposeVolume(std::string parameterName, AudioMixerGroup& group);
    bool HasParameter(std::string_view parameterName) const;

    // Sets an exposed parameter in decibels; false (and nothing changes) when no such parameter.
    bool SetFloat(std::string_view parameterName, float decibels);
    // Reads an exposed parameter; false (and `decibels` untouched) when no such parameter.
    bool GetFloat(std::string_view parameterName, float& decibels) const;
    // Puts a parameter back to its authored value; false when no such parameter.
    bool ClearFloat(std::string_view parameterName);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        float authoredDb;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Parameter> _parameters;
};

}  // namespace engine
