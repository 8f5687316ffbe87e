#pragma once

#include <memory>

namespace engine::openal {
class OpenAlOutput;
}

namespace kitefight {

// Picks the sound output for the run and keeps it for as long as it lives: the system's sound
// device through OpenAL Soft in a windowed run, or none (the headless audio model, which keeps
// every source's state) in a headless run or when there is no device, which it says once. While
// the app is in the background every sound holds where it is. Make it after the engine services
// and let it go before them.
class SoundOutput {
public:
    explicit SoundOutput(bool headless);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool audible() const { return _output != nullptr; }

private:
    std::unique_ptr<engine::openal::OpenAlOutput> _output;
};

}  // namespace kitefight
