#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace kitefight {

class AudioConfigurationSO;
class SoundEmitter;

// Handlers of an emitter's completion signal; each takes the emitter that finished.
using SoundEmitterFinishedAction = engine::CallbackList<void(SoundEmitter*)>;

// Plays one sound on the sound source of its own scene object. Emitters are pooled: the audio
// manager takes one for each clip it plays and gives it back when the completion signal comes.
//
// Clocks: an effect (PlayAudioClip) runs on game time, so a paused level (time scale 0) holds it
// and its end-of-clip wait together; music (FadeMusicIn) runs on real time, fades included, and
// goes on while the level is paused.
class SoundEmitter : public engine::Component {
public:
    // Raised with this emitter when its sound has finished (end of clip, end of a finished pass,
    // end of a fade-out), or on NotifyBeingDone.
    SoundEmitterFinishedAction OnSoundFinishedPlaying;

    // Plays `clip` with `settings` (the source's own settings when null) at `position`, from the
    // start. Without `hasToLoop` the completion signal comes after the clip's length of game time.
    void PlayAudioClip(engine::AudioClip* clip, const AudioConfigurationSO* settings, bool hasToLoop,
                       engine::Vector3 position);
    // Starts `musicClip` looping at `startTime` (from 0 when that lies beyond the clip) and fades its
    // volume from 0 to the settings' volume over `duration` seconds.
    void FadeMusicIn(engine::AudioClip* musicClip, const AudioConfigurationSO* settings, float duration,
                     float startTime);
    // Fades to silence over `duration` seconds and then signals completion. Returns the playback
    // position at the moment of the call.
    float FadeMusicOut(float duration);
    // A looping sound plays its current pass to the end, signals and stops; others are left alone.
    void Finish();
    // Stops the sound at once; no completion signal.
    void Stop();
    void Pause();
    void Resume();

    bool IsPlaying() const;
    bool IsLooping() const;
    engine::AudioClip* GetClip() const;
    engine::AudioSource* audioSource() const { return _audioSource; }

    // Raises the completion signal now.
    void NotifyBeingDone();

protected:
    void Awake() override;
    // Going back to the pool (or away) ends every pending wait and fade, so no late signal comes.
    void OnDisable() override;

private:
    void Begin(engine::AudioClip* clip, const AudioConfigurationSO* settings, bool hasToLoop,
               engine::Vector3 position, bool music, float startTime);
    engine::Routine FinishedPlaying(double seconds);
    void StartEndWait(double seconds);
    void KillFade();

    engine::AudioSource* _audioSource = nullptr;
    engine::RoutineHandle _endWait{};
    engine::Tween _fade;
};

}  // namespace kitefight
