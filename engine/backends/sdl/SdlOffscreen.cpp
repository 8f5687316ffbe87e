/*
 * Builds surface, renderer and drawer in that order, each on the one before, and takes them down
 * in reverse.
 */
#include "engine/backends/sdl/SdlOffscreen.h"

namespace engine::sdl {

SdlOffscreen::SdlOffscreen(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        _error = SDL_GetError();
        return;
    }
    _drawer = std::make_unique<SdlDrawer>(_renderer);
}

SdlOffscreen::~SdlOffscreen() {
    _drawer.reset();  // its textures belong to the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlOffscreen::Draw(const DrawList& list) {
    if (!_drawer) return;
    _drawer->Draw(list);
    // SDL may queue drawing commands; unflushed ones would be missing from the surface's pixels.
    SDL_RenderFlush(_renderer);
}

}  // namespace engine::sdl
