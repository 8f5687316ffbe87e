/*
 * Turns a draw list into a PNG file or an array of pixels without a window. Both ways draw into a
 * fresh off-screen surface that lives for one call. For a file, the surface is encoded into memory
 * first and the bytes are written in a second step, so a failed drawing or encoding leaves the
 * path untouched. For pixels, the surface is converted into the caller's vector and its alpha is
 * filled in afterwards.
 */
#include "engine/backends/sdl/SdlScreenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

// With both sides at this limit a surface takes 16384 * 16384 * 4 bytes, 1 GiB, and a row's width
// * 4 bytes stays well within an int.
constexpr int kMaxSide = 16384;

// Draws into a new off-screen surface; null, with the reason in `error`, on failure.
std::unique_ptr<SdlOffscreen> DrawOffscreen(const DrawList& list, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = fmt::format("invalid size {}x{}", width, height);
        return nullptr;
    }
    auto target = std::make_unique<SdlOffscreen>(width, height);
    if (!target->ok()) {
        error = target->error();
        return nullptr;
    }
    target->Draw(list);
    return target;
}

// An SDL stream that appends what is written to a byte buffer, so the PNG is whole in memory
// before the file is touched and the file's own write can be checked.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    size_t at = 0;

    // EncodePng puts the stream's address in data1; the callbacks are static functions, so this is
    // how they reach their buffer.
    static MemoryStream& Of(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

    static Sint64 SDLCALL Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
    static Sint64 SDLCALL Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemoryStream& s = Of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                                    : static_cast<Sint64>(s.bytes.size());
        // A position past the end is accepted: the next Write grows the buffer up to it, and
        // resize fills the gap with zeros.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        s.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(s.at);
    }
    static size_t SDLCALL Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t SDLCALL Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        MemoryStream& s = Of(rw);
        const size_t n = size * count;
        if (n == 0) return count;
        // Bytes already there are overwritten and only the rest is added: with 10 bytes held and
        // at = 8, writing 4 needs 12, so two are replaced and two appended.
        if (s.at + n > s.bytes.size()) s.bytes.resize(s.at + n);
        std::memcpy(s.bytes.data() + s.at, data, n);
        s.at += n;
        return count;
    }
    static int SDLCALL Close(SDL_RWops*) { return 0; }
};

bool EncodePng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& error) {
    MemoryStream stream;
    // SDL_FreeRW frees the SDL_RWops alone without calling close; the MemoryStream behind it lives
    // on this function's stack.
    const std::unique_ptr<SDL_RWops, void (*)(SDL_RWops*)> owned(SDL_AllocRW(), &SDL_FreeRW);
    SDL_RWops* rw = owned.get();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->size = &MemoryStream::Size;
    rw->seek = &MemoryStream::Seek;
    rw->read = &MemoryStream::Read;
    rw->write = &MemoryStream::Write;
    rw->close = &MemoryStream::Close;
    // The 0 tells SDL_image to leave the stream open, since `owned` frees it.
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
    if (!encoded || stream.bytes.empty()) {
        error = std::string("can't encode the PNG: ") + IMG_GetError();
        return false;
    }
    png = std::move(stream.bytes);
    return true;
}

std::string ErrnoText(int code) { return std::generic_category().message(code); }

// Writes every byte or reports why not. A full disk may show only when the file is closed.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = fmt::format("cannot write \"{}\": {}", path, ErrnoText(errno));
        return false;
    }
    // Holds the first error, as a later call may fail with a less telling code. fclose runs
    // whatever happened before it, so the handle is released on failure too.
    int failure = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) failure = errno;
    if (std::fflush(file) != 0 && failure == 0) failure = errno;
    if (std::fclose(file) != 0 && failure == 0) failure = errno;
    if (failure == 0) return true;
    error = fmt::format("cannot write \"{}\" completely: {}", path, ErrnoText(failure));
    // A partial picture must not pass for a screenshot; a device or other special file is left alone.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return false;
}

}  // namespace

bool SaveScreenshot(const DrawList& list, const std::string& path, std::string& error, int width,
                    int height) {
    const auto target = DrawOffscreen(list, width, height, error);
    if (!target) return false;
    std::vector<uint8_t> png;
    return EncodePng(target->surface(), png, error) && WriteFile(path, png, error);
}

bool RenderToPixels(const DrawList& list, std::vector<uint32_t>& pixels, int width, int height) {
    pixels.clear();
    std::string error;
    const auto target = DrawOffscreen(list, width, height, error);
    if (!target) {
        Log::Error("Drawing to memory failed: {}", error);
        return false;
    }
    const SDL_Surface* surface = target->surface();
    // DrawOffscreen has refused sizes of zero or below, so these casts can't turn a negative side
    // into a huge one.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The surface's rows are pitch bytes apart and may be padded; the output's are packed at width
    // * 4.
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
