#include "app/SoundOutput.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/openal/OpenAlOutput.h"
#include "engine/log/Log.h"

namespace kitefight {

namespace {

// A phone sends the app to the background and back; desktops never do.
int FollowBackground(void* /*userdata*/, SDL_Event* event) {
    if (!engine::AudioSystem::HasCurrent()) return 0;
    if (event->type == SDL_APP_WILLENTERBACKGROUND) engine::AudioSystem::Current().SetSuspended(true);
    if (event->type == SDL_APP_DIDENTERFOREGROUND) engine::AudioSystem::Current().SetSuspended(false);
    return 0;
}

}  // namespace

SoundOutput::SoundOutput(bool headless) {
    if (headless) {
        // Nothing to open; nothing to say.
        _attached = true;
        return;
    }
#ifdef __EMSCRIPTEN__
    // The page has no threads, and its device opens at once: attached here when the model exists.
    _output = engine::openal::OpenAlOutput::OpenDevice(_error);
    _opened = true;
    if (engine::AudioSystem::HasCurrent()) Attach();
#else
    // The worker touches only _output and _error until it sets _opened; the main thread reads them
    // only after.
    _opener = std::thread([this] {
        _output = engine::openal::OpenAlOutput::OpenDevice(_error);
        _opened.store(true, std::memory_order_release);
    });
#endif
}

SoundOutput::~SoundOutput() {
    if (_opener.joinable()) _opener.join();
    if (!_output || !_attached) return;
    SDL_DelEventWatch(&FollowBackground, nullptr);
    if (engine::AudioSystem::HasCurrent() && engine::AudioSystem::Current().output() == _output.get())
        engine::AudioSystem::Current().SetOutput(nullptr);
}

void SoundOutput::AttachWhenOpen() {
    if (_attached || !_opened.load(std::memory_order_acquire) || !engine::AudioSystem::HasCurrent()) return;
    Attach();
}

void SoundOutput::WaitAndAttach() {
    if (_attached) return;
    if (_opener.joinable()) _opener.join();
    if (engine::AudioSystem::HasCurrent()) Attach();
}

void SoundOutput::Attach() {
    if (_opener.joinable()) _opener.join();
    _attached = true;
    if (!_output) {
        engine::Log::Warning("No sound device ({}); the game runs without sound.", _error);
        return;
    }
    engine::AudioSystem::Current().SetOutput(_output.get());
    SDL_AddEventWatch(&FollowBackground, nullptr);
    engine::Log::Info("Sound on {} ({} Hz).", _output->deviceName(), _output->frequency());
}

}  // namespace kitefight
