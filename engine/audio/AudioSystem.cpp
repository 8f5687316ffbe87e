/*
 * Keeps a list of the playing and paused sources and steps it once per frame, mirroring the result
 * to the output. Sources add and remove themselves through Register() and Unregister(), which may
 * happen in the middle of a step, so removal then only empties a slot. The list holds plain
 * pointers, and a source takes itself out when it stops or is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

AudioSystem::AudioSystem() {
    assert(!_current && "a second AudioSystem was registered; unregister the first");
    _current = this;
    if (World::HasCurrent()) World::Current().AddService(this);
}

AudioSystem::~AudioSystem() {
    if (World::HasCurrent()) World::Current().RemoveService(this);
    // Only the system that is current clears the pointer, so destroying another one leaves the
    // current one in place.
    if (_current == this) _current = nullptr;
}

AudioSystem& AudioSystem::Current() {
    assert(_current && "no AudioSystem has been created");
    return *_current;
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(_sounding.begin(), _sounding.end(), &source) == _sounding.end())
        _sounding.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    auto it = std::find(_sounding.begin(), _sounding.end(), &source);
    if (it == _sounding.end()) return;
    if (_stepping) {
        // Keep indices stable while Step walks the list; the hole is closed afterwards.
        *it = nullptr;
        _holes = true;
    } else {
        _sounding.erase(it);
    }
}

size_t AudioSystem::soundingCount() const {
    return static_cast<size_t>(std::count_if(_sounding.begin(), _sounding.end(), [](auto* s) { return s; }));
}

void AudioSystem::SetOutput(AudioOutput* output) {
    if (output == _output) return;
    if (_output)
        for (AudioSource* source : _sounding)
            if (source) _output->Stop(source->voiceId());
    _output = output;
    if (!_output) return;
    // SetSuspended() forwards changes only, so a new output must be told of a suspension already
    // in force, before any sound starts on it.
    if (_suspended) _output->SetSuspended(true);
    for (AudioSource* source : _sounding)
        if (source) _output->Start(source->voiceId(), source->Voice());
}

// The frame number -1 lets sources that started in this very frame advance too.
void AudioSystem::Advance(float seconds) { Step(seconds, seconds, -1); }

void AudioSystem::SetSuspended(bool suspended) {
    if (suspended == _suspended) return;
    _suspended = suspended;
    if (_output) _output->SetSuspended(suspended);
}

void AudioSystem::Step(float gameSeconds, float realSeconds, int64_t frame) {
    if (_suspended) return;
    if (_output) _output->BeginFrame(realSeconds);
    _stepping = true;
    // Sources that start during the walk are appended and first advanced next frame.
    const size_t count = _sounding.size();
    // Walks by index because a source registered during the walk may make the vector reallocate,
    // which would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        AudioSource* source = _sounding[i];
        if (!source) continue;
        source->Advance(gameSeconds, realSeconds, frame);
        // A source that stopped in Advance() has emptied its slot, so the output gets no update
        // after its Stop.
        if (_output && _sounding[i] == source) _output->Update(source->voiceId(), source->Voice());
    }
    _stepping = false;
    if (_holes) {
        std::erase(_sounding, nullptr);
        _holes = false;
    }
    if (_output) {
        if (AudioListener* listener = AudioListener::Active()) {
            _output->SetListener(listener->transform().position(), listener->transform().rotation());
        } else {
            _output->SetListener(Vector3{}, Quaternion::Identity());
        }
    }
}

void AudioSystem::OnStage(FrameStage stage) {
    // Both clocks are passed on because each source picks one by its unscaledTime, and the frame
    // number lets it skip the frame it started in.
    if (stage == FrameStage::LateUpdate)
        Step(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount());
}

}  // namespace engine
