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
//
// Filling pixels is most of a frame's cost on a GL driver that rasterises on the CPU, so pixels
// nobody sees are not drawn and the backdrop is not filtered anew each frame. Whatever lies under
// the last opaque rectangle over the whole frame (the sky, a menu backdrop) is skipped; only the
// bars beside the frame are painted black, not the whole output; the backdrop stops where an opaque
// polygon drawn later (the ground) spans the frame's width down to its bottom; and the backdrop with
// the commands after it that stay the same from one frame to the next is drawn once into a texture
// of the output's size and copied from there, pixel for pixel. The picture stays the same.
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

    // The renderer lost what was drawn into its targets (SDL_RENDER_TARGETS_RESET): the still
    // copy is drawn anew next frame. After SDL_RENDER_DEVICE_RESET every texture is lost too, so
    // `texturesToo` lets go of all of them (uploaded pictures and text), to be made again on use.
    void ForgetDrawnPixels(bool texturesToo);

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

    // The opaque rectangle at the start of a command that hides everything drawn before it.
    struct Backdrop {
        bool found = false;
        size_t command = 0;
        RectDraw rect;
        const CachedTexture* texture = nullptr;
    };

    // The backdrop and the commands after it that are as they were last frame (the still layers:
    // sky, ground and scenery while the camera stands, a menu's pictures), drawn once into a texture
    // of the output's size and copied from there pixel for pixel: copying costs a rasteriser on the
    // CPU much less than filtering and blending them anew.
    struct StillCopy {
        SDL_Texture* texture = nullptr;
        int width = 0;  // the output's size
        int height = 0;
        bool valid = false;
        bool broken = false;  // making one failed: the renderer cannot
        uint64_t lastUse = 0;
        SDL_Rect clip{};
        Letterbox mapping;
        std::vector<uint64_t> keys;  // of the commands it holds, the backdrop's first
    };

    Backdrop FindBackdrop(const DrawList& list);
    // How many commands from the backdrop on the still copy holds for this frame (making it anew
    // when more of them stood still since last frame); 0 when the frame is drawn without it.
    size_t PrepareStillCopy(const DrawList& list, const Backdrop& backdrop, int outputWidth,
                            int outputHeight);
    // Surface rows from the returned one down are covered by opaque polygons of commands[first...].
    float CoveredFrom(const DrawList& list, size_t first);
    void DrawOne(const DrawList& list, const DrawCommand& command);
    // The top, in reference pixels, of the band from there down to the clip's bottom edge, across
    // the clip's width, that the opaque convex polygons of `command` cover; the clip's bottom when none.
    float CoveredBandTop(const DrawList& list, const DrawCommand& command);
    void DrawTriangles(const DrawList& list, const DrawCommand& command, uint32_t firstVertex = 0);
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
    SDL_Rect _clip{};       // the frame's pixels: everything is drawn within
    Rect _clipReference{};  // the same in reference pixels
    uint64_t _frame = 0;
    std::unordered_map<uint64_t, CachedTexture> _textures;
    std::vector<SDL_Vertex> _batch;
    bool _batchOpaque = true;
    StillCopy _still;
    std::vector<uint64_t> _keys;      // this frame's commands from the backdrop on
    std::vector<uint64_t> _lastKeys;  // last frame's
    bool _softwareRenderer = false;
};

}  // namespace engine::sdl
