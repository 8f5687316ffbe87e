#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace engine::openal {
class OpenAlOutput;
}

namespace kitefight {

// Picks the sound output for the run and keeps it for as long as it lives: the system's sound
// device through OpenAL Soft in a windowed run, or none (the headless audio model, which keeps
// every source's state) in a headless run or when there is no device, which it says once. While
// the app is in the background every sound holds where it is.
//
// Opening a device can take a while (OpenAL probes its backends one after the other), so it is
// opened on a worker thread from construction on, side by side with the window; AttachWhenOpen,
// called once a frame on the main thread, hands it to the audio model as soon as it is open, and
// the sounds already under way move over to it (AudioSystem::SetOutput). Make it before the engine
// services, so the device outlives every source that may still speak to it. (The browser build,
// without threads, opens it at once and attaches it on construction when the model exists.)
class SoundOutput {
public:
    explicit SoundOutput(bool headless);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Attaches the device to the current audio model once the worker has opened it, and says in the
    // log what came of the opening. Does nothing before then, after it, or without an audio model.
    void AttachWhenOpen();
    // Waits for the opening and attaches (the first frame of a run that must be heard from its start).
    void WaitAndAttach();

    // Whether the run has a sound device (false until it is attached).
    bool audible() const { return _attached && _output != nullptr; }

private:
    void Attach();

    std::thread _opener;
    std::atomic<bool> _opened{false};
    bool _attached = false;
    std::unique_ptr<engine::openal::OpenAlOutput> _output;
    std::string _error;
};

}  // namespace kitefight
