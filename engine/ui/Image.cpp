/*
 * Turns an image's sprite, colour and fill state into quads or triangles on a draw list. Populate
 * settles the colour, the rectangle from DrawnLocalRect and the texture area, then picks a plain
 * quad, the border quads, a cropped quad or, through PopulateRadial, a fan of triangles. SampleAt
 * applies one pair of fractions to both a rectangle and its texture area, so cropping an image
 * cuts its picture instead of squeezing it. Points stay in local space until the frame's
 * localToScreen maps them as they are emitted.
 */
#include "engine/ui/Image.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A point of `local` given as fractions of its width and height, and the matching texture point.
struct Sample {
    Vector2 position;
    Vector2 uv;
};

Sample SampleAt(Rect local, Rect uv, float fx, float fy) {
    return {{local.x + local.width * fx, local.y + local.height * fy},
            {uv.x + uv.width * fx, uv.y + uv.height * fy}};
}

// Draws the part of `local` between two pairs of fractions. Each corner is mapped to the screen by
// itself, so rotation and scale come through.
void AddLocalQuad(DrawList& list, const UiFrame& frame, const Texture* texture, Rect local, Rect uv,
                  float fx0, float fy0, float fx1, float fy1, Color color) {
    const Sample samples[4] = {SampleAt(local, uv, fx0, fy0), SampleAt(local, uv, fx1, fy0),
                               SampleAt(local, uv, fx1, fy1), SampleAt(local, uv, fx0, fy1)};
    Vector2 corners[4];
    Vector2 uvs[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = frame.localToScreen.Apply(samples[i].position);
        uvs[i] = samples[i].uv;
    }
    list.AddQuad(texture, corners, uvs, color);
}

// Nine quads: the sprite's border insets kept at their size (1 texture pixel to 1 local unit,
// shrunk evenly when the rectangle is too small for two of them), the rest stretched.
void AddSlicedQuads(DrawList& list, const UiFrame& frame, const Sprite& sprite, Rect local, Rect uv,
                    Color color) {
    const Sprite::Border& b = sprite.border;
    // Borders are lengths, so they are compared with the size without its sign; the fractions are
    // later applied to the signed size, which keeps a mirrored rectangle mirrored. Neither size
    // may be 0, as both are divisors below; Populate returns before that.
    const float width = std::fabs(local.width);
    const float height = std::fabs(local.height);
    // Two borders of 40 in a width of 50 give 50 / 80 = 0.625, so each takes 25 units and nothing
    // is left for the middle column.
    const float across =
        b.left + b.right > width && b.left + b.right > 0.f ? width / (b.left + b.right) : 1.f;
    const float down =
        b.top + b.bottom > height && b.top + b.bottom > 0.f ? height / (b.top + b.bottom) : 1.f;
    // An empty sprite rectangle counts as 1 here, so the texture fractions do not divide by zero.
    const float rw = sprite.rect.width > 0.f ? sprite.rect.width : 1.f;
    const float rh = sprite.rect.height > 0.f ? sprite.rect.height : 1.f;
    const float fx[4] = {0.f, b.left * across / width, 1.f - b.right * across / width, 1.f};
    const float fy[4] = {0.f, b.top * down / height, 1.f - b.bottom * down / height, 1.f};
    // The texture is cut at the full borders, not the shrunk ones: a squeezed corner still shows
    // its whole picture, only smaller.
    const float ux[4] = {0.f, b.left / rw, 1.f - b.right / rw, 1.f};
    const float uy[4] = {0.f, b.top / rh, 1.f - b.bottom / rh, 1.f};
    for (int row = 0; row < 3; ++row) {
        // A row or column without extent, such as that of a border of 0, adds no quads.
        if (fy[row + 1] <= fy[row]) continue;
        for (int column = 0; column < 3; ++column) {
            if (fx[column + 1] <= fx[column]) continue;
            const Rect part{local.x + local.width * fx[column], local.y + local.height * fy[row],
                            local.width * (fx[column + 1] - fx[column]),
                            local.height * (fy[row + 1] - fy[row])};
            const Rect partUv{uv.x + uv.width * ux[column], uv.y + uv.height * uy[row],
                              uv.width * (ux[column + 1] - ux[column]), uv.height * (uy[row + 1] - uy[row])};
            AddLocalQuad(list, frame, sprite.texture, part, partUv, 0.f, 0.f, 1.f, 1.f, color);
        }
    }
}

}  // namespace

// NaN is the one value that differs from itself; it becomes 0 before the clamp.
void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount != amount ? 0.f : amount); }

// Shrinks the side that is too long for the sprite's ratio and shares the spare space by the
// pivot. A square sprite in a 200 by 100 rectangle with its pivot at 0.5 becomes 100 wide, and x
// moves from -100 to -50. Sizes of zero or below return first, as the ratios divide by them.
Rect Image::DrawnLocalRect(const UiFrame& frame) const {
    Rect local = frame.LocalRect();
    if (!preserveAspect || !sprite || sprite->sliced() || sprite->rect.width <= 0.f ||
        sprite->rect.height <= 0.f)
        return local;
    if (local.width <= 0.f || local.height <= 0.f) return local;
    const float spriteRatio = sprite->rect.width / sprite->rect.height;
    const float rectRatio = local.width / local.height;
    if (rectRatio > spriteRatio) {
        const float oldWidth = local.width;
        local.width = local.height * spriteRatio;
        local.x += (oldWidth - local.width) * frame.pivot.x;
    } else {
        const float oldHeight = local.height;
        local.height = local.width / spriteRatio;
        local.y += (oldHeight - local.height) * frame.pivot.y;
    }
    return local;
}

void Image::Populate(DrawList& list, const UiNode& node) const {
    const Color drawColor = DrawColor(node.alpha);
    if (drawColor.a <= 0.f) return;
    const Rect local = DrawnLocalRect(node.frame);
    if (local.width == 0.f || local.height == 0.f) return;
    const Texture* texture = sprite ? sprite->texture : nullptr;
    const Rect uv = sprite ? sprite->UvRect() : Rect{0.f, 0.f, 1.f, 1.f};

    if (type == Type::Simple) {
        if (sprite && sprite->sliced()) {
            AddSlicedQuads(list, node.frame, *sprite, local, uv, drawColor);
            return;
        }
        AddLocalQuad(list, node.frame, texture, local, uv, 0.f, 0.f, 1.f, 1.f, drawColor);
        return;
    }
    const float fill = _fillAmount;
    if (fill <= 0.f) return;
    // Bars crop by fractions: 0.25 from the right draws 0.75 to 1. fillOrigin is a plain int
    // shared by the methods, so any value but the one tested for means the other edge.
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == Right)
                AddLocalQuad(list, node.frame, texture, local, uv, 1.f - fill, 0.f, 1.f, 1.f, drawColor);
            else
                AddLocalQuad(list, node.frame, texture, local, uv, 0.f, 0.f, fill, 1.f, drawColor);
            break;
        case FillMethod::Vertical:
            // y runs down the screen: a fill from the bottom grows up from the lower edge.
            if (fillOrigin == Top)
                AddLocalQuad(list, node.frame, texture, local, uv, 0.f, 0.f, 1.f, fill, drawColor);
            else
                AddLocalQuad(list, node.frame, texture, local, uv, 0.f, 1.f - fill, 1.f, 1.f, drawColor);
            break;
        case FillMethod::Radial360:
            // A full sweep covers the whole rectangle, so one quad replaces the fan.
            if (fill >= 1.f)
                AddLocalQuad(list, node.frame, texture, local, uv, 0.f, 0.f, 1.f, 1.f, drawColor);
            else
                PopulateRadial(list, node.frame, local, uv, drawColor);
            break;
    }
}

// Fans triangles from the centre to the outline between the start and end angles; Populate calls
// it only for fills strictly between 0 and 1. The unit square is stretched with the rectangle, so
// an eighth of a turn from an edge's middle ends exactly on a corner, whatever the proportions.
void Image::PopulateRadial(DrawList& list, const UiFrame& frame, Rect local, Rect uv, Color color) const {
    // Work on the unit square [-1, 1]^2 spread over the rectangle; angles grow clockwise on screen
    // (from +x towards +y, which points down).
    float start = 90.f;  // bottom
    switch (fillOrigin) {
        case RadialRight:
            start = 0.f;
            break;
        case RadialTop:
            start = 270.f;
            break;
        case RadialLeft:
            start = 180.f;
            break;
        default:
            break;
    }
    const float direction = fillClockwise ? 1.f : -1.f;
    const float sweep = _fillAmount * 360.f;

    // Outline points: the start, every square corner passed, the end. At most 4 corners lie inside.
    std::array<Vector2, 8> outline{};
    size_t count = 0;
    // Pushes a direction out to the square's edge by dividing by its larger component: 45 degrees
    // gives (0.707, 0.707) / 0.707 = (1, 1). That component is never below about 0.707, so it can
    // be divided by.
    auto boundary = [](float degrees) {
        const float radians = degrees * Mathf::Deg2Rad;
        const Vector2 d{std::cos(radians), std::sin(radians)};
        const float reach = std::fmax(std::fabs(d.x), std::fabs(d.y));
        return d / reach;
    };
    outline[count++] = boundary(start);
    // Square corners sit at 45 + 90k degrees; take those the sweep passes, in order of travel.
    struct Candidate {
        float travelled;
        Vector2 point;
    };
    std::array<Candidate, 4> corners{};
    for (int k = 0; k < 4; ++k) {
        const float angle = 45.f + 90.f * static_cast<float>(k);
        // Degrees from the start in the direction of travel. Clockwise from the bottom (90), the
        // corner at 135 is 45 away, and the one at 45 wraps from -45 to 315.
        corners[k].travelled = Mathf::Repeat((angle - start) * direction, 360.f);
        corners[k].point = boundary(angle);
    }
    // The fan needs its points in order of travel, which changes with start and direction; an
    // insertion sort is enough for four.
    for (size_t i = 1; i < corners.size(); ++i)
        for (size_t j = i; j > 0 && corners[j - 1].travelled > corners[j].travelled; --j)
            std::swap(corners[j - 1], corners[j]);
    // The strict limits keep the end point from being added twice: a fill of 0.125 sweeps 45
    // degrees and ends on a corner itself.
    for (const Candidate& corner : corners)
        if (corner.travelled > 0.f && corner.travelled < sweep) outline[count++] = corner.point;
    // This angle may be below 0 or above 360; sine and cosine repeat, so it needs no wrapping.
    outline[count++] = boundary(start + direction * sweep);

    auto vertex = [&](Vector2 unit) {
        // Maps [-1, 1] to fractions in [0, 1]: the unit point (1, -1) becomes (1, 0), the
        // top-right corner.
        const float fx = (unit.x + 1.f) * 0.5f;
        const float fy = (unit.y + 1.f) * 0.5f;
        const Sample s = SampleAt(local, uv, fx, fy);
        return DrawVertex{frame.localToScreen.Apply(s.position), color, s.uv};
    };
    // At most six outline points make five triangles, so no more than 15 places are filled; `used`
    // tells the list how many count.
    std::array<DrawVertex, 3 * 7> vertices{};
    uint32_t used = 0;
    const DrawVertex centre = vertex({0.f, 0.f});
    for (size_t i = 0; i + 1 < count; ++i) {
        vertices[used++] = centre;
        vertices[used++] = vertex(outline[i]);
        vertices[used++] = vertex(outline[i + 1]);
    }
    list.AddTriangles(sprite ? sprite->texture : nullptr, vertices.data(), used);
}

}  // namespace engine
