/*
 * Holds a texture's packed pixels, either owned outright or supplied on demand by a PixelJob.
 * Setting a source or recipe only stores the job; GetPixel or SetPixel later fetches its result
 * through MakePixels. _held says the pixels are in memory now, while _made stays true after
 * ReleasePixels lets them go. Setting a job, resizing and editing raise _version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {

// Red takes the lowest byte and alpha the highest, so opaque red packs to 0xFF0000FF; Unpack reads
// the same order.
uint32_t Pack(Color color) {
    return uint32_t{color.r8()} | (uint32_t{color.g8()} << 8) | (uint32_t{color.b8()} << 16) |
           (uint32_t{color.a8()} << 24);
}

Color Unpack(uint32_t packed) {
    return Color::FromRGBA8(static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                            static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24));
}

}  // namespace

Texture::Texture(int width, int height) { Resize(width, height); }

Texture::Texture(int width, int height, PixelJob::Source source)
    : _width(std::max(width, 0)), _height(std::max(height, 0)) {
    SetPixelSource(std::move(source));
}

Texture::Texture(int width, int height, PixelJob::Recipe recipe)
    : _width(std::max(width, 0)), _height(std::max(height, 0)) {
    SetPixelRecipe(std::move(recipe));
}

Texture::Texture(const Texture& other) : Asset(other) { *this = other; }

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    Asset::operator=(other);
    const std::vector<uint32_t>& pixels = other.pixels();
    _width = other._width;
    _height = other._height;
    _uid = other._uid;
    _version = other._version;
    _pixels = pixels;
    _job.reset();
    _made = _held = true;
    return *this;
}

void Texture::TakeJob(std::shared_ptr<PixelJob> job) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint32_t>().swap(_pixels);
    _job = std::move(job);
    _made = _held = false;
    ++_version;
}

void Texture::SetPixelSource(PixelJob::Source source) {
    assert(source && "a pixel source is a callable");
    TakeJob(std::make_shared<PixelJob>(std::move(source)));
}

void Texture::SetPixelRecipe(PixelJob::Recipe recipe) {
    assert(recipe && "a pixel recipe is a callable");
    TakeJob(std::make_shared<PixelJob>(std::move(recipe)));
}

void Texture::MakePixels() const {
    const size_t expected = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    // Only a moved-from texture is without its job here; it reads transparent.
    std::vector<uint32_t> made;
    if (_job) {
        made = _job->Take();
        assert(made.size() == expected && "a pixel source returns width x height pixels");
        // Only a job that can make the pixels again is worth keeping.
        if (!_job->ready()) _job.reset();
    }
    // Where asserts are compiled out, a result of the wrong size is replaced by transparent
    // pixels, so indexing by width and height stays in range.
    if (made.size() != expected) made.assign(expected, 0u);
    _pixels = std::move(made);
    _made = _held = true;
}

// Refuses unless the job can make the pixels again, so edited, resized or copied textures keep
// theirs. The version stays as it is because the picture has not changed.
bool Texture::ReleasePixels() const {
    if (!_held || !_job || !_job->ready()) return false;
    std::vector<uint32_t>().swap(_pixels);
    _held = false;
    return true;
}

// The pixels are made before the job is dropped, since MakePixels takes them from it. If the job
// stayed after an edit, ReleasePixels could discard the edit and a later read would bring back the
// unedited picture.
void Texture::Own() {
    if (!_held) MakePixels();
    _job.reset();
}

// The old picture is discarded, not rescaled, even when the size stays the same.
void Texture::Resize(int width, int height) {
    _job.reset();
    _made = _held = true;
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0u);
    ++_version;
}

void Texture::SetPixel(int x, int y, Color color) {
    // Checked before Own, so an ignored write neither makes pixels nor drops the job.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    Own();
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = Pack(color);
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    if (!_held) MakePixels();
    return Unpack(_pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)]);
}

uint64_t Texture::NextUid() {
    // Uids are never reused, so a backend's cache can tell a new texture from a freed one.
    static std::atomic<uint64_t> next{1};
    // Relaxed ordering is enough: only the uniqueness of the number matters, and no other data is
    // published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
