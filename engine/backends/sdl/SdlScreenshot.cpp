#include "engine/backends/sdl/SdlScreenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

constexpr int kMaxSide = 16384;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// Draws into a new RGB888 surface; null (and logged) on failure.
SurfacePtr DrawOffscreen(const DrawList& list, int width, int height, const char* what) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::Error("{}: invalid size {}x{}", what, width, height);
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) {
        Log::Error("{}: {}", what, SDL_GetError());
        return nullptr;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        Log::Error("{}: {}", what, SDL_GetError());
        return nullptr;
    }
    {
        SdlDrawer drawer(renderer.get());
        drawer.Draw(list);
        SDL_RenderFlush(renderer.get());
    }
    return surface;
}

}  // namespace

bool SaveScreenshot(const DrawList& list, const std::string& path, int width, int height) {
    SurfacePtr surface = DrawOffscreen(list, width, height, "Screenshot failed");
    if (!surface) return false;
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::Error("Screenshot failed: cannot write \"{}\": {}", path, IMG_GetError());
        return false;
    }
    return true;
}

bool RenderToPixels(const DrawList& list, std::vector<uint32_t>& pixels, int width, int height) {
    pixels.clear();
    SurfacePtr surface = DrawOffscreen(list, width, height, "Drawing to memory failed");
    if (!surface) return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0) {
        Log::Error("Drawing to memory failed: {}", SDL_GetError());
        pixels.clear();
        return false;
    }
    // RGB888 has no alpha byte; the frame is opaque.
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    return true;
}

}  // namespace engine::sdl
