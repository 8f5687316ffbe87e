/*
 * Copies a sound configuration onto a source in one go. The source keeps its own values, so a
 * later change to the asset is heard only after another ApplyTo.
 */
#include "game/audio/AudioConfigurationSO.h"

#include "engine/audio/AudioSource.h"

namespace kitefight {

void AudioConfigurationSO::ApplyTo(engine::AudioSource& audioSource) const {
    audioSource.outputAudioMixerGroup = OutputAudioMixerGroup;
    audioSource.mute = Mute;
    audioSource.bypassEffects = BypassEffects;
    audioSource.bypassListenerEffects = BypassListenerEffects;
    audioSource.bypassReverbZones = BypassReverbZones;
    // Passed as the plain number behind the level; SetPriority may have stored one between the
    // named levels.
    audioSource.priority = Priority();
    audioSource.volume = Volume;
    audioSource.pitch = Pitch;
    audioSource.panStereo = PanStereo;
    audioSource.spatialBlend = SpatialBlend;
    audioSource.reverbZoneMix = ReverbZoneMix;
    audioSource.dopplerLevel = DopplerLevel;
    audioSource.spread = static_cast<float>(Spread);
    audioSource.rolloffMode = RolloffMode;
    audioSource.minDistance = MinDistance;
    audioSource.maxDistance = MaxDistance;
    audioSource.ignoreListenerVolume = IgnoreListenerVolume;
    audioSource.ignoreListenerPause = IgnoreListenerPause;
}

}  // namespace kitefight
