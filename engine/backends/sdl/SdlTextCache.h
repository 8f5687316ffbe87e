#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/DrawList.h"

namespace engine::sdl {

// Text strings rendered once into white textures (tinted when drawn), kept for reuse and
// dropped least recently used first beyond `capacity`. Fonts are opened per pixel size.
//
// Without any font the first request of the run logs "No font found: install the fonts-dejavu-core package"
// and every request gives null: text is skipped and the game goes on.
class SdlTextCache {
public:
    struct Entry {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        TextAlign align = TextAlign::Center;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUse = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer, size_t capacity = 256);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The texture of `text` at `pixelSize`, broken into lines no wider than `wrapWidth` pixels
    // where it would not fit (0: only at line breaks), lines aligned by `align`. Null when the
    // text cannot be drawn.
    const Entry* Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align,
                     uint64_t frame);

    size_t size() const { return _entries.size(); }
    size_t capacity() const { return _capacity; }
    void SetCapacity(size_t capacity);
    bool hasFont();
    void Clear();

private:
    TTF_Font* Font(int pixelSize, bool bold);
    void EvictOldest();

    SDL_Renderer* _renderer;
    size_t _capacity;
    bool _ttfReady = false;
    std::unordered_map<uint64_t, Entry> _entries;
    std::unordered_map<uint32_t, TTF_Font*> _fonts;  // key: pixel size * 2 + bold
    std::string _scratch;
};

}  // namespace engine::sdl
