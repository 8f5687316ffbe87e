// User-interface pictures: panels, buttons, icons, the stick, the fight announcement, the
// progress bar and the title ribbon.

#include "game/content/pictures/Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "engine/paint/PaintRandom.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/PictureFactory.h"
#include "game/content/pictures/PictureName.h"

namespace kitefight::Pictures {
using engine::Bitmap;
using engine::Paint;
using engine::PaintRandom;
using engine::Shape;

using engine::Color;
using engine::Rect;
using engine::Vector2;
using PictureFactory::Darker;
using PictureFactory::Lighter;
using PictureFactory::Rgb;

namespace {

// Maps a 100-unit design square onto a canvas of `size` pixels.
struct Units {
    // Pixels per design unit, the canvas width over 100: on a 64-pixel canvas it is 0.64, so u(50,
    // 50) lands on (32, 32) and the length u(5) is 3.2 pixels.
    float scale;
    Vector2 operator()(float u, float v) const { return {u * scale, v * scale}; }
    float operator()(float length) const { return length * scale; }
    // Takes the four edges, not a corner and a size: left, top, right, bottom.
    Rect Box(float u0, float v0, float u1, float v1) const {
        return Rect::MinMax(u0 * scale, v0 * scale, u1 * scale, v1 * scale);
    }
};

// Points right. The head starts at 55, inside the shaft that runs to 62, so the union has no seam.
// IconShape turns this same shape for Pull and Release.
Shape Arrow(const Units& u) {
    return Shape::Capsule(u(20, 50), u(62, 50), u(7.5f)) |
           Shape::Polygon({u(55, 27), u(80, 50), u(55, 73)}).Offset(u(3.5f));
}

// One silhouette, so that IconPicture can grow it as a whole for the outline and the shadow. The
// creases drawn there sit at fixed design coordinates that follow the finger, knuckles and cuff
// below; move these and the creases must move too.
Shape HandShape(const Units& u) {
    const Shape finger = Shape::Capsule(u(44, 17), u(44, 54), u(8.5f));
    const Shape palm = Shape::Box(u.Box(33, 46, 77, 84), u(13));
    const Shape knuckles = Shape::Circle(u(56, 50), u(8.f)) | Shape::Circle(u(66, 53), u(7.5f)) |
                           Shape::Circle(u(74, 58), u(6.5f));
    const Shape thumb = Shape::Capsule(u(38, 68), u(24, 54), u(7.5f));
    const Shape cuff = Shape::Box(u.Box(37, 82, 73, 95), u(3));
    return finger | palm | knuckles | thumb | cuff;
}

Shape IconShape(Icon icon, const Units& u) {
    switch (icon) {
        case Icon::Pause:
            return Shape::Box(u.Box(28, 22, 43, 78), u(5)) | Shape::Box(u.Box(57, 22, 72, 78), u(5));
        case Icon::Play:
            // The points run from 37 to 74, right of the middle, because a triangle balances on
            // its centroid: (37 + 74 + 37) / 3 is about 49, close to the centre at 50.
            return Shape::Polygon({u(37, 27), u(74, 50), u(37, 73)}).Offset(u(6));
        case Icon::Home: {
            const Shape roof = Shape::Polygon({u(50, 17), u(85, 49), u(15, 49)}).Offset(u(3));
            const Shape body = Shape::Box(u.Box(24, 44, 76, 84), u(3));
            // The roof's right slope is at about y = 39 where the chimney's right side meets it (x
            // = 74), so a bottom at 40 leaves no gap between them.
            const Shape chimney = Shape::Box(u.Box(64, 20, 74, 40), u(1.5f));
            // Reaches to 90, below the body's bottom at 84, so the cut opens through the lower
            // edge instead of leaving a sill.
            const Shape door = Shape::Box(u.Box(43, 60, 57, 90), u(3));
            return (roof | body | chimney) - door;
        }
        case Icon::Restart: {
            const Vector2 c = u(50, 53);
            const float r = u(27);
            // The arrow runs clockwise and points at the gap at the top right.
            const Shape arc = Shape::Arc(c, r, u(12), -20.f, 270.f);
            // The arc's 270 degree end: with y pointing down that is straight above the centre,
            // (50, 26) in design units. The sweep from -20 to 270 covers 290 degrees and leaves a
            // gap of 70.
            const Vector2 end = c + Vector2{0.f, -r};
            // The tip lies 19 units to the right of the arc's end and the base 3 units behind it,
            // so the head overlaps the stroke and extends into the gap.
            const Shape head = Shape::Polygon({end + Vector2{u(19), 0.f}, end + Vector2{-u(3), -u(16)},
                                               end + Vector2{-u(3), u(16)}})
                                   .Offset(u(2));
            return arc | head;
        }
        case Icon::Next:
            return Arrow(u);
        case Icon::Pull:
            // Turned about the centre of the design square, which lies on the arrow's shaft, so
            // the result stays inside the canvas. Release turns the opposite way.
            return Arrow(u).Rotated(90.f, u(50, 50));
        case Icon::Release:
            return Arrow(u).Rotated(-90.f, u(50, 50));
        case Icon::Scissor: {
            const Vector2 pivot = u(50, 50);
            Shape shape;
            // Each pass makes one half of the scissors, crossing the pivot: for side -1 the tip is
            // at (29, 10) and its ring at (69, 76), for side 1 they are at (71, 10) and (31, 76).
            for (float side : {-1.f, 1.f}) {
                const Vector2 tip = u(50 + side * 21, 10);
                const Vector2 ring = u(50 - side * 19, 76);
                const Vector2 along = (tip - pivot).Normalized();
                // A quarter turn of `along`, not mirrored by `side`: it points to the right in
                // both passes, so the blade's wider flank (6.5 against 3.5) is the right one each
                // time.
                const Vector2 across{-along.y, along.x};
                const Shape blade = Shape::Polygon({pivot + across * u(6.5f) - along * u(6), tip,
                                                    pivot - across * u(3.5f) - along * u(6)})
                                        .Offset(u(1.5f));
                // Stops 10 units short of the ring's centre, near the ring's radius of 10.5, so
                // the arm joins the ring without crossing the finger hole.
                const Shape arm = Shape::Capsule(pivot, ring + (pivot - ring).Normalized() * u(10), u(4.5f));
                shape = shape | blade | arm | Shape::Ring(ring, u(10.5f), u(6.5f));
            }
            // Cut after the loop: a hole made in the first pass would be filled again by the
            // second blade.
            return shape - Shape::Circle(pivot, u(2.8f));
        }
        case Icon::Hand:
            return HandShape(u);
    }
    // Reached only by a value outside the cases above. It gives an empty shape, the same start the
    // scissors' union grows from.
    return {};
}

}  // namespace

// The sprite can be smaller than the requested panel, so it must be drawn with its border as
// slices. Take 320 x 120 with radius 36 and border 4: corner is 38, lightEnd 44, and the picture
// is 80 x 86 with borders of 38 at the sides, 44 at the top and 38 at the bottom.
engine::Sprite* Panel(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                      float radius, Color fill, Color border, float borderWidth) {
    // Painted as a nine-slice picture: the corners and edges at their size, a few pixels of middle
    // that the image stretches. Across, every column of the middle is the same; down, the middle
    // holds only the linear part of the shading, which stretches into the very rows a full-size
    // picture would have. The top slice reaches below the light line's end.
    const int fullW = std::clamp(width, 1, PictureFactory::kMaxSide);
    // MakeLazy clamps as well, but the slices are worked out before it runs and have to start from
    // the size that will really count.
    const int fullH = std::clamp(height, 1, PictureFactory::kMaxSide);
    // A radius beyond half the shorter side would make opposite corners overlap.
    const float r = std::min(radius, std::min(float(fullW), float(fullH)) * 0.5f);
    const float edge = std::max(borderWidth, 0.f);
    // Besides the rounding, a corner must hold the border and the light line, which lies between
    // 1.5 and 3 pixels inside it; hence edge + 3 even for a square panel. Two more pixels keep the
    // edge of the curve out of the stretched middle.
    const int corner = int(std::ceil(std::max(r, edge + 3.f) + 2.f));
    // The light line is cut off at 35% of the full height. If the top slice ended above that, the
    // line's end would fall in the middle and be stretched.
    const int lightEnd = int(std::ceil(float(fullH) * 0.35f + 2.f));
    constexpr int kMiddle = 4;
    // Slices only where that makes the picture smaller. Each direction decides for itself, so a
    // long, low panel may be sliced across and still be painted at its full height.
    const bool acrossSliced = 2 * corner + kMiddle < fullW;
    const int top = std::max(corner, lightEnd);
    const bool downSliced = top + corner + kMiddle < fullH;
    const int w = acrossSliced ? 2 * corner + kMiddle : fullW;
    const int h = downSliced ? top + corner + kMiddle : fullH;
    const int sliceTop = downSliced ? top : 0;
    const int sliceBottom = downSliced ? corner : 0;

    // The cache key comes from the inputs, not from `name`, so panels registered under different
    // names can share a cached picture. The full size has to be in it: the shading and the light
    // line depend on fullH, which the reduced canvas size does not tell.
    const std::string inputs = PictureName("Panel", fullW, fullH, radius, fill, border, borderWidth) +
                               (downSliced || acrossSliced ? "/sliced" : "");
    // Captured by value, since the painter runs after this function has returned.
    engine::Sprite* sprite = PictureFactory::MakeLazy(registry, name, w, h, inputs, [=](Bitmap& canvas) {
        const Rect area = canvas.Area();
        const Color topColor = Lighter(fill, 0.07f);
        const Color bottomColor = Darker(fill, 0.09f);
        // The colour a full-size panel has at row fullY.
        auto shade = [&](float fullY) { return Color::Lerp(topColor, bottomColor, fullY / float(fullH)); };
        // The stops at both ends of the middle take the colours of the full-size rows they stand
        // for. In the 120-high example canvas rows 44 to 48 span the colours of rows 44 to 82, and
        // the bottom slice, 48 to 86, those of 82 to 120, so stretching the middle restores one
        // even gradient.
        const Paint shading =
            downSliced
                ? Paint::Linear({0.f, 0.f}, {0.f, area.height},
                                {{0.f, topColor},
                                 {float(sliceTop) / area.height, shade(float(sliceTop))},
                                 {float(sliceTop + kMiddle) / area.height, shade(float(fullH - sliceBottom))},
                                 {1.f, bottomColor}})
                : Paint::Vertical(0.f, topColor, area.height, bottomColor);
        canvas.FillRoundedRect(area, r, shading, border, borderWidth);
        // A faint light line just inside the border, along the top, gives the edge some thickness.
        const Shape inner = Shape::Box(area, r).Offset(-edge - 1.5f);
        // Subtracting the shape shrunk by 1.5 leaves an outline that thick, and the half-plane
        // keeps its upper part. The limit uses fullH, not the canvas height, to agree with
        // lightEnd.
        canvas.Fill((inner - inner.Offset(-1.5f)) & Shape::HalfPlane({0.f, float(fullH) * 0.35f}, {0.f, 1.f}),
                    Color::White().WithAlpha(0.14f));
    });
    // The name may already have belonged to a sprite of another size, which MakeLazy returns as it
    // is; these borders would not fit it. The sprite is null when the name clashes with another
    // asset.
    if (sprite != nullptr && sprite->texture != nullptr && sprite->texture->width() == w &&
        sprite->texture->height() == h) {
        const float across = acrossSliced ? float(corner) : 0.f;
        sprite->border = {across, float(sliceTop), across, float(sliceBottom)};
    }
    return sprite;
}

// The painter gets its size from the canvas, because MakeLazy may have clamped the diameter. Every
// measure is a fraction of it, so the button looks alike at any size.
engine::Sprite* RoundButton(engine::AssetRegistry& registry, std::string_view name, int diameter, Color fill,
                            Color border) {
    return PictureFactory::MakeLazy(
        registry, name, diameter, diameter, PictureName("RoundButton", diameter, fill, border),
        [fill, border](Bitmap& canvas) {
            const float d = float(canvas.width());
            const Vector2 c{d * 0.5f, d * kRoundFaceCentreY};
            const float r = d * kRoundFaceRadius;
            // Painted first, so the face covers it and only the part showing below remains.
            canvas.Fill(Shape::Circle(c + Vector2{0.f, d * 0.03f}, r), Color::Black().WithAlpha(0.35f),
                        d * 0.06f);
            canvas.Fill(Shape::Circle(c, r),
                        Paint::Vertical(c.y - r, Lighter(fill, 0.15f), c.y + r, Darker(fill, 0.18f)));
            // A ring's radius runs along the middle of its stroke; taking off half the width puts
            // the outer edge exactly on the face's edge.
            canvas.Fill(Shape::Ring(c, r - d * kRoundFaceBorder * 0.5f, d * kRoundFaceBorder), border);
            // Gloss on the upper half.
            const Shape gloss = Shape::Ellipse(c - Vector2{0.f, r * 0.45f}, {r * 0.68f, r * 0.4f});
            // The fade spans just the ellipse's height: its centre is 0.45 r above the middle and
            // its half-height 0.4 r, so it runs from 0.85 r to 0.05 r above.
            canvas.Fill(gloss, Paint::Vertical(c.y - r * 0.85f, Color::White().WithAlpha(0.3f),
                                               c.y - r * 0.05f, Color::White().WithAlpha(0.f)));
        });
}

engine::Sprite* IconPicture(engine::AssetRegistry& registry, std::string_view name, Icon icon, int size,
                            Color color) {
    return PictureFactory::MakeLazy(
        registry, name, size, size, PictureName("Icon", icon, size, color), [icon, color](Bitmap& canvas) {
            const Units u{float(canvas.width()) / 100.f};
            const Shape shape = IconShape(icon, u);
            // The hand gets an outline and creases that set its fingers apart; the other icons are
            // a flat shape over a shadow.
            if (icon == Icon::Hand) {
                const Color ink = Rgb(0x1A2236);
                // From back to front: the shadow, grown by 4.5 units and shifted, then the ink
                // grown by 4, then the hand itself. The ink still visible around the hand is the
                // outline.
                canvas.Fill(shape.Offset(u(4.5f)).Translated(u(2, 3)), Color::Black().WithAlpha(0.3f), u(5));
                canvas.Fill(shape.Offset(u(4.f)), ink);
                canvas.Fill(shape, color);
                // Creases between the folded fingers and at the cuff.
                for (const auto& [a, b] :
                     {std::pair{u(52.5f, 54), u(53, 62)}, std::pair{u(62.5f, 57), u(63, 64)},
                      std::pair{u(71, 61), u(71.5f, 66)}})
                    canvas.Fill(Shape::Capsule(a, b, u(1.2f)), ink.WithAlpha(0.8f));
                // Lies along y = 82, the top edge of the cuff in HandShape.
                canvas.Fill(Shape::Capsule(u(38, 82), u(72, 82), u(1.4f)), ink.WithAlpha(0.8f));
                return;
            }
            canvas.Fill(shape.Translated(u(0, 2.5f)), Color::Black().WithAlpha(0.25f), u(4));
            canvas.Fill(shape, color);
        });
}

engine::Sprite* JoystickBase(engine::AssetRegistry& registry, std::string_view name, int diameter) {
    return PictureFactory::MakeLazy(
        registry, name, diameter, diameter, PictureName("JoystickBase", diameter), [](Bitmap& canvas) {
            const float d = float(canvas.width());
            const Vector2 c{d * 0.5f, d * 0.5f};
            // Translucent throughout, from 0.2 in the middle to 0.45 at the rim, so the scene
            // shows through the stick.
            canvas.Fill(Shape::Circle(c, d * 0.48f), Paint::Radial(c, d * 0.48f,
                                                                   {{0.f, Rgb(0x0C1428, 0.2f)},
                                                                    {0.8f, Rgb(0x0C1428, 0.34f)},
                                                                    {1.f, Rgb(0x0C1428, 0.45f)}}));
            canvas.Fill(Shape::Ring(c, d * 0.455f, d * 0.03f), Color::White().WithAlpha(0.75f));
            canvas.Fill(Shape::Ring(c, d * 0.28f, d * 0.012f), Color::White().WithAlpha(0.22f));
            // The chevron is built at the top and turned in quarter steps about the centre. It
            // spans 0.36 d to 0.41 d, between the inner ring at 0.28 d and the outer one, whose
            // stroke starts at 0.44 d.
            for (int i = 0; i < 4; ++i) {
                const Shape chevron =
                    Shape::Polygon({c + Vector2{-d * 0.05f, -d * 0.36f}, c + Vector2{0.f, -d * 0.41f},
                                    c + Vector2{d * 0.05f, -d * 0.36f}})
                        .Offset(d * 0.008f);
                canvas.Fill(chevron.Rotated(90.f * float(i), c), Color::White().WithAlpha(0.6f));
            }
        });
}

engine::Sprite* JoystickKnob(engine::AssetRegistry& registry, std::string_view name, int diameter) {
    return PictureFactory::MakeLazy(
        registry, name, diameter, diameter, PictureName("JoystickKnob", diameter), [](Bitmap& canvas) {
            const float d = float(canvas.width());
            // Slightly above the middle, which leaves room below for the shadow.
            const Vector2 c{d * 0.5f, d * 0.48f};
            const float r = d * 0.42f;
            canvas.Fill(Shape::Circle(c + Vector2{0.f, d * 0.035f}, r), Color::Black().WithAlpha(0.35f),
                        d * 0.08f);
            // The highlight lies up and to the left, 0.5 r from the centre (0.3 and 0.4 make a
            // 3-4-5 triangle). The far edge is thus 1.5 r away, just where the gradient ends.
            canvas.Fill(Shape::Circle(c, r), Paint::Radial(c - Vector2{r * 0.3f, r * 0.4f}, r * 1.5f,
                                                           Rgb(0xFFFFFF), Rgb(0xC9D1E0)));
            canvas.Fill(Shape::Ring(c, r - d * 0.012f, d * 0.024f), Rgb(0x8E99B0, 0.8f));
            canvas.Fill(Shape::Ring(c, r * 0.55f, d * 0.015f), Rgb(0x8E99B0, 0.35f));
        });
}

engine::Sprite* PeechaBurst(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                            uint32_t seed) {
    return PictureFactory::MakeLazy(
        registry, name, width, height, PictureName("PeechaBurst", width, height, seed),
        [seed](Bitmap& canvas) {
            const float w = float(canvas.width());
            const float h = float(canvas.height());
            const Vector2 c{w * 0.5f, h * 0.5f};
            // Room for what is painted outside the burst: the ink grows it by 0.35 of the margin,
            // and the shadow reaches 0.5 + 0.35 = 0.85 of it downwards.
            const float margin = std::min(w, h) * 0.05f;
            const Vector2 radii{w * 0.5f - margin, h * 0.5f - margin};
            // The product is taken in 64 bits, so it does not wrap, and the 1 keeps seed 0 from
            // giving zero. The seed alone decides the random shape, as the cache key requires;
            // adding or reordering draws changes the picture of every seed.
            PaintRandom random(seed * 747796405ull + 1u);
            const int spikes = 20;
            std::vector<Vector2> outer;
            std::vector<Vector2> inner;
            // Forty points, 9 degrees apart, with tips at the even ones and notches at the odd.
            // The jitter is at most 0.18 of a step, so neighbours stay at least 0.64 of a step
            // apart and the outline never doubles back.
            for (int i = 0; i < spikes * 2; ++i) {
                const float angle =
                    (float(i) + random.Range(-0.18f, 0.18f)) / float(spikes * 2) * 2.f * engine::Mathf::PI;
                const bool tip = i % 2 == 0;
                const float k = tip ? random.Range(0.9f, 1.f) : random.Range(0.7f, 0.76f);
                const Vector2 dir{std::cos(angle) * radii.x, std::sin(angle) * radii.y};
                outer.push_back(c + dir * k);
                // The core reuses the angle and the random reach of the outer point, so its spikes
                // sit inside the big ones. Tips are drawn in more than notches, which makes it
                // blunter.
                inner.push_back(c + dir * (tip ? k * 0.8f : k * 0.86f));
            }
            const Shape burst = Shape::Polygon(outer);
            const Shape core = Shape::Polygon(inner);
            const Color ink = Rgb(0x3A0A12);
            // Painted from back to front: the shadow, the ink edge, the burst, then the core's own
            // edge and the core.
            canvas.Fill(burst.Offset(margin * 0.5f).Translated({0.f, margin * 0.35f}),
                        Color::Black().WithAlpha(0.35f), margin * 0.6f);
            canvas.Fill(burst.Offset(margin * 0.35f), ink);
            canvas.Fill(burst,
                        Paint::Radial(c, std::max(radii.x, radii.y),
                                      {{0.f, Rgb(0xFFB02E)}, {0.7f, Rgb(0xF25C1E)}, {1.f, Rgb(0xD8231F)}}));
            canvas.Fill(core.Offset(margin * 0.18f), ink.WithAlpha(0.55f));
            canvas.Fill(core,
                        Paint::Radial(c, std::max(radii.x, radii.y) * 0.8f,
                                      {{0.f, Rgb(0xFFF6B0)}, {0.55f, Rgb(0xFFE04A)}, {1.f, Rgb(0xFFB320)}}));
        });
}

engine::Sprite* ProgressBarFrame(engine::AssetRegistry& registry, std::string_view name, int width,
                                 int height) {
    return PictureFactory::MakeLazy(
        registry, name, width, height, PictureName("ProgressBarFrame", width, height), [](Bitmap& canvas) {
            const Rect area = canvas.Area();
            const float r = area.height * 0.5f;
            // At least 2 pixels, so the rim stays visible on thin bars: a height of 10 would give
            // 1.2, one of 50 gives 6.
            const float border = std::max(2.f, area.height * 0.12f);
            canvas.FillRoundedRect(
                area, r, Paint::Vertical(0.f, Rgb(0x060A18, 0.7f), area.height, Rgb(0x1A2238, 0.5f)),
                Color::White().WithAlpha(0.9f), border);
            // Shadow under the inner top edge: the trough looks sunk.
            const Shape trough = Shape::Box(area, r).Offset(-border);
            // The trough minus itself moved down leaves a sliver along its upper edge.
            canvas.Fill(trough - trough.Translated({0.f, border * 0.8f}), Color::Black().WithAlpha(0.35f),
                        border);
        });
}

engine::Sprite* ProgressBarFill(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                                Color left, Color right) {
    return PictureFactory::MakeLazy(
        registry, name, width, height, PictureName("ProgressBarFill", width, height, left, right),
        [left, right](Bitmap& canvas) {
            const Rect area = canvas.Area();
            const Shape bar = Shape::Box(area, area.height * 0.5f);
            canvas.Fill(bar, Paint::Horizontal(0.f, left, area.width, right));
            // A darker lower edge and a gloss band on top for roundness.
            canvas.Fill(bar & Shape::HalfPlane({0.f, area.height * 0.7f}, {0.f, -1.f}),
                        Color::Black().WithAlpha(0.16f), area.height * 0.2f);
            // Inset at both ends by 0.3 of the height to stay clear of the round caps: on a 200 x
            // 40 bar the gloss runs from x = 12 to 188 and y = 5.6 to 16.8.
            const Rect glossRect = Rect::MinMax(area.height * 0.3f, area.height * 0.14f,
                                                area.width - area.height * 0.3f, area.height * 0.42f);
            canvas.Fill(Shape::Box(glossRect, glossRect.height * 0.5f), Color::White().WithAlpha(0.35f),
                        1.5f);
        });
}

namespace {

// The length of a title ribbon's tails.
float TitleBannerTail(float width, float height) { return std::min(width * 0.16f, height * 1.2f); }

}  // namespace

// Uses the same tail length as the painter, so what is laid out on the band fits the picture. At
// 600 x 100 the tail is min(96, 120) = 96 and the band 408 wide.
float TitleBannerBandWidth(float width, float height) { return width - 2.f * TitleBannerTail(width, height); }

engine::Sprite* TitleBanner(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                            Color color) {
    return PictureFactory::MakeLazy(
        registry, name, width, height, PictureName("TitleBanner", width, height, color),
        [color](Bitmap& canvas) {
            const float w = float(canvas.width());
            const float h = float(canvas.height());
            const Color tailColor = Darker(color, 0.28f);
            const Color foldColor = Darker(color, 0.55f);
            const float tail = TitleBannerTail(w, h);
            const float inset = tail * 0.55f;  // how far the band overlaps each tail
            const float notch = tail * 0.35f;
            const float bandTop = h * 0.05f;
            const float bandBottom = h * 0.75f;
            const float tailTop = h * 0.25f;
            const float tailBottom = h * 0.95f;
            // Both tails come before the band, which then hides their inner ends.
            for (float side : {-1.f, 1.f}) {
                // Mirrors a distance from the near edge, so one set of points serves both sides.
                auto X = [&](float fromEdge) { return side < 0.f ? fromEdge : w - fromEdge; };
                const Shape tailShape = Shape::Polygon({{X(0.f), tailTop},
                                                        {X(tail + inset), tailTop},
                                                        {X(tail + inset), tailBottom},
                                                        {X(0.f), tailBottom},
                                                        {X(notch), (tailTop + tailBottom) * 0.5f}});
                canvas.Fill(tailShape.Translated({0.f, h * 0.02f}), Color::Black().WithAlpha(0.25f),
                            h * 0.05f);
                canvas.Fill(tailShape, Paint::Vertical(tailTop, Lighter(tailColor, 0.08f), tailBottom,
                                                       Darker(tailColor, 0.12f)));
                // The dark triangle under the band's end, where the ribbon seems to fold back: it
                // fills the strip between the band's bottom at 0.75 h and the tail's at 0.95 h.
                canvas.Fill(Shape::Polygon({{X(tail), bandBottom},
                                            {X(tail + inset), bandBottom},
                                            {X(tail + inset), tailBottom}}),
                            foldColor);
            }
            const Rect band = Rect::MinMax(tail, bandTop, w - tail, bandBottom);
            canvas.Fill(Shape::Box(band).Translated({0.f, h * 0.02f}), Color::Black().WithAlpha(0.25f),
                        h * 0.05f);
            canvas.Fill(Shape::Box(band),
                        Paint::Vertical(bandTop, Lighter(color, 0.16f), bandBottom, Darker(color, 0.1f)));
            // Stitching along both long edges.
            const float dash = std::max(4.f, h * 0.07f);
            const float stitchInset = (bandBottom - bandTop) * 0.12f;
            for (float y : {bandTop + stitchInset, bandBottom - stitchInset}) {
                // Dashes and gaps advance by equal steps, and the last dash must end more than
                // half a dash before the band does. At 600 x 100 a dash is 7 long and the band
                // spans 96 to 504: the first starts at 103, the last at 481.
                for (float x = band.xMin() + dash; x + dash < band.xMax() - dash * 0.5f; x += dash * 2.f)
                    canvas.Fill(Shape::Capsule({x, y}, {x + dash, y}, std::max(0.8f, h * 0.012f)),
                                Lighter(color, 0.45f).WithAlpha(0.7f));
            }
        });
}

}  // namespace kitefight::Pictures
