/*
 * Turns a string with its size and style into a texture, rendered on the first request and handed
 * out again while it is kept. A request is looked up by hash and the stored fields are compared
 * before an entry is used; on a miss a font is found or opened, room is made by dropping the entry
 * unused longest, and the result is stored. The caller's frame number is the clock for fonts and
 * textures alike, so it should not run backwards. The textures belong to the renderer, which must
 * outlive the cache.
 */
#include "engine/backends/sdl/SdlTextCache.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/backends/sdl/FontLocator.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

constexpr size_t kMaxFonts = 8;
// Said once per run, however many drawers (screenshots) ask.
bool reportedNoFont = false;
constexpr int kMaxPixelSize = 1024;

// Mixes the parts in one by one, with shifts that make their order count. Different requests can
// still give the same key, so Get compares the fields themselves.
uint64_t KeyOf(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    uint64_t h = std::hash<std::string_view>{}(text);
    const uint64_t parts[] = {static_cast<uint64_t>(pixelSize), bold ? 1u : 0u,
                              static_cast<uint64_t>(wrapWidth), static_cast<uint64_t>(align)};
    for (uint64_t part : parts) h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// A capacity of 0 becomes 1: Get evicts while size() >= _capacity, a loop that would not end on an
// empty cache with capacity 0.
SdlTextCache::SdlTextCache(SDL_Renderer* renderer, size_t capacity)
    : _renderer(renderer), _capacity(capacity == 0 ? 1 : capacity) {
    if (TTF_Init() == 0) {
        _ttfReady = true;
    } else {
        Log::Error("Text drawing is off: SDL_ttf failed to start ({})", TTF_GetError());
    }
}

SdlTextCache::~SdlTextCache() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    Clear();
    if (_ttfReady) TTF_Quit();
}

void SdlTextCache::Clear() {
    for (auto& [key, entry] : _entries)
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    _entries.clear();
    _latest.clear();
    for (auto& [key, open] : _fonts) TTF_CloseFont(open.font);
    _fonts.clear();
}

void SdlTextCache::SetCapacity(size_t capacity) {
    _capacity = capacity == 0 ? 1 : capacity;
    while (_entries.size() > _capacity) EvictOldest();
}

bool SdlTextCache::hasFont() { return _ttfReady && !FindFontFile(false).empty(); }

TTF_Font* SdlTextCache::Font(int pixelSize, bool bold, uint64_t frame) {
    if (!_ttfReady) return nullptr;
    // Size 24 gives 48 for regular and 49 for bold, so the two don't share a key.
    const uint32_t key = static_cast<uint32_t>(pixelSize) * 2u + (bold ? 1u : 0u);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        it->second.lastUse = frame;
        return it->second.font;
    }

    const std::string& regular = FindFontFile(false);
    const std::string& boldFile = FindFontFile(true);
    // Without a bold file the regular one serves, opened separately under the bold key.
    const std::string& file = bold && !boldFile.empty() ? boldFile : regular;
    if (file.empty()) {
        if (!reportedNoFont) {
            reportedNoFont = true;
            Log::Error("No font found: install the fonts-dejavu-core package");
        }
        return nullptr;
    }
    // Sizes come and go with the window size and with texts scaling; a handful are in use at a time.
    if (_fonts.size() >= kMaxFonts) {
        auto oldest = std::min_element(_fonts.begin(), _fonts.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        // Textures rendered with this font hold their own pixels and outlast it.
        TTF_CloseFont(oldest->second.font);
        _fonts.erase(oldest);
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        if (!reportedNoFont) {
            reportedNoFont = true;
            Log::Error("No font found: install the fonts-dejavu-core package ({})", TTF_GetError());
        }
        return nullptr;
    }
    _fonts.emplace(key, OpenFont{font, frame});
    return font;
}

void SdlTextCache::EvictOldest() {
    auto oldest = _entries.end();
    uint64_t oldestUse = std::numeric_limits<uint64_t>::max();
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->second.lastUse < oldestUse) {
            oldestUse = it->second.lastUse;
            oldest = it;
        }
    }
    if (oldest != _entries.end()) Erase(oldest);
}

void SdlTextCache::Erase(std::unordered_map<uint64_t, Entry>::iterator it) {
    // The family may already point to a newer size; its record goes only when it names the entry
    // being erased.
    if (auto latest = _latest.find(it->second.family); latest != _latest.end() && latest->second == it->first)
        _latest.erase(latest);
    if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    _entries.erase(it);
}

// The returned pointer holds until its entry is erased, which a later Get, SetCapacity or Clear
// may do; other insertions don't move entries of an unordered_map.
const SdlTextCache::Entry* SdlTextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                             TextAlign align, uint64_t frame) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    if (pixelSize > kMaxPixelSize) pixelSize = kMaxPixelSize;
    if (wrapWidth < 0) wrapWidth = 0;
    const uint64_t key = KeyOf(text, pixelSize, bold, wrapWidth, align);
    if (auto it = _entries.find(key); it != _entries.end()) {
        Entry& entry = it->second;
        if (entry.text == text && entry.pixelSize == pixelSize && entry.bold == bold &&
            entry.wrapWidth == wrapWidth && entry.align == align) {
            entry.lastUse = frame;
            // An entry without a texture is a remembered failure, so the text is not rendered
            // again.
            return entry.texture != nullptr ? &entry : nullptr;
        }
        // A hash collision: the newer text takes the slot.
        Erase(it);
    }

    // The same text made at another size in the frame before, and not drawn since: it is scaling.
    const uint64_t family = KeyOf(text, 0, bold, 0, align);
    // Size 20 made and last used in frame 10 is dropped when size 21 is asked for in frame 11. If
    // frame 11 had already drawn size 20, its lastUse would be 11 and it would stay, since both
    // sizes are in use.
    if (auto latest = _latest.find(family); latest != _latest.end()) {
        auto it = _entries.find(latest->second);
        if (it != _entries.end() && it->second.text == text && it->second.made + 1 == frame &&
            it->second.lastUse + 1 == frame)
            Erase(it);
    }

    TTF_Font* font = Font(pixelSize, bold, frame);
    if (font == nullptr) return nullptr;

    // A string_view need not end in a null character, which SDL_ttf's functions require.
    _scratch.assign(text);
    const SDL_Color white{255, 255, 255, 255};
    int measuredWidth = 0;
    int measuredHeight = 0;
    const bool multiLine = _scratch.find('\n') != std::string::npos;
    // The text is measured only when there is a width to keep to; if measuring fails it counts as
    // fitting.
    const bool tooWide = wrapWidth > 0 &&
                         TTF_SizeUTF8(font, _scratch.c_str(), &measuredWidth, &measuredHeight) == 0 &&
                         measuredWidth > wrapWidth;
    SDL_Surface* surface = nullptr;
    if (multiLine || tooWide) {
        // The alignment is a setting of the font, which other texts share, so it is set before
        // each wrapped rendering.
        TTF_SetFontWrappedAlign(font, WrappedAlign(align));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, _scratch.c_str(), white, tooWide ? wrapWidth : 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, _scratch.c_str(), white);
    }
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    if (surface == nullptr) {
        Log::Warning("Text \"{}\" could not be drawn: {}", _scratch, TTF_GetError());
    } else {
        texture = SDL_CreateTextureFromSurface(_renderer, surface);
        width = surface->w;
        height = surface->h;
        SDL_FreeSurface(surface);
        if (texture == nullptr) Log::Warning("Text \"{}\" could not be drawn: {}", _scratch, SDL_GetError());
    }
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    // A failure is remembered too, so it is reported once rather than every frame.
    while (_entries.size() >= _capacity) EvictOldest();
    Entry entry;
    entry.text = _scratch;
    entry.pixelSize = pixelSize;
    entry.bold = bold;
    entry.wrapWidth = wrapWidth;
    entry.align = align;
    entry.texture = texture;
    entry.width = width;
    entry.height = height;
    entry.lastUse = frame;
    entry.made = frame;
    entry.family = family;
    Entry& stored = _entries.insert_or_assign(key, std::move(entry)).first->second;
    _latest[family] = key;
    return stored.texture != nullptr ? &stored : nullptr;
}

}  // namespace engine::sdl
