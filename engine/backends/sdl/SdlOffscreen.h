#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/SdlDrawer.h"

namespace engine::sdl {

// An off-screen RGB888 surface drawn by SDL's software renderer: no window and no display needed.
// Screenshots, pixel tests and the software benchmarks draw here.
class SdlOffscreen {
public:
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    // False when the surface or the renderer could not be made; error() says why.
    bool ok() const { return _drawer != nullptr; }
    const std::string& error() const { return _error; }

    // Draws the list over the whole surface and waits until it is on it.
    void Draw(const DrawList& list);

    SDL_Surface* surface() const { return _surface; }
    SDL_Renderer* renderer() const { return _renderer; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlDrawer> _drawer;
    std::string _error;
};

}  // namespace engine::sdl
