#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/backends/sdl/SdlTextCache.h"
#include "engine/render/DrawList.h"

namespace engine::sdl {

// Draws a DrawList into an SDL renderer (a window's or a software one), the reference frame
// letterboxed into the renderer's output with black bars.
//
// Textures are uploaded once per Texture uid and again when its version changes; textures not
// drawn for a while are released. Axis-aligned rectangles (the sky, panels, most sprites on
// screen) are blitted; everything else goes through SDL_RenderGeometry. Text is drawn with
// SDL_ttf at the output's pixel size, so it stays sharp at every window size.
class SdlDrawer {
public:
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Clears the whole output to black and draws the list into the letterboxed frame. Does not
    // present.
    void Draw(const DrawList& list);
    void Draw(const DrawList& list, const Letterbox& mapping);

    SDL_Renderer* renderer() const { return _renderer; }
    SdlTextCache& text() { return _text; }
    size_t cachedTextureCount() const { return _textures.size(); }
    // Uploads (or refreshes) a texture now; null for an empty texture or on failure.
    SDL_Texture* TextureFor(const Texture& texture);

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        bool failed = false;  // creating it failed for this version
        uint64_t lastUse = 0;
    };

    // An axis-aligned rectangle of one colour, blitted instead of rasterised.
    struct RectDraw {
        SDL_FRect dst{};
        SDL_Rect src{};
        SDL_Color color{};
        int flip = SDL_FLIP_NONE;
    };

    void DrawTriangles(const DrawList& list, const DrawCommand& command);
    void DrawText(const DrawList& list, const DrawCommand& command);
    // Whether the six vertices at `quad` are such a rectangle (and how to blit it).
    bool PlanRect(const DrawVertex* quad, const CachedTexture* texture, RectDraw& rect) const;
    void DrawRect(const RectDraw& rect, const CachedTexture* texture);
    void AppendTriangle(const DrawVertex* triangle);
    void Flush(const CachedTexture* texture);
    CachedTexture* Upload(const Texture& texture);
    void ReleaseUnused();

    SDL_Renderer* _renderer;
    SdlTextCache _text;
    Letterbox _mapping;
    uint64_t _frame = 0;
    std::unordered_map<uint64_t, CachedTexture> _textures;
    std::vector<SDL_Vertex> _batch;
    bool _batchOpaque = true;
    bool _softwareRenderer = false;
};

}  // namespace engine::sdl
