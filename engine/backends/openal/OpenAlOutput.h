#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine::openal {

// Sound output on OpenAL Soft: one OpenAL source per sounding AudioSource, one buffer per clip,
// but a streamed clip (a long track) plays from a few short buffers of its own that each update
// refills with the clip's next stretch, wrapping to its start when it loops, so the whole clip is
// never held. The output's worker reads the stretch after the last one queued ahead, so a refill
// only uploads it (the browser build, without threads, reads it in the refill); if a frame outlasts
// what is queued, the stream goes on from where it stopped.
//
// How a voice maps onto its source:
// - gain: the voice's gain (source volume x its mixer groups x the listener volume, 0 when muted);
//   the source's maximum gain is raised with it, so mixer levels above 0 dB are heard;
// - a spatial blend of 0 is 2D: a source relative to the listener at its origin, not spatialised
//   (a stereo pan places it on a unit circle in front, without distance attenuation);
// - above 0 the source sits at its world place; a logarithmic (and a custom) rolloff is the
//   inverse-distance-clamped model, a linear one the linear-distance-clamped model, with the
//   minimum distance as reference and the maximum distance as the limit; the spatial blend scales
//   the rolloff, so a partly 3D sound is attenuated partly;
// - doppler: the source's velocity, measured from its movement between frames, times its doppler
//   level;
// - pitch, loop, play, pause, stop and the playback position follow the model.
// A clip whose samples (or stream) are still to be made (a clip with a sample source, on its first
// play) is made on a worker thread of the output's own, so starting it never holds up a frame: its voice
// waits silently and starts, at the model's playback position, on the first update after.
// Priority, spread, reverb and the bypass flags have no counterpart here and change nothing (so the
// context is made without effect sends).
//
// Engine coordinates are left-handed (z forward); OpenAL's are right-handed, so z is mirrored.
class OpenAlOutput final : public AudioOutput {
public:
    // The system's default sound device; null, with the reason in `error`, when there is none.
    static std::unique_ptr<OpenAlOutput> OpenDevice(std::string& error);
    // A device that mixes into memory on request (Render), stereo 32-bit float at `frequency`,
    // without spatial filters or a limiter: deterministic, and it needs no sound card.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int frequency, std::string& error);

    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Start(AudioVoiceId id, const AudioVoice& voice) override;
    void Update(AudioVoiceId id, const AudioVoice& voice) override;
    void Seek(AudioVoiceId id, float seconds) override;
    void Stop(AudioVoiceId id) override;
    void BeginFrame(float realSeconds) override;
    void SetListener(Vector3 position, Quaternion rotation) override;
    void SetSuspended(bool suspended) override;

    // Loopback devices only: mixes `frames` stereo frames into `interleaved` (2 x frames floats).
    void Render(float* interleaved, int frames);
    bool isLoopback() const;
    int frequency() const;
    const std::string& deviceName() const;

    // What the OpenAL source of a voice is set to, for tests; false when the voice has no source.
    struct SourceState {
        bool playing = false;
        bool paused = false;
        bool looping = false;
        bool relative = false;
        bool spatialized = false;
        int distanceModel = 0;  // the OpenAL enum
        float gain = 0.0f;
        float maxGain = 0.0f;
        float pitch = 0.0f;
        float referenceDistance = 0.0f;
        float maxDistance = 0.0f;
        float rolloffFactor = 0.0f;
        float offsetSeconds = 0.0f;
        Vector3 position{};  // in OpenAL's coordinates
        Vector3 velocity{};
    };
    bool Inspect(AudioVoiceId id, SourceState& state) const;
    // Number of voices that hold an OpenAL source.
    size_t voiceCount() const;

private:
    struct Impl;
    explicit OpenAlOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::openal
