#pragma once

#include <cstdint>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Asset.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace kitefight {

// How to play a sound: the settings copied onto a sound source before it plays.
class AudioConfigurationSO : public engine::Asset {
public:
    // Source priorities; lower is more important.
    enum class PriorityLevel : int32_t {
        Highest = 0,
        High = 64,
        Standard = 128,
        Low = 194,
        VeryLow = 256,
    };

    engine::AudioMixerGroup* OutputAudioMixerGroup = nullptr;

    int32_t Priority() const { return static_cast<int32_t>(_priorityLevel); }
    void SetPriority(int32_t value) { _priorityLevel = static_cast<PriorityLevel>(value); }

    bool Mute = false;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float PanStereo = 0.0f;
    float ReverbZoneMix = 1.0f;
    float SpatialBlend = 1.0f;
    engine::AudioRolloffMode RolloffMode = engine::AudioRolloffMode::Logarithmic;
    float MinDistance = 0.1f;
    float MaxDistance = 50.0f;
    int32_t Spread = 0;
    float DopplerLevel = 1.0f;
    bool BypassEffects = false;
    bool BypassListenerEffects = false;
    bool BypassReverbZones = false;
    bool IgnoreListenerVolume = false;
    bool IgnoreListenerPause = false;

    // Copies every setting onto the source: output group, mute, bypass effects, bypass listener
    // effects, bypass reverb zones, priority, volume, pitch, stereo pan, spatial blend, reverb zone
    // mix, doppler level, spread, rolloff mode, minimum distance, maximum distance, ignore listener
    // volume, ignore listener pause.
    void ApplyTo(engine::AudioSource& audioSource) const;

private:
    PriorityLevel _priorityLevel = PriorityLevel::Standard;
};

}  // namespace kitefight
