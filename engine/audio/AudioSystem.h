#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AudioOutput;
class AudioSource;

// The engine's audio service: advances every playing source once per frame (after tweens, so a
// volume fade of this frame is heard this frame) and keeps the output, if any, in step with the
// sources. Create it after the World and before any scene plays sound; it registers itself. One
// exists at a time (a second one is a programmer error, see engine/app/EngineServices.h).
class AudioSystem : public WorldService {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Current();
    static bool HasCurrent() { return _current != nullptr; }

    // The device the sources sound on; null means silent (the state is kept all the same). The sounds
    // already under way move over: the output they leave stops each, and the new one starts each
    // where the model has it (paused ones paused), so an output that arrives late, say a device still
    // opening while the first scene plays, is heard in step.
    void SetOutput(AudioOutput* output);
    AudioOutput* output() const { return _output; }

    // Advances every playing source by `seconds` (on either clock) and updates the output. The frame
    // loop does this in its LateUpdate stage with the frame's game and real time; tests may call it
    // directly.
    void Advance(float seconds);

    // While suspended (the app in the background) no source advances and the output holds every
    // sound where it is; resuming carries on from there.
    void SetSuspended(bool suspended);
    bool suspended() const { return _suspended; }

    // Sources that are playing or paused.
    size_t soundingCount() const;

    void OnStage(FrameStage stage) override;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Step(float gameSeconds, float realSeconds, int64_t frame);

    static inline AudioSystem* _current = nullptr;
    AudioOutput* _output = nullptr;
    std::vector<AudioSource*> _sounding;
    bool _stepping = false;
    bool _holes = false;
    bool _suspended = false;
};

}  // namespace engine
