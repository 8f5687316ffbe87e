#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ReferenceFrame.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

constexpr int kSkyGradientRows = 256;
// The side planes are pushed out this far beyond the view, so clipped edges stay off screen
// while projected coordinates stay small enough for any rasteriser.
constexpr float kGuardBand = 2.f;
constexpr int kMaxClipVertices = 16;

// Room for N values of an implicit-lifetime type, not initialised.
template <typename T, int N>
struct Scratch {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    T* data() { return reinterpret_cast<T*>(bytes); }
    alignas(T) unsigned char bytes[sizeof(T) * N];
};

struct ViewVertex {
    Vector3 p;
    Vector2 uv;
    Color c;
};

using Plane = frame_detail::ClipPlane;

ViewVertex Lerp(const ViewVertex& from, const ViewVertex& to, float t) {
    return ViewVertex{Vector3::LerpUnclamped(from.p, to.p, t), Vector2::LerpUnclamped(from.uv, to.uv, t),
                      Color::LerpUnclamped(from.c, to.c, t)};
}

// Sutherland-Hodgman against one plane; keeps the side where Distance >= 0.
int ClipPolygon(const ViewVertex* in, int count, const Plane& plane, ViewVertex* out) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const ViewVertex& current = in[i];
        const ViewVertex& next = in[i + 1 < count ? i + 1 : 0];
        const float dc = plane.Distance(current.p);
        const float dn = plane.Distance(next.p);
        if (dc >= 0.f && written < kMaxClipVertices) out[written++] = current;
        if ((dc >= 0.f) != (dn >= 0.f) && written < kMaxClipVertices)
            out[written++] = Lerp(current, next, dc / (dc - dn));
    }
    return written;
}

}  // namespace

class FrameBuilder::Sink final : public RenderSink {
public:
    Sink(FrameBuilder& builder, std::vector<DrawVertex>& out, std::vector<Item>& items, bool sorted)
        : sorted(sorted), out(&out), items(&items), _builder(&builder), _frameItems(items) {}

    const Renderer* renderer = nullptr;
    uint32_t sequence = 0;
    const bool sorted;
    int quads = 0;
    // Where the quads go: the frame's buffers, or a kept renderer's while it is collected again.
    std::vector<DrawVertex>* out;
    std::vector<Item>* items;

    void AddQuad(const RenderQuad& quad) override {
        const auto first = static_cast<uint32_t>(out->size());
        if (!_builder->ClipAndProject(quad, *out)) return;
        ++quads;
        const uint32_t count = static_cast<uint32_t>(out->size()) - first;
        if (!sorted) {
            items->push_back(Item{0.f, 0, sequence, quad.texture, nullptr, first, count});
            return;
        }
        const float depth =
            Vector3::Dot(_builder->_viewAxes[2], quad.sortPoint - _builder->_view.cameraPosition);
        items->push_back(Item{depth, renderer->sortingOrder, sequence, quad.texture, nullptr, first, count});
    }

    // Draws a kept renderer's quads in this frame, in its place in the order.
    void AddKept(const Kept& kept) {
        for (Item item : kept.items) {
            item.kept = kept.vertices.data();
            item.sequence = sequence;
            item.sortingOrder = sorted ? renderer->sortingOrder : 0;
            _frameItems.push_back(item);
        }
        quads += kept.quads;
    }

private:
    FrameBuilder* _builder;
    std::vector<Item>& _frameItems;  // the frame's items, where kept quads are drawn
};

FrameBuilder::FrameBuilder() : _skyGradient(1, kSkyGradientRows) {}

bool FrameBuilder::ClipAndProject(const RenderQuad& quad, std::vector<DrawVertex>& out) const {
    // Scratch that is written before it is read: left unfilled, as zeroing it cost more than the clip.
    Scratch<ViewVertex, kMaxClipVertices> scratchA;
    Scratch<ViewVertex, kMaxClipVertices> scratchB;
    ViewVertex* const bufferA = scratchA.data();
    ViewVertex* const bufferB = scratchB.data();
    for (int i = 0; i < 4; ++i) {
        const RenderVertex& corner = quad.corners[i];
        bufferA[i] = ViewVertex{ToView(corner.position), corner.uv, corner.color};
    }
    const Plane* const planes = _planes;
    // A quad wholly outside one plane leaves nothing; it is cut only by the planes it crosses.
    bool crosses[6] = {};
    for (int p = 0; p < 6; ++p) {
        int outside = 0;
        for (int i = 0; i < 4; ++i) outside += planes[p].Distance(bufferA[i].p) < 0.f ? 1 : 0;
        if (outside == 4) return false;
        crosses[p] = outside > 0;
    }
    ViewVertex* in = bufferA;
    ViewVertex* clipped = bufferB;
    int count = 4;
    for (int p = 0; p < 6; ++p) {
        if (!crosses[p]) continue;
        count = ClipPolygon(in, count, planes[p], clipped);
        if (count < 3) return false;
        std::swap(in, clipped);
    }

    const float halfW = kReferenceWidth * 0.5f;
    const float halfH = kReferenceHeight * 0.5f;
    Scratch<DrawVertex, kMaxClipVertices> scratchProjected;
    DrawVertex* const projected = scratchProjected.data();
    for (int i = 0; i < count; ++i) {
        const ViewVertex& v = in[i];
        const float x = halfW + v.p.x / (v.p.z * _tanHalf.x) * halfW;
        const float y = halfH - v.p.y / (v.p.z * _tanHalf.y) * halfH;
        projected[i] = DrawVertex{{x, y}, v.c, v.uv};
    }
    for (int i = 1; i + 1 < count; ++i) {
        out.push_back(projected[0]);
        out.push_back(projected[i]);
        out.push_back(projected[i + 1]);
    }
    return true;
}

inline Vector3 FrameBuilder::ToView(Vector3 world) const {
    const Vector3 d = world - _view.cameraPosition;
    return {Vector3::Dot(_viewAxes[0], d), Vector3::Dot(_viewAxes[1], d), Vector3::Dot(_viewAxes[2], d)};
}

inline bool FrameBuilder::SphereInView(Vector3 center, float radius) const {
    const Vector3 v = ToView(center);
    // A little slack for rounding: culling may only ever skip what could not show.
    const float r = radius * 1.001f + 1e-4f;
    // How far the centre lies outside each plane; the view is symmetric, so one side per axis.
    // Worked out without branches: whether a renderer is seen is as good as random to a predictor.
    const float outNearFar = std::max(_view.nearClipPlane - v.z, v.z - _view.farClipPlane);
    const float outSideX = (std::abs(v.x) - _tanHalf.x * v.z) * _sideScale.x;
    const float outSideY = (std::abs(v.y) - _tanHalf.y * v.z) * _sideScale.y;
    return !(std::max(outNearFar, std::max(outSideX, outSideY)) > r);
}

inline void FrameBuilder::CollectRenderer(const Renderer& renderer, Sink& sink) {
    Vector3 center;
    float radius = 0.f;
    if (renderer.WorldBounds(_view, center, radius) && !SphereInView(center, radius)) return;
    renderer.Collect(_view, sink);
}

// Placing an entry moves the others; their vertex buffers move with them, so the items already drawn
// from those buffers this frame still point at them.
FrameBuilder::Kept& FrameBuilder::KeptFor(const Renderer& renderer) {
    for (size_t i = _keptCursor; i < _kept.size(); ++i) {
        if (_kept[i].renderer != &renderer) continue;
        _keptCursor = i + 1;
        return _kept[i];
    }
    auto placed = _kept.insert(_kept.begin() + static_cast<std::ptrdiff_t>(_keptCursor), Kept{});
    placed->renderer = &renderer;
    ++_keptCursor;
    return *placed;
}

bool FrameBuilder::SameViewAsKept() {
    // Compared bit for bit: the kept quads are exactly what clipping for this view would give.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const bool sameView = _keptViewValid && same(_view.cameraPosition, _keptView.cameraPosition) &&
                          same(_view.cameraRotation, _keptView.cameraRotation) &&
                          same(_view.nearClipPlane, _keptView.nearClipPlane) &&
                          same(_view.farClipPlane, _keptView.farClipPlane) &&
                          same(_view.tanHalf, _keptView.tanHalf);
    _keptView = _view;
    _keptViewValid = true;
    return sameView;
}

void FrameBuilder::DrawSky(DrawList& list, const Camera* camera) {
    const Rect frame{0.f, 0.f, static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)};
    const Material* sky = RenderSettings::skybox;
    if (sky == nullptr) {
        list.AddRect(frame, camera != nullptr ? camera->backgroundColor : Color::Black());
        return;
    }
    if (sky->mainTexture != nullptr) {
        list.AddRect(frame, Color::White(), sky->mainTexture);
        return;
    }
    // The gradient is painted once into a small texture and only again when its colours change;
    // the backend uploads it once and stretches it over the frame.
    if (!_skyGradientValid || !(_skyTop == sky->secondaryColor) || !(_skyBottom == sky->color)) {
        _skyTop = sky->secondaryColor;
        _skyBottom = sky->color;
        _skyGradientValid = true;
        for (int y = 0; y < kSkyGradientRows; ++y) {
            const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(kSkyGradientRows);
            _skyGradient.SetPixel(0, y, Color::Lerp(_skyTop, _skyBottom, t));
        }
    }
    list.AddRect(frame, Color::White(), &_skyGradient);
}

void FrameBuilder::Build(DrawList& list) {
    list.Clear();
    _vertices.clear();
    _background.clear();
    _items.clear();
    _backgroundItems.clear();
    _lastQuadCount = 0;

    const Camera* camera = Camera::main();
    DrawSky(list, camera);

    if (camera != nullptr) {
        const Transform& t = camera->transform();
        _view.camera = camera;
        _view.cameraPosition = t.position();
        _view.cameraRotation = t.rotation();
        _view.nearClipPlane = std::max(camera->nearClipPlane, 1e-4f);
        _view.farClipPlane = std::max(camera->farClipPlane, _view.nearClipPlane * 1.001f);
        _tanHalf = camera->TanHalfExtents();
        _view.tanHalf = _tanHalf;
        _viewAxes[0] = _view.cameraRotation * Vector3::Right();
        _viewAxes[1] = _view.cameraRotation * Vector3::Up();
        _viewAxes[2] = _view.cameraRotation * Vector3::Forward();
        _view.forward = _viewAxes[2];
        // The view's side planes, x = +-tanX * z and y = +-tanY * z, as unit normals.
        _sideScale = {1.f / std::sqrt(1.f + _tanHalf.x * _tanHalf.x),
                      1.f / std::sqrt(1.f + _tanHalf.y * _tanHalf.y)};
        const float gx = _tanHalf.x * kGuardBand;
        const float gy = _tanHalf.y * kGuardBand;
        _planes[0] = {0.f, 0.f, 1.f, -_view.nearClipPlane};
        _planes[1] = {0.f, 0.f, -1.f, _view.farClipPlane};
        _planes[2] = {1.f, 0.f, gx, 0.f};
        _planes[3] = {-1.f, 0.f, gx, 0.f};
        _planes[4] = {0.f, 1.f, gy, 0.f};
        _planes[5] = {0.f, -1.f, gy, 0.f};

        const bool sameView = SameViewAsKept();
        _keptCursor = 0;
        Sink background(*this, _background, _backgroundItems, false);
        Sink sorted(*this, _vertices, _items, true);
        uint32_t sequence = 0;
        for (const Renderer* renderer : Renderer::enabledRenderers()) {
            Sink& sink = renderer->isBackground() ? background : sorted;
            sink.renderer = renderer;
            sink.sequence = sequence++;
            RenderStateKey key;
            if (!renderer->namesState() || !renderer->StateKey(key) || key._overflow) {
                CollectRenderer(*renderer, sink);
                continue;
            }
            Kept& kept = KeptFor(*renderer);
            kept.used = true;
            if (!sameView || !(kept.key == key) || kept.background != !sink.sorted) {
                kept.key = key;
                kept.background = !sink.sorted;
                kept.items.clear();
                kept.vertices.clear();
                const int quadsBefore = sink.quads;
                sink.out = &kept.vertices;
                sink.items = &kept.items;
                CollectRenderer(*renderer, sink);
                sink.out = sink.sorted ? &_vertices : &_background;
                sink.items = sink.sorted ? &_items : &_backgroundItems;
                kept.quads = sink.quads - quadsBefore;
                sink.quads = quadsBefore;
            }
            sink.AddKept(kept);
        }
        _lastQuadCount = background.quads + sorted.quads;
        for (const Item& item : _backgroundItems)
            list.AddTriangles(item.texture, (item.kept ? item.kept : _background.data()) + item.firstVertex,
                              item.vertexCount);

        std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.sequence < b.sequence;
        });
        for (const Item& item : _items)
            list.AddTriangles(item.texture, (item.kept ? item.kept : _vertices.data()) + item.firstVertex,
                              item.vertexCount);

        // Renderers not met this frame are gone or disabled: their kept quads go (after the items that
        // point into the others' have been drawn).
        _kept.erase(std::remove_if(_kept.begin(), _kept.end(), [](const Kept& k) { return !k.used; }),
                    _kept.end());
        for (Kept& kept : _kept) kept.used = false;
    }

    // A snapshot, so an overlay may register or unregister others while drawing.
    uint32_t sequence = 0;
    for (OverlayDrawer* drawer : OverlayDrawer::All())
        _overlays.push_back(OverlayEntry{drawer->overlayOrder(), sequence++, drawer});
    std::sort(_overlays.begin(), _overlays.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const OverlayEntry& entry : _overlays) entry.drawer->DrawOverlay(list);
    _overlays.clear();
}

}  // namespace engine
