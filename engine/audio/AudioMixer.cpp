/*
 * Computes group gains and lets game code set group volumes by exposed name. A parameter only
 * points at its group, so the level itself lives in the group and Gain() reads it live on each
 * call. Groups are held by unique_ptr, so references and parent pointers stay valid when the list
 * grows.
 */
#include "engine/audio/AudioMixer.h"

#include <cassert>
#include <cmath>

namespace engine {

float DecibelsToGain(float decibels) {
    if (!(decibels > kSilenceDecibels)) return 0.0f;  // also NaN
    // Levels above 0 dB amplify: -20 gives 0.1 and +20 gives 10.
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    // Gains multiply up to the master: -20 dB under a master at -20 dB gives 0.1 x 0.1 = 0.01, and
    // one silent group makes the product 0.
    for (const AudioMixerGroup* group = this; group; group = group->parent())
        gain *= DecibelsToGain(group->_volumeDb);
    return gain;
}

// The master must stay the first entry, because master() returns the front.
AudioMixer::AudioMixer() { _groups.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr)); }

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    assert(!FindGroup(name) && "mixer group names are unique");
    assert((!parent || &parent->audioMixer() == this) && "a parent group must belong to the same mixer");
    if (!parent) parent = &master();
    _groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), parent));
    return *_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups)
        if (group->name() == name) return group.get();
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameterName, AudioMixerGroup& group) {
    assert(&group.audioMixer() == this && "only a group of this mixer can be exposed");
    assert(!HasParameter(parameterName) && "exposed parameter names are unique");
    // The level is copied here for ClearFloat, so set the authored level before exposing it.
    _parameters.push_back(Parameter{std::move(parameterName), &group, group.volumeDecibels()});
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& parameter : _parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

bool AudioMixer::HasParameter(std::string_view parameterName) const {
    return FindParameter(parameterName) != nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float decibels) {
    const Parameter* parameter = FindParameter(parameterName);
    if (!parameter) return false;
    parameter->group->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& decibels) const {
    const Parameter* parameter = FindParameter(parameterName);
    if (!parameter) return false;
    decibels = parameter->group->volumeDecibels();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameterName) {
    const Parameter* parameter = FindParameter(parameterName);
    if (!parameter) return false;
    parameter->group->SetVolumeDecibels(parameter->authoredDb);
    return true;
}

}  // namespace engine
