#include "engine/backends/sdl/SdlDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

namespace engine::sdl {

namespace {

// Textures not drawn for this many frames are released (they are uploaded again if they return).
constexpr uint64_t kTextureIdleFrames = 600;
// Positions and texture coordinates this close count as equal when spotting rectangles.
constexpr float kAlignEpsilon = 1e-3f;

bool Near(float a, float b, float epsilon = kAlignEpsilon) { return std::fabs(a - b) <= epsilon; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

SDL_Color ToSdl(Color c) { return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()}; }
bool SameBytes(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer) {
    _batch.reserve(1024);
    SDL_RendererInfo info;
    _softwareRenderer =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawer::~SdlDrawer() {
    for (auto& [uid, cached] : _textures)
        if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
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
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);

    const Rect frame = mapping.FrameRect();
    const SDL_Rect clip{static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
                        static_cast<int>(std::lround(frame.width)),
                        static_cast<int>(std::lround(frame.height))};
    SDL_RenderSetClipRect(_renderer, &clip);
    for (const DrawCommand& command : list.commands()) {
        if (command.kind == DrawCommand::Kind::Triangles)
            DrawTriangles(list, command);
        else
            DrawText(list, command);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);

    if (_frame % kTextureIdleFrames == 0) ReleaseUnused();
}

SdlDrawer::CachedTexture* SdlDrawer::Upload(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0 ||
        texture.pixels().size() <
            static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()))
        return nullptr;
    CachedTexture& cached = _textures[texture.uid()];
    cached.lastUse = _frame;
    if (cached.version == texture.version()) {
        if (cached.texture != nullptr) return &cached;
        if (cached.failed) return nullptr;  // already reported; tried again when the texture changes
    }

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
    return &cached;
}

SDL_Texture* SdlDrawer::TextureFor(const Texture& texture) {
    CachedTexture* cached = Upload(texture);
    return cached != nullptr ? cached->texture : nullptr;
}

void SdlDrawer::ReleaseUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frame - it->second.lastUse > kTextureIdleFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlDrawer::DrawTriangles(const DrawList& list, const DrawCommand& command) {
    const auto& vertices = list.vertices();
    if (static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size()) return;
    const CachedTexture* texture = nullptr;
    if (command.texture != nullptr) {
        texture = Upload(*command.texture);
        if (texture == nullptr) return;
    }
    const DrawVertex* v = vertices.data() + command.firstVertex;
    const uint32_t count = command.vertexCount - command.vertexCount % 3;
    _batch.clear();
    _batchOpaque = true;
    uint32_t i = 0;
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
    const std::string_view text = list.TextOf(command);
    const int pixelSize = static_cast<int>(std::lround(command.fontSize * _mapping.scale));
    if (text.empty() || pixelSize <= 0 || command.color.a8() == 0) return;
    const Vector2 boxMin = _mapping.ToSurface(Vector2{command.rect.xMin(), command.rect.yMin()});
    const Vector2 boxMax = _mapping.ToSurface(Vector2{command.rect.xMax(), command.rect.yMax()});
    const int wrapWidth = static_cast<int>(std::floor(boxMax.x - boxMin.x));
    const SdlTextCache::Entry* entry =
        _text.Get(text, pixelSize, command.bold, wrapWidth, command.align, _frame);
    if (entry == nullptr) return;

    float x = boxMin.x;
    if (command.align == TextAlign::Center)
        x = (boxMin.x + boxMax.x - static_cast<float>(entry->width)) * 0.5f;
    else if (command.align == TextAlign::Right)
        x = boxMax.x - static_cast<float>(entry->width);
    const float y = (boxMin.y + boxMax.y - static_cast<float>(entry->height)) * 0.5f;
    // Whole pixels keep the glyphs crisp.
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(entry->width),
                        static_cast<float>(entry->height)};
    const SDL_Color color = ToSdl(command.color);
    SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->texture, color.a);
    SDL_RenderCopyF(_renderer, entry->texture, nullptr, &dst);
}

}  // namespace engine::sdl
