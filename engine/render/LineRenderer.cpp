/*
 * Draws a line through a list of points as camera-facing quads, one for each segment that has
 * length and width. Points sit in an inline array while they fit and in a vector beyond that, and
 * SetPositionCount moves them between the two. The frame builder asks WorldBounds for a culling
 * sphere before it calls Collect to emit the quads. Both work from the same widths and minimum
 * pixel width, so a change to how wide the strip gets must be made in both, or visible lines may
 * be culled.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ReferenceFrame.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    if (count <= kInlinePositions) {
        // _count is still the old count here and tells which storage holds the points. Coming back
        // from the vector copies the points that remain; otherwise only newly added slots are
        // zeroed, and shrinking fills nothing.
        if (_count > kInlinePositions)
            std::copy(_spilled.begin(), _spilled.begin() + count, _inline);
        else
            std::fill(_inline + std::min(_count, count), _inline + count, Vector3::Zero());
        _spilled.clear();
    } else {
        // The inline points must be in the vector before it is resized, or they would be lost on
        // growing past the inline limit.
        if (_count <= kInlinePositions) _spilled.assign(_inline, _inline + _count);
        _spilled.resize(static_cast<size_t>(count));
    }
    _count = count;
}

void LineRenderer::ReportOutOfRange(const char* operation, int index) const {
    Log::Error("LineRenderer.{}: index {} out of range (positionCount {})", operation, index, _count);
}

Color LineRenderer::EffectiveColor() const {
    const Color base = material != nullptr ? material->color : Color::White();
    return base * startColor;
}

bool LineRenderer::WorldBounds(const RenderView& view, Vector3& center, float& radius) const {
    const int count = positionCount();
    // False means there are no bounds to cull by, not that the line is hidden: the frame builder
    // goes on to Collect, which draws nothing for fewer than two points.
    if (count < 2) return false;
    // The transform is looked at only for points in its space: a world-space line is culled from its
    // own points alone.
    const Vector3* positions = this->positions();
    Vector3 low = positions[0];
    Vector3 high = positions[0];
    if (useWorldSpace) {
        for (int i = 1; i < count; ++i) {
            low = Vector3::Min(low, positions[i]);
            high = Vector3::Max(high, positions[i]);
        }
    } else {
        const Transform& t = transform();
        low = high = t.TransformPoint(positions[0]);
        for (int i = 1; i < count; ++i) {
            const Vector3 p = t.TransformPoint(positions[i]);
            low = Vector3::Min(low, p);
            high = Vector3::Max(high, p);
        }
    }
    center = (low + high) * 0.5f;
    // Half the box's diagonal plus half the larger width. Points (0, 0, 0) and (6, 8, 0) with both
    // widths 2 and multiplier 1 give 5 + 1 = 6.
    radius = (high - low).Magnitude() * 0.5f +
             0.5f * std::max(std::abs(startWidth), std::abs(endWidth)) * std::abs(widthMultiplier);
    // The strip is widened to minScreenWidth pixels at its depth: allow that at the farthest point.
    const Vector3 forward = view.forward;
    // Uses the radius before the pixel allowance is added; zero when the whole sphere is behind
    // the camera.
    const float depth = std::max(Vector3::Dot(center - view.cameraPosition, forward) + radius, 0.f);
    const float unitsPerPixel = 2.f * view.tanHalf.y / static_cast<float>(kReferenceHeight);
    radius += minScreenWidth * unitsPerPixel * depth;
    // Points or widths that overflow or are NaN give no usable sphere, so the line is left
    // unculled.
    return std::isfinite(radius);
}

void LineRenderer::Collect(const RenderView& view, RenderSink& sink) const {
    const int count = positionCount();
    if (count < 2) return;
    const Transform& t = transform();
    const Color color = EffectiveColor();
    const float segments = static_cast<float>(count - 1);

    // World units per reference pixel at depth 1 along the camera's forward axis.
    const Vector3 forward = view.forward;
    const float unitsPerPixel =
        view.camera != nullptr ? 2.f * view.tanHalf.y / static_cast<float>(kReferenceHeight) : 0.f;
    auto atLeastMinimum = [&](float width, Vector3 point) {
        const float depth = Vector3::Dot(point - view.cameraPosition, forward);
        // At or behind the camera a pixel has no meaningful world size, so the width stays as it
        // is.
        return depth > 0.f ? std::max(width, minScreenWidth * unitsPerPixel * depth) : width;
    };

    RenderQuad quad;
    quad.texture = material != nullptr ? material->mainTexture : nullptr;
    const Vector3* positions = this->positions();
    Vector3 a = useWorldSpace ? positions[0] : t.TransformPoint(positions[0]);
    for (int i = 1; i < count; ++i) {
        const Vector3 b = useWorldSpace ? positions[i] : t.TransformPoint(positions[i]);
        const Vector3 along = b - a;
        // Width follows the point's index, not the distance along the line: with 5 points and
        // widths 1 to 3, the first segment runs from 1 to 1.5 however long it is.
        const float widthA = atLeastMinimum(
            Mathf::Lerp(startWidth, endWidth, static_cast<float>(i - 1) / segments) * widthMultiplier, a);
        const float widthB = atLeastMinimum(
            Mathf::Lerp(startWidth, endWidth, static_cast<float>(i) / segments) * widthMultiplier, b);
        // Each end turns its flat side toward the camera.
        const Vector3 sideA = Vector3::Cross(along, view.cameraPosition - a).Normalized() * (0.5f * widthA);
        const Vector3 sideB = Vector3::Cross(along, view.cameraPosition - b).Normalized() * (0.5f * widthB);
        // One side with width is enough, so a line tapering to zero still draws its last segment
        // as a point. Segments no longer than about 1e-6 have no reliable direction and are
        // skipped.
        if (along.SqrMagnitude() > 1e-12f && (sideA.SqrMagnitude() > 0.f || sideB.SqrMagnitude() > 0.f)) {
            quad.corners[0] = RenderVertex{a + sideA, {0.f, 0.f}, color};
            quad.corners[1] = RenderVertex{b + sideB, {1.f, 0.f}, color};
            quad.corners[2] = RenderVertex{b - sideB, {1.f, 1.f}, color};
            quad.corners[3] = RenderVertex{a - sideA, {0.f, 1.f}, color};
            // Each segment is sorted by its own midpoint, so other objects can be drawn between
            // parts of one line.
            quad.sortPoint = (a + b) * 0.5f;
            sink.AddQuad(quad);
        }
        // Done for skipped segments too, and it saves transforming the shared point twice.
        a = b;
    }
}

}  // namespace engine
