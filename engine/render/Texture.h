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
//
// A texture made with a recipe that gives its pixels back cheaply (a picture cache) may let its copy
// go once a backend has uploaded it (ReleasePixels): the next read makes them again, the same
// pixels under the same version, so a screenshot still reads what is drawn.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height);
    // A width x height texture whose pixels come from `source` on first use. The source must return
    // width x height pixels (fewer or more is a programmer error; the texture then reads transparent).
    Texture(int width, int height, PixelJob::Source source);
    // As above, from a recipe that may say its pixels can be made again cheaply.
    Texture(int width, int height, PixelJob::Recipe recipe);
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
        if (!_held) MakePixels();
        return _pixels;
    }
    // Writing the pixels makes them the texture's own: its recipe no longer describes them.
    std::vector<uint32_t>& MutablePixels() {
        Own();
        ++_version;
        return _pixels;
    }
    // True while the pixels have never been read (they may have been made ahead).
    bool pending() const { return !_made; }
    // The job making the pixels, for a painter that makes them ahead; null once they were read.
    std::shared_ptr<PixelJob> pendingJob() const { return _made ? nullptr : _job; }
    // True while the pixels are in memory (a texture that let them go, or is pending, makes them
    // on the next read).
    bool holdsPixels() const { return _held; }
    // Lets the pixels go when the recipe makes them again cheaply; true when it did. For a backend
    // that has its own copy: the pixels are made again, unchanged, should anything read them.
    bool ReleasePixels() const;
    // Forgets the pixels (and any source) and takes `source` for them, keeping the size.
    void SetPixelSource(PixelJob::Source source);
    void SetPixelRecipe(PixelJob::Recipe recipe);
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
    // The job that makes the pixels; kept after they are made when it can make them again.
    mutable std::shared_ptr<PixelJob> _job;
    mutable bool _made = true;  // the pixels were read at least once
    mutable bool _held = true;  // _pixels holds them
    void MakePixels() const;
    void Own();
    void TakeJob(std::shared_ptr<PixelJob> job);
    static uint64_t NextUid();
};

}  // namespace engine
