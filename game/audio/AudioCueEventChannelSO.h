#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"
#include "engine/math/Vector3.h"
#include "game/audio/AudioCueKey.h"

namespace kitefight {

class AudioCueSO;
class AudioConfigurationSO;

// Play request: what to play, how, and where; answered with the key of the served request.
using AudioCuePlayAction =
    engine::CallbackList<AudioCueKey(AudioCueSO*, AudioConfigurationSO*, engine::Vector3)>;
// Stop at once; true when the request was found.
using AudioCueStopAction = engine::CallbackList<bool(AudioCueKey)>;
// Let a looping sound end after its current pass; true when the request was found.
using AudioCueFinishAction = engine::CallbackList<bool(AudioCueKey)>;

// Requests to the audio manager. With several handlers on one list, all run in subscription order
// and the last one's result is returned. With none, the request is refused with a warning.
class AudioCueEventChannelSO : public engine::Asset {
public:
    AudioCuePlayAction OnAudioCuePlayRequested;
    AudioCueStopAction OnAudioCueStopRequested;
    AudioCueFinishAction OnAudioCueFinishRequested;

    AudioCueKey RaisePlayEvent(AudioCueSO* audioCue, AudioConfigurationSO* audioConfiguration,
                               engine::Vector3 positionInSpace = {});
    bool RaiseStopEvent(AudioCueKey audioCueKey);
    bool RaiseFinishEvent(AudioCueKey audioCueKey);
};

}  // namespace kitefight
