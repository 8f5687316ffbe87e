#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/PixelJob.h"

namespace engine {

// A picture in memory: RGBA, 8 bits per channel, row-major from the top-left corner.
// Backends upload it on first use and again whenever `version` changes.
//
// A texture may be made with a pixel source instead of pixels: its size is known at once, but its
// pixels are made the first time anything reads or writes them (a backend's upload, a screenshot, a
// test), so a picture nobody draws costs no memory and no time. A TexturePainter may make them ahead
// on a worker; reading them then waits only if that worker is still at it. Pixel access is for the
// main thread.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height);
    // A width x height texture whose pixels come from `source` on first use. The source must return
    // width x height pixels (fewer or more is a programmer error; the texture then reads transparent).
    Texture(int width, int height, PixelJob::Source source);
    // A copy has its own pixels: those of a pending original are made first.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&&) = default;
    Texture& operator=(Texture&&) = default;

    int width() const { return _width; }
    int height() const { return _height; }
    uint64_t uid() const { return _uid; }
    uint32_t version() const { return _version; }

    // Pixels packed as 0xAABBGGRR (byte order R, G, B, A in memory on little-endian machines).
    // Both make the pixels first when they are still to be made.
    const std::vector<uint32_t>& pixels() const {
        if (_job) MakePixels();
        return _pixels;
    }
    std::vector<uint32_t>& MutablePixels() {
        if (_job) MakePixels();
        ++_version;
        return _pixels;
    }
    // True while the pixels are still to be made.
    bool pending() const { return _job != nullptr; }
    // The job making the pixels, for a painter that makes them ahead; null once they are made.
    std::shared_ptr<PixelJob> pendingJob() const { return _job; }
    // Forgets the pixels (and any source) and takes `source` for them, keeping the size.
    void SetPixelSource(PixelJob::Source source);
    // Resizing clears every pixel to transparent black (and drops a pixel source).
    void Resize(int width, int height);
    // Points outside the picture are ignored by SetPixel and read as Color::Clear() by GetPixel.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;

private:
    int _width = 0;
    int _height = 0;
    uint64_t _uid = NextUid();
    uint32_t _version = 1;
    // Made on first use when a source is pending, hence mutable behind the const reader.
    mutable std::vector<uint32_t> _pixels;
    mutable std::shared_ptr<PixelJob> _job;
    void MakePixels() const;
    static uint64_t NextUid();
};

}  // namespace engine
