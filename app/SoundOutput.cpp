#include "app/SoundOutput.h"

#include <SDL.h>

#include <string>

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
    if (headless) return;
    std::string error;
    _output = engine::openal::OpenAlOutput::OpenDevice(error);
    if (!_output) {
        engine::Log::Warning("No sound device ({}); the game runs without sound.", error);
        return;
    }
    engine::AudioSystem::Current().SetOutput(_output.get());
    SDL_AddEventWatch(&FollowBackground, nullptr);
    engine::Log::Info("Sound on {} ({} Hz).", _output->deviceName(), _output->frequency());
}

SoundOutput::~SoundOutput() {
    if (!_output) return;
    SDL_DelEventWatch(&FollowBackground, nullptr);
    if (engine::AudioSystem::HasCurrent()) engine::AudioSystem::Current().SetOutput(nullptr);
}

}  // namespace kitefight
