/*
 * Opens and closes the SDL window and its devices, and holds the frames to a rate. Open starts the
 * video system through StartVideo, whose failure is kept in _videoFailure and given again until
 * Close clears it. The devices are made and dropped separately from the window they point to.
 */
#include "app/SdlPlatform.h"

#include <SDL.h>

#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlDevices.h"
#include "engine/log/Log.h"

namespace kitefight {

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::StartVideo(std::string& error) {
    if (_videoFailure) {
        error = *_videoFailure;
        return false;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    if (!engine::sdl::HasDisplay()) {
        _videoFailure =
            "there is no display to open a window on. To play without a window run "
            "'kitefight --headless' (or 'make run ARGS=--headless').";
    }
#endif
    if (!_videoFailure && !_window.StartVideo())
        _videoFailure = "can't open a window: " + _window.lastError() +
                        ". To play without a window run 'kitefight --headless'.";
    if (!_videoFailure) return true;
    error = *_videoFailure;
    return false;
}

bool SdlPlatform::Open(std::string& error) {
    if (!StartVideo(error)) return false;
    // fontconfig reads its configuration on a worker while the window opens; the first text takes
    // its answer.
    engine::sdl::PrefetchFontFiles();
    engine::sdl::WindowOptions options;
    if (!_window.Open(options)) {
        error = "can't open a window: " + _window.lastError() +
                ". To play without a window run 'kitefight --headless'.";
        return false;
    }
    engine::sdl::InstallUrlHandler();
    engine::Log::Info("Window open ({} renderer).", _window.rendererName());
    return true;
}

void SdlPlatform::Close() {
    // The devices hold a pointer to _window, so they have to go before it is closed.
    DetachDevices();
    _window.Close();
    _videoFailure.reset();
}

void SdlPlatform::AttachDevices() {
    if (!_devices) _devices = std::make_unique<engine::sdl::SdlDevices>(&_window);
}

void SdlPlatform::DetachDevices() { _devices.reset(); }

void SdlPlatform::Pace(int targetFrameRate) {
    // Vsync usually paces the frames; without it, sleep off what is left of the frame.
    if (targetFrameRate <= 0) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t budget = frequency / static_cast<uint64_t>(targetFrameRate);
    const uint64_t now = SDL_GetPerformanceCounter();
    // At 60 frames a second and a counter of 1,000,000 ticks a second the budget is 16,666 ticks.
    // If 10,000 have passed, 6,666 are left, which is 6 whole ms, and the delay is 5 ms: the spare
    // millisecond allows for SDL_Delay sleeping too long. On the first call _frameStart is 0 and
    // nothing is slept.
    if (_frameStart != 0 && now - _frameStart < budget) {
        const uint64_t remainingMs = (budget - (now - _frameStart)) * 1000 / frequency;
        if (remainingMs > 1) SDL_Delay(static_cast<uint32_t>(remainingMs - 1));
    }
    _frameStart = SDL_GetPerformanceCounter();
}

}  // namespace kitefight
