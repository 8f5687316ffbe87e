/*
 * Turns a scaled, pivoted rectangle into a grid of world-space quads. WorldBounds gives the sphere
 * used to skip it, and StateKey names the values behind the quads, so unchanged ones can be kept
 * between frames. The three must agree: a new input to the geometry, colour or texture belongs in
 * the key as well.
 */
#include "engine/render/QuadRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

bool QuadRenderer::WorldBounds(const RenderView&, Vector3& center, float& radius) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const float width = size.x * scale.x;
    const float height = size.y * scale.y;
    // Offset from the pivot to the rectangle's centre before rotation: width 8 and height 4 with
    // pivot (0.5, 0) give (0, 2), and the radius below is half the diagonal, about 4.47.
    const Vector3 middle{(0.5f - pivot.x) * width, (0.5f - pivot.y) * height, 0.f};
    center = t.position() + t.rotation() * middle;
    radius = 0.5f * std::sqrt(width * width + height * height);
    return true;
}

bool QuadRenderer::StateKey(RenderStateKey& key) const {
    key.Add(transform().worldVersion());
    key.Add(size);
    key.Add(pivot);
    key.Add(Vector2{uvRect.x, uvRect.y});
    key.Add(Vector2{uvRect.width, uvRect.height});
    // The combined colour is added, not the material pointer, so a change to a shared material's
    // colour changes the key.
    key.Add(Tint());
    key.Add(material != nullptr ? material->mainTexture : nullptr);
    return true;
}

Color QuadRenderer::Tint() const { return (material != nullptr ? material->color : Color::White()) * color; }

void QuadRenderer::Collect(const RenderView&, RenderSink& sink) const {
    const Transform& t = transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    // Edges are measured from the pivot: width 8 with pivot x 0.25 gives left -2 and right 6.
    const float left = -pivot.x * w, right = (1.f - pivot.x) * w;
    const float bottom = -pivot.y * h, top = (1.f - pivot.y) * h;
    const Color tint = Tint();

    // Drawn as a grid of smaller quads: the backend interpolates texture coordinates linearly on screen,
    // which bends a large textured quad seen in perspective; small cells keep that error invisible.
    const float u0 = uvRect.x, v0 = uvRect.y;
    const float du = uvRect.width / kCells, dv = uvRect.height / kCells;
    const float cw = (right - left) / kCells, ch = (top - bottom) / kCells;
    // The cells share their corners: each grid point is placed in the world once.
    Vector3 grid[kCells + 1][kCells + 1];
    for (int row = 0; row <= kCells; ++row) {
        // Row 0 is the top edge, because v grows downward while local y grows upward.
        const float y = top - ch * static_cast<float>(row);
        for (int column = 0; column <= kCells; ++column) {
            const float x = left + cw * static_cast<float>(column);
            grid[row][column] = position + rotation * Vector3{x, y, 0.f};
        }
    }
    RenderQuad quad;
    quad.texture = material != nullptr ? material->mainTexture : nullptr;
    // Every cell carries the same sort point, so the whole grid has one depth in the back-to-front
    // order.
    quad.sortPoint = position;
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const float cu0 = u0 + du * static_cast<float>(column), cu1 = cu0 + du;
            const float cv0 = v0 + dv * static_cast<float>(row), cv1 = cv0 + dv;
            quad.corners[0] = RenderVertex{grid[row][column], {cu0, cv0}, tint};
            quad.corners[1] = RenderVertex{grid[row][column + 1], {cu1, cv0}, tint};
            quad.corners[2] = RenderVertex{grid[row + 1][column + 1], {cu1, cv1}, tint};
            quad.corners[3] = RenderVertex{grid[row + 1][column], {cu0, cv1}, tint};
            sink.AddQuad(quad);
        }
    }
}

}  // namespace engine
