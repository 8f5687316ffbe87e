#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

// A picture in memory: RGBA, 8 bits per channel, row-major from the top-left corner.
// Backends upload it on first use and again whenever `version` changes.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    uint64_t uid() const { return _uid; }
    uint32_t version() const { return _version; }

    // Pixels packed as 0xAABBGGRR (byte order R, G, B, A in memory on little-endian machines).
    const std::vector<uint32_t>& pixels() const { return _pixels; }
    std::vector<uint32_t>& MutablePixels() {
        ++_version;
        return _pixels;
    }
    // Resizing clears every pixel to transparent black.
    void Resize(int width, int height);
    // Points outside the picture are ignored by SetPixel and read as Color::Clear() by GetPixel.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;

private:
    int _width = 0;
    int _height = 0;
    uint64_t _uid = NextUid();
    uint32_t _version = 1;
    std::vector<uint32_t> _pixels;
    static uint64_t NextUid();
};

}  // namespace engine
