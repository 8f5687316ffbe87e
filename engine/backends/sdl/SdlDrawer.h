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
//
// The commands at the end of the list that stand still above ones that move (a dialog over the
// flying kites) are drawn once into a texture of their bounds with their coverage kept, and laid over
// what moves with one premultiplied copy a frame, where the renderer can blend that way (the GL
// renderers can, the software one cannot) and where that fills fewer pixels than drawing them does.
// The picture then differs from one drawn afresh only by the rounding of blending in another order
// (coverage-weighted colour kept in 8 bits): two units of 255 at most on a channel, where the group
// is see-through.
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

    // How the last frame was drawn: how many of its commands came from the still copy (the backdrop
    // counted) and from the still group above what moves.
    struct FrameStats {
        size_t fromStillCopy = 0;
        size_t fromStillGroup = 0;
        bool madeStillGroup = false;  // drew the group's commands into it this frame
    };
    const FrameStats& lastFrame() const { return _stats; }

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

    // The commands at the list's end that stood still since last frame, above some that did not,
    // drawn once into a texture of their bounds (output pixels) and copied over the frame from there.
    struct StillGroup {
        SDL_Texture* canvas = nullptr;   // drawn into
        SDL_Texture* texture = nullptr;  // its pixels, copied over the frame
        int textureWidth = 0;            // of both
        int textureHeight = 0;
        SDL_Rect bounds{};  // where it goes; its pixels are the texture's from its top-left corner
        bool valid = false;
        bool broken = false;  // making one failed: the renderer cannot
        uint64_t lastUse = 0;
        SDL_Rect clip{};
        Letterbox mapping;
        std::vector<uint64_t> keys;     // of the commands it holds
        std::vector<uint64_t> weighed;  // of the still commands it was chosen from
    };

    Backdrop FindBackdrop(const DrawList& list);
    // Whether pixels drawn with the frame `clip` and `mapping` land where this frame's would.
    bool DrawnAsNow(const SDL_Rect& clip, const Letterbox& mapping) const;
    // How many commands from the backdrop on the still copy holds for this frame (making it anew
    // when more of them stood still since last frame); 0 when the frame is drawn without it.
    size_t PrepareStillCopy(const DrawList& list, const Backdrop& backdrop, int outputWidth,
                            int outputHeight);
    // The first of the commands from `next` on that the still group holds this frame (making it
    // when they stood still since last frame); the list's size when there is none. Follows
    // PrepareStillCopy, whose keys it reads.
    size_t PrepareStillGroup(const DrawList& list, const Backdrop& backdrop, size_t next);
    // Chooses the group among the `count` still commands from `first` on (their keys), making it
    // when it changed; returns its first command, the list's size when none pays.
    size_t WeighStillGroup(const DrawList& list, size_t first, const uint64_t* keys, size_t count);
    // Draws commands[first...] into the group's texture; false when the renderer cannot.
    bool MakeStillGroup(const DrawList& list, size_t first, const SDL_Rect& bounds, const uint64_t* keys);
    void DropStillGroupTextures();
    // Surface rows from the returned one down are covered by opaque polygons of commands[first...].
    float CoveredFrom(const DrawList& list, size_t first);
    void DrawOne(const DrawList& list, const DrawCommand& command);
    // The top, in reference pixels, of the band from there down to the clip's bottom edge, across
    // the clip's width, that the opaque convex polygons of `command` cover; the clip's bottom when none.
    float CoveredBandTop(const DrawList& list, const DrawCommand& command);
    void DrawTriangles(const DrawList& list, const DrawCommand& command, uint32_t firstVertex = 0);
    void DrawText(const DrawList& list, const DrawCommand& command);
    // The text's texture and where it goes; null when the text draws nothing.
    const SdlTextCache::Entry* PlaceText(const DrawList& list, const DrawCommand& command, SDL_FRect& dst);
    // The output pixels a command may touch, clipped to the frame (empty when none), and about how
    // many of them it fills.
    SDL_Rect BoundsOf(const DrawList& list, const DrawCommand& command, int64_t& filled);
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
    StillGroup _group;
    SDL_BlendMode _premultiplied = SDL_BLENDMODE_INVALID;
    FrameStats _stats;
    std::vector<uint64_t> _keys;      // this frame's commands from the backdrop on
    std::vector<uint64_t> _lastKeys;  // last frame's
    bool _softwareRenderer = false;
};

}  // namespace engine::sdl
