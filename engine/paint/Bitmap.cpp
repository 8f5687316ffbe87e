/*
 * Paints distance-field shapes into a grid of premultiplied colours and converts the result to
 * packed 8-bit pixels. Fill, FillWith and Erase go through ForEachCovered, which finds the pixels
 * a shape touches and hands over each one's centre and coverage; the two fills then end in
 * BlendPixel, which composites over what is stored. Paint order therefore matters, as each call
 * builds on the _pixels left by the one before. Colours come in and go out in straight alpha: they
 * are multiplied on entry and divided by alpha again in Pixel, which PackedPixels reads through.
 */
#include "engine/paint/Bitmap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

Color Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace

// Negative sizes become 0. The pixel count is computed from _width and _height, not from the
// arguments, so both must stay declared before _pixels.
Bitmap::Bitmap(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(size_t(_width) * size_t(_height), Color::Clear()) {}

Color Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const Color& c = _pixels[size_t(y) * size_t(_width) + size_t(x)];
    if (c.a <= 0.f) return Color::Clear();
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// Overwrites instead of blending, so the colour must be premultiplied here; BlendPixel does that
// itself for painted colours.
void Bitmap::Clear(Color color) { std::fill(_pixels.begin(), _pixels.end(), Premultiplied(color)); }

void Bitmap::BlendPixel(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = Mathf::Clamp01(color.a) * Mathf::Clamp01(coverage);
    if (a <= 0.f) return;
    Color& d = _pixels[size_t(y) * size_t(_width) + size_t(x)];
    // Example: red with alpha 0.5 over opaque white gives a = 0.5 and keep = 0.5, so the pixel
    // becomes (1, 0.5, 0.5) with alpha 1.
    const float keep = 1.f - a;
    d.r = Mathf::Clamp01(color.r) * a + d.r * keep;
    d.g = Mathf::Clamp01(color.g) * a + d.g * keep;
    d.b = Mathf::Clamp01(color.b) * a + d.b * keep;
    d.a = a + d.a * keep;
}

template <typename Cover>
void Bitmap::ForEachCovered(const Shape& shape, float softness, Cover&& cover) {
    if (shape.empty() || _width == 0 || _height == 0) return;
    // Softness is a divisor in the coverage formula, so zero or negative values are raised to a
    // very steep ramp.
    softness = std::max(softness, 1e-3f);
    // Half the ramp lies outside the shape's edge, hence the growth. Clipping to Area() also means
    // that the callbacks receive only valid pixel coordinates, which Erase relies on when it
    // indexes _pixels directly.
    const Rect area = Rect::Intersection(shape.bounds().Grown(softness * 0.5f + 1.f), Area());
    const int x0 = std::max(0, int(std::floor(area.xMin())));
    const int y0 = std::max(0, int(std::floor(area.yMin())));
    const int x1 = std::min(_width, int(std::ceil(area.xMax())));
    const int y1 = std::min(_height, int(std::ceil(area.yMax())));

    // Work in blocks: distances change by at most one pixel per pixel moved, so one sample at a
    // block's centre tells whether the whole block is inside, outside or on the edge. Only edge
    // blocks are sampled pixel by pixel. The reach carries a margin for distance estimates that
    // are not exact away from the edge (combinations), and grows with the shape's steepness.
    constexpr int kBlock = 8;
    constexpr int kSub = kBlock / 2;
    // Half a block's diagonal plus a 25% margin and half the ramp: with softness 1 and steepness 1
    // this is about 7.57 for a block and 4.04 for a quarter.
    const float reach = (float(kBlock) * 0.5f * 1.4142136f * 1.25f + softness * 0.5f) * shape.steepness();
    const float subReach = (float(kSub) * 0.5f * 1.4142136f * 1.25f + softness * 0.5f) * shape.steepness();
    auto coverSpan = [&](int xBegin, int yBegin, int xEnd, int yEnd, bool inside) {
        for (int y = yBegin; y < yEnd; ++y) {
            for (int x = xBegin; x < xEnd; ++x) {
                const Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
                // The edge itself gets 0.5; with softness 1, a distance of 0.25 outside gets 0.25,
                // and 0.5 or more inside gets 1.
                const float coverage = inside ? 1.f : Mathf::Clamp01(0.5f - shape.DistanceAt(p) / softness);
                if (coverage > 0.f) cover(x, y, p, coverage);
            }
        }
    };
    for (int by = y0; by < y1; by += kBlock) {
        const int byEnd = std::min(by + kBlock, y1);
        for (int bx = x0; bx < x1; bx += kBlock) {
            const int bxEnd = std::min(bx + kBlock, x1);
            const float centreDistance =
                shape.DistanceAt({float(bx + bxEnd) * 0.5f, float(by + byEnd) * 0.5f});
            if (centreDistance >= reach) continue;
            if (centreDistance <= -reach) {
                coverSpan(bx, by, bxEnd, byEnd, true);
                continue;
            }
            // An edge block: the same test on its quarters spares the pixels of those wholly
            // inside or outside.
            for (int sy = by; sy < byEnd; sy += kSub) {
                const int syEnd = std::min(sy + kSub, byEnd);
                for (int sx = bx; sx < bxEnd; sx += kSub) {
                    const int sxEnd = std::min(sx + kSub, bxEnd);
                    const float d = shape.DistanceAt({float(sx + sxEnd) * 0.5f, float(sy + syEnd) * 0.5f});
                    if (d >= subReach) continue;
                    coverSpan(sx, sy, sxEnd, syEnd, d <= -subReach);
                }
            }
        }
    }
}

void Bitmap::Fill(const Shape& shape, const Paint& paint, float softness) {
    ForEachCovered(shape, softness,
                   [&](int x, int y, Vector2 p, float coverage) { BlendPixel(x, y, paint.At(p), coverage); });
}

void Bitmap::FillWith(const Shape& shape, const std::function<Color(Vector2)>& colorAt, float softness) {
    ForEachCovered(shape, softness,
                   [&](int x, int y, Vector2 p, float coverage) { BlendPixel(x, y, colorAt(p), coverage); });
}

void Bitmap::Erase(const Shape& shape, float softness) {
    ForEachCovered(shape, softness, [&](int x, int y, Vector2, float coverage) {
        _pixels[size_t(y) * size_t(_width) + size_t(x)] *= 1.f - coverage;
    });
}

void Bitmap::Shade(const std::function<Color(int x, int y)>& shade) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) BlendPixel(x, y, shade(x, y));
}

void Bitmap::FillRoundedRect(const Rect& rect, float radius, const Paint& fill, Color border,
                             float borderWidth) {
    const Shape outer = Shape::Box(rect, radius);
    if (borderWidth <= 0.f || border.a <= 0.f) {
        Fill(outer, fill);
        return;
    }
    // The fill runs under half the border so that no background shows through the seam.
    Fill(outer.Offset(-borderWidth * 0.5f), fill);
    // Painted second, the border covers the fill's edge: with borderWidth 4 the fill starts 2
    // pixels in and the ring spans 0 to 4.
    Fill(outer - outer.Offset(-borderWidth), border);
}

void Bitmap::WriteTo(Texture& texture) const {
    // Resizing comes before MutablePixels so that the vector has the bitmap's length when it is
    // checked and replaced.
    if (texture.width() != _width || texture.height() != _height) texture.Resize(_width, _height);
    std::vector<uint32_t>& out = texture.MutablePixels();
    assert(out.size() == _pixels.size() && "texture holds width x height pixels");
    out = PackedPixels();
}

std::vector<uint32_t> Bitmap::PackedPixels() const {
    std::vector<uint32_t> out(_pixels.size());
    auto pack = [](Color c, std::uint8_t alpha) {
        return uint32_t(Color::ToByte(c.r)) | (uint32_t(Color::ToByte(c.g)) << 8) |
               (uint32_t(Color::ToByte(c.b)) << 16) | (uint32_t(alpha) << 24);
    };
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Color c = Pixel(x, y);
            const std::uint8_t alpha = Color::ToByte(c.a);
            // The byte decides, not the float: a faint alpha that converts to 0 also takes the
            // colour-borrowing path.
            if (alpha > 0) {
                out[size_t(y) * size_t(_width) + size_t(x)] = pack(c, alpha);
                continue;
            }
            // Invisible: borrow the neighbours' colour, weighted by how visible each is.
            Color sum = Color::Clear();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                    sum += _pixels[size_t(ny) * size_t(_width) + size_t(nx)];
                }
            }
            // The sum is premultiplied, so dividing by its alpha weights by visibility: opaque red
            // and half-transparent blue sum to (1, 0, 0.5, 1.5) and give about (0.67, 0, 0.33).
            const Color bleed =
                sum.a > 0.f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 0.f} : Color::Clear();
            out[size_t(y) * size_t(_width) + size_t(x)] = pack(bleed, 0);
        }
    }
    return out;
}

}  // namespace engine
