#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

enum class AudioRolloffMode : int32_t { Logarithmic = 0, Linear = 1, Custom = 2 };

// Identifies one sound source towards the output for as long as the source lives.
using AudioVoiceId = uint64_t;

// Everything an output needs to sound one source, computed by the audio model each frame.
struct AudioVoice {
    const AudioClip* clip = nullptr;
    float time = 0.0f;  // playback position in seconds, as the model sees it
    bool loop = false;
    bool paused = false;        // paused by the source, by the listener or by a time scale of 0
    float gain = 1.0f;          // source volume x mixer groups x listener volume, 0 when muted
    float pitch = 1.0f;         // the source's pitch, times the time scale on game time
    float panStereo = 0.0f;     // -1 left .. 1 right
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = fully 3D
    Vector3 position{};         // world position of the source
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;  // degrees
    int priority = 128;
};

// Where sounding sources go: a device backend implements it. The audio model owns playback state
// (playing, paused, time); an output follows it. With no output set, sources are silent and keep
// their state all the same.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // A source starts playing `voice.clip` from `voice.time`.
    virtual void Start(AudioVoiceId id, const AudioVoice& voice) = 0;
    // Once per frame for every source that is playing or paused, after the model advanced it.
    virtual void Update(AudioVoiceId id, const AudioVoice& voice) = 0;
    // The playback position of a sounding source was moved.
    virtual void Seek(AudioVoiceId id, float seconds) = 0;
    // The source stopped (by request, at the end of its clip, or because it went away).
    virtual void Stop(AudioVoiceId id) = 0;
    // Once per frame, before the sources' updates, with the real time the frame lasted.
    virtual void BeginFrame(float /*realSeconds*/) {}
    // Once per frame: where the listener is (the origin when the scene has none).
    virtual void SetListener(Vector3 /*position*/, Quaternion /*rotation*/) {}
    // The app went to the background (true) or came back (false): hold every sound where it is.
    virtual void SetSuspended(bool /*suspended*/) {}
};

}  // namespace engine
