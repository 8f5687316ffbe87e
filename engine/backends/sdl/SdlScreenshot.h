#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace engine::sdl {

// Draws a list with SDL's software renderer into an off-screen RGB surface of width x height
// pixels (the reference frame letterboxed into it). Needs no window and no display.

// Saves the drawing as a PNG file. True only when every byte reached the file; otherwise false with
// the reason in `error`, and a partly written regular file is removed.
bool SaveScreenshot(const DrawList& list, const std::string& path, std::string& error, int width = 1920,
                    int height = 1080);

// The drawn pixels, row-major from the top-left, packed like Texture pixels (0xAABBGGRR, alpha
// 255). False (and `pixels` empty) on failure.
bool RenderToPixels(const DrawList& list, std::vector<uint32_t>& pixels, int width = 1920, int height = 1080);

// A pixel of RenderToPixels as a colour.
inline Color PixelColor(uint32_t packed) {
    return Color::FromRGBA8(static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                            static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24));
}

}  // namespace engine::sdl
