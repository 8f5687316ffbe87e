/*
 * Carries play, stop and finish requests from game code to whichever audio manager has subscribed,
 * and hands the manager's answer straight back. Each call is synchronous. A request nobody listens
 * to is logged and refused, and play requests are also checked so that handlers receive a cue with
 * at least one clip.
 */
#include "game/audio/AudioCueEventChannelSO.h"

#include "engine/log/Log.h"
#include "game/audio/AudioCueSO.h"

namespace kitefight {

AudioCueKey AudioCueEventChannelSO::RaisePlayEvent(AudioCueSO* audioCue,
                                                   AudioConfigurationSO* audioConfiguration,
                                                   engine::Vector3 positionInSpace) {
    if (OnAudioCuePlayRequested.empty()) {
        engine::Log::Warning(
            "An AudioCue play event was requested  for {}, but nobody picked it up. Check why there is no "
            "AudioManager already loaded, and make sure it's listening on this AudioCue Event channel.",
            audioCue ? audioCue->name() : std::string("(no cue)"));
        return AudioCueKey::Invalid;
    }
    // A request without a cue has nothing to play; handlers can rely on getting one.
    if (!audioCue) {
        engine::Log::Warning(
            "An AudioCue play event was requested on {} without an AudioCue; nothing was played.", name());
        return AudioCueKey::Invalid;
    }
    // Nor does a cue without clips: the sound side reads a cue's first clip.
    if (audioCue->audioClipsGroup.audioClips.empty()) {
        engine::Log::Warning(
            "An AudioCue play event was requested on {} for {}, which has no clips; nothing was played.",
            name(), audioCue->name());
        return AudioCueKey::Invalid;
    }
    // The configuration is passed on unchecked and may be null. An Invalid answer is not always a
    // refusal: AudioManager returns it for music that did start.
    return OnAudioCuePlayRequested.Invoke(audioCue, audioConfiguration, positionInSpace);
}

// False means either that nobody listens or that the last handler did not find the request; only
// the first case is logged here.
bool AudioCueEventChannelSO::RaiseStopEvent(AudioCueKey audioCueKey) {
    if (OnAudioCueStopRequested.empty()) {
        engine::Log::Warning(
            "An AudioCue stop event was requested, but nobody picked it up. Check why there is no "
            "AudioManager "
            "already loaded, and make sure it's listening on this AudioCue Event channel.");
        return false;
    }
    return OnAudioCueStopRequested.Invoke(audioCueKey);
}

// AudioManager adds a finish handler to its sound-effect channel only, so on a music channel this
// warns and returns false unless something else subscribes.
bool AudioCueEventChannelSO::RaiseFinishEvent(AudioCueKey audioCueKey) {
    if (OnAudioCueFinishRequested.empty()) {
        engine::Log::Warning(
            "An AudioCue finish event was requested, but nobody picked it up. Check why there is no "
            "AudioManager "
            "already loaded, and make sure it's listening on this AudioCue Event channel.");
        return false;
    }
    return OnAudioCueFinishRequested.Invoke(audioCueKey);
}

}  // namespace kitefight
