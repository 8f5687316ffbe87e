#include "engine/backends/sdl/SdlScreenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

constexpr int kMaxSide = 16384;

// Draws into a new off-screen surface; null (and logged) on failure.
std::unique_ptr<SdlOffscreen> DrawOffscreen(const DrawList& list, int width, int height, const char* what) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::Error("{}: invalid size {}x{}", what, width, height);
        return nullptr;
    }
    auto target = std::make_unique<SdlOffscreen>(width, height);
    if (!target->ok()) {
        Log::Error("{}: {}", what, target->error());
        return nullptr;
    }
    target->Draw(list);
    return target;
}

}  // namespace

bool SaveScreenshot(const DrawList& list, const std::string& path, int width, int height) {
    const auto target = DrawOffscreen(list, width, height, "Screenshot failed");
    if (!target) return false;
    if (IMG_SavePNG(target->surface(), path.c_str()) != 0) {
        Log::Error("Screenshot failed: cannot write \"{}\": {}", path, IMG_GetError());
        return false;
    }
    return true;
}

bool RenderToPixels(const DrawList& list, std::vector<uint32_t>& pixels, int width, int height) {
    pixels.clear();
    const auto target = DrawOffscreen(list, width, height, "Drawing to memory failed");
    if (!target) return false;
    const SDL_Surface* surface = target->surface();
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
