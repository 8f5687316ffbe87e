#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app/Platform.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/time/Time.h"

namespace engine::sdl {
class SdlDevices;
}

namespace kitefight {

// The desktop platform: a real window drawn by SDL2, its devices, and a wall clock paced to the target
// frame rate. Devices are read by their own engine service, attached once the world exists.
class SdlPlatform final : public engine::Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    // Starts the window's video system, as Open does when it has not been done: before the game's
    // first worker thread (SdlWindow::StartVideo says why). A start that failed is not tried again
    // by Open, which gives the same error.
    bool StartVideo(std::string& error);
    bool Open(std::string& error) override;
    void Close() override;
    double FrameSeconds() override { return _clock.Step(); }
    bool presents() const override { return true; }
    void Present(const engine::DrawList& frame) override { _window.Present(frame); }
    void Pace(int targetFrameRate) override;

    void AttachDevices();
    void DetachDevices();

private:
    engine::sdl::SdlWindow _window;
    std::unique_ptr<engine::sdl::SdlDevices> _devices;
    std::optional<std::string> _videoFailure;  // why the video system did not start
    engine::RealClock _clock;
    uint64_t _frameStart = 0;
};

}  // namespace kitefight
