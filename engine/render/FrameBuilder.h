#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

namespace frame_detail {
// a x + b y + c z + d >= 0 on the inner side, in the camera's axes.
struct ClipPlane {
    float a, b, c, d;
    float Distance(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};
}  // namespace frame_detail

// Turns the live scenes into one frame's draw list:
//   1. the sky (RenderSettings::skybox) over the whole frame, or the main camera's background
//      colour (black without a camera);
//   2. the background renderers (the ground);
//   3. every other enabled renderer seen by Camera::main() (those whose bounds lie wholly outside
//      the view are skipped before they emit anything), clipped to the view (near and far
//      planes included), projected to the 1920x1080 frame and drawn back to front: farthest depth
//      first, then lower sortingOrder first, then the order the renderers were enabled;
//   4. every OverlayDrawer, lowest overlayOrder first (ties in registration order).
// Buffers are kept from frame to frame, so a steady frame does not allocate. A renderer that names its
// state (Renderer::StateKey) has its clipped quads kept: while its state and the view stay the same,
// the next frame draws the kept quads again without collecting or clipping them.
class FrameBuilder {
public:
    FrameBuilder();

    void Build(DrawList& list);

    // World quads (after clipping) drawn by the last Build, background ones included.
    int lastQuadCount() const { return _lastQuadCount; }

private:
    struct Item {
        float depth;
        int sortingOrder;
        uint32_t sequence;
        const Texture* texture;
        const DrawVertex* kept;  // the kept renderer's triangles, or null: the frame's buffer
        uint32_t firstVertex;
        uint32_t vertexCount;
    };
    // A renderer's clipped quads as of the last frame that collected it.
    struct Kept {
        const Renderer* renderer = nullptr;
        RenderStateKey key;
        bool background = false;
        bool used = false;  // met this frame
        int quads = 0;
        std::vector<Item> items;  // firstVertex into `vertices`
        std::vector<DrawVertex> vertices;
    };
    struct OverlayEntry {
        int order;
        uint32_t sequence;
        OverlayDrawer* drawer;
    };
    class Sink;
    friend class Sink;

    void DrawSky(DrawList& list, const Camera* camera);
    // Culls and collects one renderer into `sink`.
    void CollectRenderer(const Renderer& renderer, Sink& sink);
    // The kept entry of `renderer`, looked for from the cursor on (renderers come in the same order
    // each frame); a new one placed at the cursor when there is none.
    Kept& KeptFor(const Renderer& renderer);
    // Whether the view is the one the kept quads were clipped for; remembers this frame's view.
    bool SameViewAsKept();
    // Clips a world quad to the view and appends its triangles to `out`; false when nothing is left.
    bool ClipAndProject(const RenderQuad& quad, std::vector<DrawVertex>& out) const;
    // Whether any of the sphere can be inside the view (near and far planes included).
    bool SphereInView(Vector3 center, float radius) const;
    // A world point in the camera's axes.
    Vector3 ToView(Vector3 world) const;

    RenderView _view;
    Vector2 _tanHalf{};
    Vector3 _viewAxes[3];  // the camera's right, up and forward in the world: rows of the view rotation
    Vector2 _sideScale{};
    // The view's clip planes, set once a frame: near, far and the four sides pushed out to the guard band.
    frame_detail::ClipPlane _planes[6] = {};
    std::vector<DrawVertex> _vertices;  // sorted renderers' triangles, before ordering
    std::vector<DrawVertex> _background;
    std::vector<Item> _items;
    std::vector<Item> _backgroundItems;
    std::vector<OverlayEntry> _overlays;
    std::vector<Kept> _kept;  // in the order the renderers were met
    size_t _keptCursor = 0;
    RenderView _keptView;
    bool _keptViewValid = false;
    Texture _skyGradient;
    Color _skyTop{};
    Color _skyBottom{};
    bool _skyGradientValid = false;
    int _lastQuadCount = 0;
};

}  // namespace engine
