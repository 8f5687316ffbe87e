#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Texture;

// One corner of a flat quad in the 3D world.
struct RenderVertex {
    Vector3 position;
    Vector2 uv;  // texture coordinates, 0..1, y down
    Color color;
};

// A flat quad in the world, corners in order top-left, top-right, bottom-right, bottom-left.
struct RenderQuad {
    RenderVertex corners[4];
    const Texture* texture = nullptr;  // null: flat colour
    Vector3 sortPoint;                 // its depth along the camera's forward orders it back to front
};

// What a renderer needs to know of the camera it is drawn for.
struct RenderView {
    const Camera* camera = nullptr;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    Vector3 forward;  // the camera's forward axis in the world: cameraRotation * Vector3::Forward()
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Vector2 tanHalf{};  // the camera's TanHalfExtents()
};

// The values a renderer's quads are worked out from, compared bit for bit. See Renderer::StateKey.
class RenderStateKey {
public:
    static constexpr int kCapacity = 24;

    void Add(float value) { Put(&value, sizeof value); }
    void Add(Vector2 value) { Add(value.x), Add(value.y); }
    void Add(Vector3 value) { Add(value.x), Add(value.y), Add(value.z); }
    void Add(Color value) { Add(value.r), Add(value.g), Add(value.b), Add(value.a); }
    void Add(uint64_t value) { Put(&value, sizeof value); }
    void Add(const void* pointer) { Put(&pointer, sizeof pointer); }
    void Clear() { _count = 0; }

    bool operator==(const RenderStateKey& other) const {
        return _count == other._count && std::memcmp(_words, other._words, _count * sizeof(uint32_t)) == 0;
    }

private:
    void Put(const void* bytes, size_t size) {
        const size_t words = size / sizeof(uint32_t);
        if (_count + words > kCapacity) {
            _overflow = true;
            return;
        }
        std::memcpy(_words + _count, bytes, size);
        _count += words;
    }

    uint32_t _words[kCapacity];  // the first _count are set
    size_t _count = 0;
    bool _overflow = false;

    friend class FrameBuilder;
};

// Receives the quads of a renderer.
class RenderSink {
public:
    virtual ~RenderSink() = default;
    virtual void AddQuad(const RenderQuad& quad) = 0;
};

// Something drawn in the 3D world. Renderers take part in the frame while they are enabled on an
// active object. Background renderers (the ground) are drawn right after the sky, in the order
// they were enabled; the others are sorted back to front by depth, then by sortingOrder
// (higher on top).
class Renderer : public Component {
public:
    ~Renderer() override;

    int sortingOrder = 0;

    bool isBackground() const { return _background; }
    // Emits this renderer's quads as seen from `view`.
    virtual void Collect(const RenderView& view, RenderSink& sink) const = 0;
    // A world-space sphere holding everything Collect would emit for `view`, so a renderer wholly
    // outside the view is skipped before it emits anything. False: no bounds, always collected.
    virtual bool WorldBounds(const RenderView& view, Vector3& center, float& radius) const;
    // A renderer whose quads (and bounds) are worked out from its transform's world placement, a few
    // values of its own and the view alone may name those values here: while they and the view stay
    // the same, the frame builder keeps the quads it clipped last frame instead of collecting again.
    // The transform enters by its worldVersion(). False: collected every frame. Asked only of a
    // renderer built as one that names its state.
    virtual bool StateKey(RenderStateKey& key) const;
    bool namesState() const { return _namesState; }

    // Every renderer taking part in the frame, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

protected:
    // What the frame builder asks of every renderer each frame is fixed by its class, so it is read
    // without a virtual call: drawn as background, and whether StateKey names its state.
    struct Kind {
        bool background = false;
        bool namesState = false;
    };
    Renderer() = default;
    explicit Renderer(Kind kind) : _background(kind.background), _namesState(kind.namesState) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _background = false;
    bool _namesState = false;
};

}  // namespace engine
