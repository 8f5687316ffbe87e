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
// dropped least recently used first beyond `capacity`. Fonts are opened per pixel size, a few at a
// time (the least recently used is closed first).
//
// A text whose size changes frame after frame (a dialog scaling in) would leave a texture and a
// font behind for every size it passes through; the size made in the frame before is let go when
// the next one is made, so a text at rest keeps its texture and a scaling one holds at most two.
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
        uint64_t made = 0;    // the frame it was rendered in
        uint64_t family = 0;  // the text, boldness and alignment, whatever the size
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
    size_t openFontCount() const { return _fonts.size(); }
    size_t capacity() const { return _capacity; }
    void SetCapacity(size_t capacity);
    bool hasFont();
    void Clear();

private:
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };

    TTF_Font* Font(int pixelSize, bool bold, uint64_t frame);
    void EvictOldest();
    void Erase(std::unordered_map<uint64_t, Entry>::iterator it);

    SDL_Renderer* _renderer;
    size_t _capacity;
    bool _ttfReady = false;
    std::unordered_map<uint64_t, Entry> _entries;
    std::unordered_map<uint32_t, OpenFont> _fonts;   // key: pixel size * 2 + bold
    std::unordered_map<uint64_t, uint64_t> _latest;  // family -> the key of its last rendered entry
    std::string _scratch;
};

}  // namespace engine::sdl
