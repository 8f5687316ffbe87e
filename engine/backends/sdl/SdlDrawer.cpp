#include "engine/backends/sdl/SdlDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

namespace engine::sdl {

namespace {

// Textures not drawn for this many frames are released (they are uploaded again if they return).
constexpr uint64_t kTextureIdleFrames = 600;
// Positions and texture coordinates this close count as equal when spotting rectangles.
constexpr float kAlignEpsilon = 1e-3f;

// Reference pixels a backdrop's corners may fall short of the drawn area's and still be looked at.
constexpr float kCoverSlack = 1.f;
// Vertices in one fan the backdrop test looks at; the frame builder's clipped quads have fewer.
constexpr int kMaxFanVertices = 16;
// Filled pixels the still group must save to be worth its copy: four of a tiling rasteriser's
// 64-pixel tiles. Below that (a button and its label) the commands are drawn as they are.
constexpr int64_t kLeastGroupSaving = 4 * 64 * 64;

bool Near(float a, float b, float epsilon = kAlignEpsilon) { return std::fabs(a - b) <= epsilon; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

SDL_Color ToSdl(Color c) { return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()}; }
bool SameBytes(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// What a command draws, condensed: equal keys in two frames mean the same pixels (the texture's
// version stands for its pixels).
uint64_t Mix(uint64_t h, uint64_t word) { return (h ^ word) * 0x100000001b3ull + (h >> 29); }
uint64_t MixBytes(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = Mix(h, word);
    }
    for (; i < size; ++i) h = Mix(h, bytes[i]);
    return Mix(h, size);
}
uint64_t KeyOf(const DrawList& list, const DrawCommand& command) {
    uint64_t h = Mix(0xcbf29ce484222325ull, static_cast<uint64_t>(command.kind));
    if (command.texture != nullptr) h = Mix(Mix(h, command.texture->uid()), command.texture->version());
    if (command.kind == DrawCommand::Kind::Triangles) {
        const auto& vertices = list.vertices();
        if (static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size())
            return Mix(h, 1);
        return MixBytes(h, vertices.data() + command.firstVertex, sizeof(DrawVertex) * command.vertexCount);
    }
    const std::string_view text = list.TextOf(command);
    h = MixBytes(h, text.data(), text.size());
    const float numbers[] = {command.rect.x,      command.rect.y,   command.rect.width,
                             command.rect.height, command.fontSize, command.color.r,
                             command.color.g,     command.color.b,  command.color.a};
    h = MixBytes(h, numbers, sizeof(numbers));
    return Mix(Mix(h, static_cast<uint64_t>(command.align)), command.bold ? 1u : 0u);
}

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The polygon's vertical extent along the line x = `x`; false when the line misses it.
bool ExtentAt(const Vector2* polygon, int count, float x, float& yMin, float& yMax) {
    bool hit = false;
    for (int i = 0; i < count; ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % count];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
        float ys[2] = {a.y, b.y};
        int n = 2;
        if (a.x != b.x) {
            ys[0] = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            n = 1;
        }
        for (int k = 0; k < n; ++k) {
            yMin = hit ? std::min(yMin, ys[k]) : ys[k];
            yMax = hit ? std::max(yMax, ys[k]) : ys[k];
            hit = true;
        }
    }
    return hit;
}

// The top of the band [top, area bottom] x [area left, area right] inside a convex polygon; the
// area's bottom when there is none (or the polygon is not convex). Along a convex polygon the upper
// edge's lowest point and the lower edge's highest point over [left, right] lie at one of the two
// ends, so testing the area's left and right edges is enough.
float BandTopOfConvex(const Vector2* polygon, int count, const Rect& area) {
    const float none = area.yMax();
    float turn = 0.f;
    for (int i = 0; i < count; ++i) {
        const float c = Cross(polygon[i], polygon[(i + 1) % count], polygon[(i + 2) % count]);
        if (c == 0.f) continue;
        if (turn != 0.f && (c > 0.f) != (turn > 0.f)) return none;
        turn = c;
    }
    if (turn == 0.f) return none;
    float leftTop = 0.f, leftBottom = 0.f, rightTop = 0.f, rightBottom = 0.f;
    if (!ExtentAt(polygon, count, area.xMin(), leftTop, leftBottom) ||
        !ExtentAt(polygon, count, area.xMax(), rightTop, rightBottom))
        return none;
    if (leftBottom < area.yMax() || rightBottom < area.yMax()) return none;
    return std::max(area.yMin(), std::max(leftTop, rightTop));
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer) {
    _batch.reserve(1024);
    // Room for a busy frame's commands, so a steady frame does not allocate.
    _keys.reserve(256);
    _lastKeys.reserve(256);
    _still.keys.reserve(256);
    _group.keys.reserve(256);
    _group.weighed.reserve(256);
    // What the group's texture holds is coverage-weighted colour: it is laid over the frame as is.
    _premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info;
    _softwareRenderer =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawer::~SdlDrawer() {
    if (_still.texture != nullptr) SDL_DestroyTexture(_still.texture);
    DropStillGroupTextures();
    for (auto& [uid, cached] : _textures)
        if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
}

void SdlDrawer::ForgetDrawnPixels(bool texturesToo) {
    _still.valid = false;
    _group.valid = false;
    _group.keys.clear();
    _group.weighed.clear();
    _lastKeys.clear();
    if (!texturesToo) return;
    if (_still.texture != nullptr) SDL_DestroyTexture(_still.texture);
    _still.texture = nullptr;
    DropStillGroupTextures();
    for (auto& [uid, cached] : _textures)
        if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
    _textures.clear();
    _text.Clear();
}

void SdlDrawer::Draw(const DrawList& list) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        Log::Error("Cannot draw the frame: {}", SDL_GetError());
        return;
    }
    Draw(list, Letterbox::Fit(static_cast<float>(width), static_cast<float>(height)));
}

void SdlDrawer::Draw(const DrawList& list, const Letterbox& mapping) {
    ++_frame;
    _mapping = mapping;
    SDL_RenderSetClipRect(_renderer, nullptr);

    // The frame's pixels are those whose centres lie inside it: each edge is rounded on its own.
    // Rounding the size instead can put the far edge a pixel beyond the frame (into the bar, and then
    // no backdrop covers the whole clip) or a pixel short of it (a column of the frame left black).
    const Rect frame = mapping.FrameRect();
    const int left = static_cast<int>(std::lround(frame.xMin()));
    const int top = static_cast<int>(std::lround(frame.yMin()));
    _clip = SDL_Rect{left, top, static_cast<int>(std::lround(frame.xMax())) - left,
                     static_cast<int>(std::lround(frame.yMax())) - top};
    const Vector2 clipMin =
        mapping.ToReference(Vector2{static_cast<float>(_clip.x), static_cast<float>(_clip.y)});
    const Vector2 clipMax = mapping.ToReference(
        Vector2{static_cast<float>(_clip.x + _clip.w), static_cast<float>(_clip.y + _clip.h)});
    _clipReference = Rect::MinMax(clipMin.x, clipMin.y, clipMax.x, clipMax.y);
    int outputWidth = 0;
    int outputHeight = 0;
    const bool knowsOutput = SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight) == 0;
    const Backdrop backdrop = knowsOutput ? FindBackdrop(list) : Backdrop{};
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    if (!backdrop.found) {
        SDL_RenderClear(_renderer);
    } else {
        // Only the bars beside the frame need their black.
        const int right = _clip.x + _clip.w;
        const int bottom = _clip.y + _clip.h;
        const SDL_Rect bars[4] = {{0, 0, outputWidth, _clip.y},
                                  {0, bottom, outputWidth, outputHeight - bottom},
                                  {0, _clip.y, _clip.x, _clip.h},
                                  {right, _clip.y, outputWidth - right, _clip.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(_renderer, &bar);
    }

    SDL_RenderSetClipRect(_renderer, &_clip);
    const auto& commands = list.commands();
    size_t next = 0;
    size_t grouped = commands.size();  // the first command the still group holds
    _stats = FrameStats{};
    if (!backdrop.found) {
        _lastKeys.clear();
    } else {
        const size_t held = PrepareStillCopy(list, backdrop, outputWidth, outputHeight);
        next = backdrop.command + std::max<size_t>(held, 1);
        grouped = PrepareStillGroup(list, backdrop, next);
        _stats.fromStillCopy = held;
        // The backdrop (or its copy) stops a row past where what comes later hides it for sure.
        const int bottom = _clip.y + _clip.h;
        const int coveredFrom = std::min(bottom, static_cast<int>(std::ceil(CoveredFrom(list, next))));
        if (coveredFrom > _clip.y) {
            const SDL_Rect visible{_clip.x, _clip.y, _clip.w, coveredFrom - _clip.y};
            SDL_RenderSetClipRect(_renderer, &visible);
            if (held > 0) {
                SDL_SetTextureColorMod(_still.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(_still.texture, 255);
                SDL_RenderCopy(_renderer, _still.texture, &visible, &visible);
            } else {
                DrawRect(backdrop.rect, backdrop.texture);
            }
            SDL_RenderSetClipRect(_renderer, &_clip);
        }
        if (held == 0) DrawTriangles(list, commands[backdrop.command], 6);
    }
    for (size_t i = next; i < grouped; ++i) DrawOne(list, commands[i]);
    if (grouped < commands.size()) {
        const SDL_Rect source{0, 0, _group.bounds.w, _group.bounds.h};
        SDL_SetTextureColorMod(_group.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(_group.texture, 255);
        SDL_RenderCopy(_renderer, _group.texture, &source, &_group.bounds);
        _stats.fromStillGroup = commands.size() - grouped;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);

    if (_frame % kTextureIdleFrames == 0) ReleaseUnused();
}

void SdlDrawer::DrawOne(const DrawList& list, const DrawCommand& command) {
    if (command.kind == DrawCommand::Kind::Triangles)
        DrawTriangles(list, command);
    else
        DrawText(list, command);
}

SdlDrawer::Backdrop SdlDrawer::FindBackdrop(const DrawList& list) {
    Backdrop backdrop;
    const auto& commands = list.commands();
    const auto& vertices = list.vertices();
    const float slackReference = kCoverSlack + (_mapping.scale > 0.f ? 0.5f / _mapping.scale : 0.f);
    for (size_t i = commands.size(); i-- > 0;) {
        const DrawCommand& command = commands[i];
        if (command.kind != DrawCommand::Kind::Triangles || command.vertexCount < 6 ||
            static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size())
            continue;
        const DrawVertex* quad = vertices.data() + command.firstVertex;
        // Cheap tests first: corners at or beyond the drawn area's, and opaque. The clip's edges are
        // the frame's rounded to whole pixels, up to half a pixel out, which on a small output is
        // many reference pixels.
        if (quad[0].position.x > _clipReference.xMin() + slackReference ||
            quad[0].position.y > _clipReference.yMin() + slackReference ||
            quad[2].position.x < _clipReference.xMax() - slackReference ||
            quad[2].position.y < _clipReference.yMax() - slackReference || quad[0].color.a8() != 255)
            continue;
        CachedTexture* texture = nullptr;
        if (command.texture != nullptr) {
            texture = Upload(*command.texture);
            if (texture == nullptr || !texture->opaque) continue;
        }
        RectDraw rect;
        if (!PlanRect(quad, texture, rect)) continue;
        // It must fill every pixel of the clip, whose edges are the frame's rounded.
        const float slack = 0.49f;
        if (rect.dst.x > static_cast<float>(_clip.x) + slack ||
            rect.dst.y > static_cast<float>(_clip.y) + slack ||
            rect.dst.x + rect.dst.w < static_cast<float>(_clip.x + _clip.w) - slack ||
            rect.dst.y + rect.dst.h < static_cast<float>(_clip.y + _clip.h) - slack)
            continue;
        backdrop.found = true;
        backdrop.command = i;
        backdrop.rect = rect;
        backdrop.texture = texture;
        break;
    }
    return backdrop;
}

float SdlDrawer::CoveredFrom(const DrawList& list, size_t first) {
    const auto& commands = list.commands();
    float bandTop = _clipReference.yMax();
    for (size_t i = first; i < commands.size(); ++i)
        bandTop = std::min(bandTop, CoveredBandTop(list, commands[i]));
    if (bandTop >= _clipReference.yMax()) return static_cast<float>(_clip.y + _clip.h);
    // A row past the band's edge: the two never leave a gap between them.
    return _mapping.ToSurface(Vector2{0.f, bandTop}).y + 1.f;
}

float SdlDrawer::CoveredBandTop(const DrawList& list, const DrawCommand& command) {
    float top = _clipReference.yMax();
    if (command.kind != DrawCommand::Kind::Triangles) return top;
    const auto& vertices = list.vertices();
    if (static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size()) return top;
    if (command.texture != nullptr) {
        const CachedTexture* texture = Upload(*command.texture);
        if (texture == nullptr || !texture->opaque) return top;
    }
    const DrawVertex* v = vertices.data() + command.firstVertex;
    const uint32_t count = command.vertexCount - command.vertexCount % 3;
    for (uint32_t i = 0; i < count; ++i)
        if (v[i].color.a8() != 255) return top;

    // The frame builder writes each clipped quad as a fan: (p0, p1, p2), (p0, p2, p3), ...
    Vector2 polygon[kMaxFanVertices];
    uint32_t t = 0;
    while (t < count) {
        int n = 0;
        polygon[n++] = v[t].position;
        polygon[n++] = v[t + 1].position;
        polygon[n++] = v[t + 2].position;
        uint32_t next = t + 3;
        while (next < count && n < kMaxFanVertices && v[next].position == v[t].position &&
               v[next + 1].position == polygon[n - 1]) {
            polygon[n++] = v[next + 2].position;
            next += 3;
        }
        t = next;
        top = std::min(top, BandTopOfConvex(polygon, n, _clipReference));
    }
    return top;
}

bool SdlDrawer::DrawnAsNow(const SDL_Rect& clip, const Letterbox& mapping) const {
    return SDL_RectEquals(&clip, &_clip) && mapping.scale == _mapping.scale &&
           mapping.offsetX == _mapping.offsetX && mapping.offsetY == _mapping.offsetY;
}

size_t SdlDrawer::PrepareStillCopy(const DrawList& list, const Backdrop& backdrop, int outputWidth,
                                   int outputHeight) {
    const auto& commands = list.commands();
    _keys.clear();
    for (size_t i = backdrop.command; i < commands.size(); ++i) _keys.push_back(KeyOf(list, commands[i]));
    size_t steady = 0;
    while (steady < _keys.size() && steady < _lastKeys.size() && _keys[steady] == _lastKeys[steady]) ++steady;
    std::swap(_keys, _lastKeys);
    const std::vector<uint64_t>& keys = _lastKeys;  // this frame's

    StillCopy& copy = _still;
    const bool sameOutput =
        copy.width == outputWidth && copy.height == outputHeight && DrawnAsNow(copy.clip, copy.mapping);
    const bool held = copy.valid && sameOutput && copy.keys.size() <= keys.size() &&
                      std::equal(copy.keys.begin(), copy.keys.end(), keys.begin());
    const size_t heldCount = held ? copy.keys.size() : 0;
    if (held) copy.lastUse = _frame;
    // Made anew only from what stood still since last frame: what changes every frame (a kite in
    // flight, a scrolling picture) is drawn as it is, or the copy would only add a pass.
    // A flat backdrop alone is no dearer to fill than to copy.
    if (steady <= heldCount || copy.broken || (steady == 1 && backdrop.texture == nullptr) ||
        outputWidth <= 0 || outputHeight <= 0 || !SDL_RenderTargetSupported(_renderer))
        return heldCount;

    // Whatever fails here fails again: from then on the frame is drawn without a copy.
    copy.broken = true;
    copy.valid = false;
    if (copy.texture != nullptr && (copy.width != outputWidth || copy.height != outputHeight)) {
        SDL_DestroyTexture(copy.texture);
        copy.texture = nullptr;
    }
    if (copy.texture == nullptr) {
        copy.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         outputWidth, outputHeight);
        if (copy.texture == nullptr) return 0;
        copy.width = outputWidth;
        copy.height = outputHeight;
        SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_NONE);
    }
    SDL_Texture* const target = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, copy.texture) != 0) return 0;
    SDL_RenderSetClipRect(_renderer, &_clip);
    DrawRect(backdrop.rect, backdrop.texture);
    DrawTriangles(list, commands[backdrop.command], 6);
    for (size_t i = 1; i < steady; ++i) DrawOne(list, commands[backdrop.command + i]);
    const bool restored = SDL_SetRenderTarget(_renderer, target) == 0;
    SDL_RenderSetClipRect(_renderer, &_clip);
    if (!restored) return 0;
    copy.broken = false;
    copy.valid = true;
    copy.clip = _clip;
    copy.mapping = _mapping;
    copy.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(steady));
    copy.lastUse = _frame;
    return steady;
}

size_t SdlDrawer::PrepareStillGroup(const DrawList& list, const Backdrop& backdrop, size_t next) {
    const size_t none = list.commands().size();
    const std::vector<uint64_t>& keys = _lastKeys;  // this frame's, from the backdrop on
    const std::vector<uint64_t>& before = _keys;    // last frame's
    // Something between the still copy and the group is drawn as it is, or there is nothing to
    // lay the group over: the still copy takes in what stands still next frame.
    const size_t direct = next - backdrop.command;
    if (keys.size() <= direct + 1) return none;
    const size_t most = keys.size() - direct - 1;
    size_t steady = 0;
    while (steady < most && steady < before.size() &&
           keys[keys.size() - 1 - steady] == before[before.size() - 1 - steady])
        ++steady;
    if (steady == 0) return none;
    const uint64_t* tail = keys.data() + keys.size() - steady;

    // The group is the end of the still commands that pays best, weighed once for them: while they
    // are all among those last weighed, the choice stands.
    StillGroup& group = _group;
    const bool sameOutput = DrawnAsNow(group.clip, group.mapping);
    const auto endsWith = [tail, steady](const std::vector<uint64_t>& of, size_t count) {
        return count <= steady && count <= of.size() &&
               std::equal(of.end() - static_cast<std::ptrdiff_t>(count), of.end(), tail + (steady - count));
    };
    const bool weighed = sameOutput && endsWith(group.weighed, steady);
    const bool fits =
        group.valid && sameOutput && endsWith(group.keys, group.keys.size()) && group.keys.size() <= steady;
    if (fits && weighed) {
        group.lastUse = _frame;
        return none - group.keys.size();
    }
    if (weighed && !group.valid) return none;  // nothing among them pays
    if (group.broken) return none;
    return WeighStillGroup(list, none - steady, tail, steady);
}

size_t SdlDrawer::WeighStillGroup(const DrawList& list, size_t first, const uint64_t* keys, size_t count) {
    StillGroup& group = _group;
    const auto& commands = list.commands();
    const size_t none = commands.size();
    const bool sameOutput = DrawnAsNow(group.clip, group.mapping);
    group.weighed.assign(keys, keys + count);

    // One blended copy of the group's bounds has to fill fewer pixels than its commands do one by
    // one, by enough to repay a draw of its own; of the ends of the still commands, the one that
    // saves the most.
    int64_t filled = 0;
    int64_t bestSaving = kLeastGroupSaving - 1;
    size_t best = none;
    SDL_Rect bounds{};
    SDL_Rect bestBounds{};
    for (size_t i = none; i-- > first;) {
        int64_t pixels = 0;
        const SDL_Rect r = BoundsOf(list, commands[i], pixels);
        if (r.w > 0 && r.h > 0) {
            filled += pixels;
            if (bounds.w <= 0) {
                bounds = r;
            } else {
                SDL_Rect both;
                SDL_UnionRect(&bounds, &r, &both);
                bounds = both;
            }
        }
        const int64_t saving = filled - static_cast<int64_t>(bounds.w) * bounds.h;
        if (bounds.w > 0 && saving > bestSaving) {
            bestSaving = saving;
            best = i;
            bestBounds = bounds;
        }
    }
    if (best == none) {
        group.valid = false;
        return none;
    }
    const size_t held = none - best;
    const uint64_t* heldKeys = keys + (count - held);
    if (group.valid && sameOutput && group.keys.size() == held &&
        std::equal(group.keys.begin(), group.keys.end(), heldKeys)) {
        group.lastUse = _frame;
        return best;
    }
    return MakeStillGroup(list, best, bestBounds, heldKeys) ? best : none;
}

bool SdlDrawer::MakeStillGroup(const DrawList& list, size_t first, const SDL_Rect& bounds,
                               const uint64_t* keys) {
    StillGroup& group = _group;
    const auto& commands = list.commands();
    group.valid = false;
    group.keys.assign(keys, keys + (commands.size() - first));
    group.clip = _clip;
    group.mapping = _mapping;

    // Whatever fails here fails again: from then on such commands are drawn as they are.
    group.broken = true;
    if (_premultiplied == SDL_BLENDMODE_INVALID || !SDL_RenderTargetSupported(_renderer)) return false;
    if (group.textureWidth < bounds.w || group.textureHeight < bounds.h) {
        const int textureWidth = std::max(bounds.w, group.textureWidth);
        const int textureHeight = std::max(bounds.h, group.textureHeight);
        DropStillGroupTextures();
        group.canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         textureWidth, textureHeight);
        group.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          textureWidth, textureHeight);
        if (group.canvas == nullptr || group.texture == nullptr ||
            SDL_SetTextureBlendMode(group.texture, _premultiplied) != 0) {
            DropStillGroupTextures();
            return false;
        }
        group.textureWidth = textureWidth;
        group.textureHeight = textureHeight;
        SDL_SetTextureScaleMode(group.texture, SDL_ScaleModeNearest);
    }
    SDL_Texture* const target = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, group.canvas) != 0) return false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    const SDL_Rect inside{0, 0, bounds.w, bounds.h};
    SDL_RenderSetClipRect(_renderer, &inside);
    // Drawn as into the frame, a whole number of pixels up and to the left.
    const Letterbox frame = _mapping;
    _mapping.offsetX -= static_cast<float>(bounds.x);
    _mapping.offsetY -= static_cast<float>(bounds.y);
    for (size_t i = first; i < commands.size(); ++i) DrawOne(list, commands[i]);
    _mapping = frame;
    // Laid over the frame from a plain texture: a GL driver that samples a texture it also draws
    // into may first finish everything drawn before in the frame, and then start anew.
    void* pixels = nullptr;
    int pitch = 0;
    bool copied = SDL_LockTexture(group.texture, &inside, &pixels, &pitch) == 0;
    if (copied) {
        copied = SDL_RenderReadPixels(_renderer, &inside, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        SDL_UnlockTexture(group.texture);
    }
    const bool restored = SDL_SetRenderTarget(_renderer, target) == 0;
    SDL_RenderSetClipRect(_renderer, &_clip);
    if (!restored || !copied) return false;
    group.broken = false;
    group.valid = true;
    group.bounds = bounds;
    group.lastUse = _frame;
    _stats.madeStillGroup = true;
    return true;
}

void SdlDrawer::DropStillGroupTextures() {
    if (_group.canvas != nullptr) SDL_DestroyTexture(_group.canvas);
    if (_group.texture != nullptr) SDL_DestroyTexture(_group.texture);
    _group.canvas = nullptr;
    _group.texture = nullptr;
    _group.textureWidth = 0;
    _group.textureHeight = 0;
}

SDL_Rect SdlDrawer::BoundsOf(const DrawList& list, const DrawCommand& command, int64_t& filled) {
    filled = 0;
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    float area = 0.f;
    if (command.kind == DrawCommand::Kind::Text) {
        SDL_FRect dst{};
        if (PlaceText(list, command, dst) == nullptr) return SDL_Rect{};
        x0 = dst.x;
        y0 = dst.y;
        x1 = dst.x + dst.w;
        y1 = dst.y + dst.h;
        area = dst.w * dst.h;
    } else {
        const auto& vertices = list.vertices();
        if (static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size())
            return SDL_Rect{};
        const uint32_t count = command.vertexCount - command.vertexCount % 3;
        if (count == 0) return SDL_Rect{};
        const DrawVertex* v = vertices.data() + command.firstVertex;
        x0 = x1 = _mapping.ToSurface(v[0].position).x;
        y0 = y1 = _mapping.ToSurface(v[0].position).y;
        for (uint32_t i = 0; i < count; i += 3) {
            const Vector2 a = _mapping.ToSurface(v[i].position);
            const Vector2 b = _mapping.ToSurface(v[i + 1].position);
            const Vector2 c = _mapping.ToSurface(v[i + 2].position);
            area += std::fabs(Cross(a, b, c)) * 0.5f;
            x0 = std::min({x0, a.x, b.x, c.x});
            y0 = std::min({y0, a.y, b.y, c.y});
            x1 = std::max({x1, a.x, b.x, c.x});
            y1 = std::max({y1, a.y, b.y, c.y});
        }
    }
    // Every pixel whose centre the shape may hold, within the frame.
    const auto clamp = [](float value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
    };
    const int right = _clip.x + _clip.w;
    const int bottom = _clip.y + _clip.h;
    const int left = clamp(std::floor(x0), _clip.x, right);
    const int top = clamp(std::floor(y0), _clip.y, bottom);
    const int r = clamp(std::ceil(x1), _clip.x, right);
    const int b = clamp(std::ceil(y1), _clip.y, bottom);
    if (r <= left || b <= top) return SDL_Rect{};
    // What it fills: its shapes' area, no more than its bounds within the frame.
    const float within = static_cast<float>(r - left) * static_cast<float>(b - top);
    filled = static_cast<int64_t>(std::min(area, within));
    return SDL_Rect{left, top, r - left, b - top};
}

SdlDrawer::CachedTexture* SdlDrawer::Upload(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    // An uploaded texture is not asked for its pixels again: they may have been let go (below).
    if (auto it = _textures.find(texture.uid()); it != _textures.end()) {
        CachedTexture& cached = it->second;
        if (cached.version == texture.version()) {
            cached.lastUse = _frame;
            if (cached.texture != nullptr) return &cached;
            if (cached.failed) return nullptr;  // already reported; tried again when the texture changes
        }
    }
    if (texture.pixels().size() <
        static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()))
        return nullptr;
    CachedTexture& cached = _textures[texture.uid()];
    cached.lastUse = _frame;

    if (cached.texture != nullptr && (cached.width != texture.width() || cached.height != texture.height())) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (cached.texture == nullptr) {
        // 0xAABBGGRR words are SDL's ABGR8888.
        cached.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           texture.width(), texture.height());
        if (cached.texture == nullptr) {
            Log::Error("Texture \"{}\" ({}x{}) could not be created: {}", texture.name(), texture.width(),
                       texture.height(), SDL_GetError());
            cached.failed = true;
            cached.version = texture.version();
            return nullptr;
        }
        cached.failed = false;
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
        cached.width = texture.width();
        cached.height = texture.height();
    }
    SDL_UpdateTexture(cached.texture, nullptr, texture.pixels().data(), texture.width() * 4);
    cached.version = texture.version();
    cached.opaque = true;
    for (uint32_t pixel : texture.pixels()) {
        if ((pixel >> 24) != 0xFFu) {
            cached.opaque = false;
            break;
        }
    }
    // The renderer has its own copy now; a picture the cache gives back cheaply need not stay twice.
    texture.ReleasePixels();
    return &cached;
}

SDL_Texture* SdlDrawer::TextureFor(const Texture& texture) {
    CachedTexture* cached = Upload(texture);
    return cached != nullptr ? cached->texture : nullptr;
}

void SdlDrawer::ReleaseUnused() {
    if (_still.texture != nullptr && _frame - _still.lastUse > kTextureIdleFrames) {
        SDL_DestroyTexture(_still.texture);
        _still.texture = nullptr;
        _still.valid = false;
    }
    if (_group.texture != nullptr && _frame - _group.lastUse > kTextureIdleFrames) {
        DropStillGroupTextures();
        _group.valid = false;
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frame - it->second.lastUse > kTextureIdleFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlDrawer::DrawTriangles(const DrawList& list, const DrawCommand& command, uint32_t firstVertex) {
    const auto& vertices = list.vertices();
    if (static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size()) return;
    const uint32_t count = command.vertexCount - command.vertexCount % 3;
    if (firstVertex >= count) return;
    const CachedTexture* texture = nullptr;
    if (command.texture != nullptr) {
        texture = Upload(*command.texture);
        if (texture == nullptr) return;
    }
    const DrawVertex* v = vertices.data() + command.firstVertex;
    _batch.clear();
    _batchOpaque = true;
    uint32_t i = firstVertex;
    RectDraw rect;
    while (i < count) {
        if (i + 6 <= count && PlanRect(v + i, texture, rect)) {
            // Whatever was batched before the rectangle is drawn first: painter's order.
            Flush(texture);
            DrawRect(rect, texture);
            i += 6;
            continue;
        }
        AppendTriangle(v + i);
        i += 3;
    }
    Flush(texture);
}

bool SdlDrawer::PlanRect(const DrawVertex* q, const CachedTexture* texture, RectDraw& rect) const {
    // The shape DrawList::AddQuad and the frame builder write: tl, tr, br, tl, br, bl.
    const DrawVertex& tl = q[0];
    const DrawVertex& tr = q[1];
    const DrawVertex& br = q[2];
    const DrawVertex& bl = q[5];
    if (!Near(q[3].position, tl.position) || !Near(q[4].position, br.position)) return false;
    if (!Near(tl.position.y, tr.position.y) || !Near(bl.position.y, br.position.y) ||
        !Near(tl.position.x, bl.position.x) || !Near(tr.position.x, br.position.x))
        return false;
    if (!(tl.position.x < tr.position.x) || !(tl.position.y < bl.position.y)) return false;
    rect.color = ToSdl(tl.color);
    for (int k = 1; k < 6; ++k)
        if (!SameBytes(rect.color, ToSdl(q[k].color))) return false;
    if (!Near(q[3].uv, tl.uv) || !Near(q[4].uv, br.uv)) return false;

    const Vector2 topLeft = _mapping.ToSurface(tl.position);
    const Vector2 bottomRight = _mapping.ToSurface(br.position);
    rect.dst = SDL_FRect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    rect.flip = SDL_FLIP_NONE;
    if (texture == nullptr) return true;

    if (!Near(tl.uv.y, tr.uv.y) || !Near(bl.uv.y, br.uv.y) || !Near(tl.uv.x, bl.uv.x) ||
        !Near(tr.uv.x, br.uv.x))
        return false;
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    const float u0 = std::min(tl.uv.x, tr.uv.x) * w, u1 = std::max(tl.uv.x, tr.uv.x) * w;
    const float v0 = std::min(tl.uv.y, bl.uv.y) * h, v1 = std::max(tl.uv.y, bl.uv.y) * h;
    // A blit copies whole texels; a rectangle cut between texels keeps exact texture coordinates.
    if (!Near(u0, std::round(u0), 0.01f) || !Near(u1, std::round(u1), 0.01f) ||
        !Near(v0, std::round(v0), 0.01f) || !Near(v1, std::round(v1), 0.01f))
        return false;
    rect.src = SDL_Rect{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                        static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
    if (rect.src.w <= 0 || rect.src.h <= 0 || rect.src.x < 0 || rect.src.y < 0 ||
        rect.src.x + rect.src.w > texture->width || rect.src.y + rect.src.h > texture->height)
        return false;
    if (tr.uv.x < tl.uv.x) rect.flip |= SDL_FLIP_HORIZONTAL;
    if (bl.uv.y < tl.uv.y) rect.flip |= SDL_FLIP_VERTICAL;
    return true;
}

void SdlDrawer::DrawRect(const RectDraw& rect, const CachedTexture* texture) {
    const SDL_Color& color = rect.color;
    if (color.a == 0) return;
    if (texture == nullptr) {
        SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(_renderer, &rect.dst);
        return;
    }
    SDL_SetTextureBlendMode(texture->texture,
                            texture->opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture->texture, color.a);
    SDL_RenderCopyExF(_renderer, texture->texture, &rect.src, &rect.dst, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(rect.flip));
}

void SdlDrawer::AppendTriangle(const DrawVertex* triangle) {
    for (int k = 0; k < 3; ++k) {
        const DrawVertex& v = triangle[k];
        const Vector2 p = _mapping.ToSurface(v.position);
        const SDL_Color c = ToSdl(v.color);
        if (c.a != 255) _batchOpaque = false;
        _batch.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{v.uv.x, v.uv.y}});
    }
    // NOTE: SDL's software renderer takes two consecutive textured triangles that look like a rectangle
    // for one and copies a rectangle instead; for a nearly upright trapezoid (a far quad seen from a
    // tilted camera) that draws a sheared picture. An empty triangle after each one keeps the pairs apart.
    if (_softwareRenderer) {
        const SDL_Vertex last = _batch.back();
        _batch.push_back(last);
        _batch.push_back(last);
        _batch.push_back(last);
    }
}

void SdlDrawer::Flush(const CachedTexture* texture) {
    if (_batch.empty()) return;
    SDL_Texture* sdlTexture = texture != nullptr ? texture->texture : nullptr;
    const bool opaque = _batchOpaque && (texture == nullptr || texture->opaque);
    if (sdlTexture != nullptr) {
        SDL_SetTextureBlendMode(sdlTexture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    if (SDL_RenderGeometry(_renderer, sdlTexture, _batch.data(), static_cast<int>(_batch.size()), nullptr,
                           0) != 0) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Error("Triangles could not be drawn: {}", SDL_GetError());
        }
    }
    _batch.clear();
    _batchOpaque = true;
}

void SdlDrawer::DrawText(const DrawList& list, const DrawCommand& command) {
    SDL_FRect dst{};
    const SdlTextCache::Entry* entry = PlaceText(list, command, dst);
    if (entry == nullptr) return;
    const SDL_Color color = ToSdl(command.color);
    SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->texture, color.a);
    SDL_RenderCopyF(_renderer, entry->texture, nullptr, &dst);
}

const SdlTextCache::Entry* SdlDrawer::PlaceText(const DrawList& list, const DrawCommand& command,
                                                SDL_FRect& dst) {
    const std::string_view text = list.TextOf(command);
    const int pixelSize = static_cast<int>(std::lround(command.fontSize * _mapping.scale));
    if (text.empty() || pixelSize <= 0 || command.color.a8() == 0) return nullptr;
    const Vector2 boxMin = _mapping.ToSurface(Vector2{command.rect.xMin(), command.rect.yMin()});
    const Vector2 boxMax = _mapping.ToSurface(Vector2{command.rect.xMax(), command.rect.yMax()});
    const int wrapWidth = static_cast<int>(std::floor(boxMax.x - boxMin.x));
    const SdlTextCache::Entry* entry =
        _text.Get(text, pixelSize, command.bold, wrapWidth, command.align, _frame);
    if (entry == nullptr) return nullptr;

    float x = boxMin.x;
    if (command.align == TextAlign::Center)
        x = (boxMin.x + boxMax.x - static_cast<float>(entry->width)) * 0.5f;
    else if (command.align == TextAlign::Right)
        x = boxMax.x - static_cast<float>(entry->width);
    const float y = (boxMin.y + boxMax.y - static_cast<float>(entry->height)) * 0.5f;
    // Whole pixels keep the glyphs crisp.
    dst = SDL_FRect{std::round(x), std::round(y), static_cast<float>(entry->width),
                    static_cast<float>(entry->height)};
    return entry;
}

}  // namespace engine::sdl
