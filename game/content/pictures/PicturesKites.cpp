// Kites and reels.

#include <array>
#include <cmath>

#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "game/content/pictures/PictureFactory.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/pictures/Pictures.h"

namespace kitefight::Pictures {
using engine::Bitmap;
using engine::Paint;
using engine::PaintNoise;
using engine::Shape;

using engine::Color;
using engine::Rect;
using engine::Vector2;
using PictureFactory::Darker;
using PictureFactory::Lighter;
using PictureFactory::Rgb;

namespace {

// Maps the 256-unit design square of a picture onto the canvas.
struct Frame {
    // The origin is the canvas position of the design square's top-left corner.
    float x;
    float y;
    float scale;  // canvas pixels per design unit

    // With two arguments this maps a design point, origin included; with one it only scales a
    // length. In a picture 64 pixels wide the scale is 0.25, so f(128, 112) is (x + 32, y + 28)
    // while f(20) is 5. Radii and offsets must use the one-argument form, or the origin would be
    // added to them.
    Vector2 operator()(float u, float v) const { return {x + u * scale, y + v * scale}; }
    float operator()(float length) const { return length * scale; }
};

// Translucent paper lit from behind: brighter in the middle, deeper toward the edges.
Paint PaperPaint(const Frame& f, Color color) {
    // The kite's side and bottom corners lie about 110 units from this centre, roughly 0.73 of the
    // radius, so even there the colour is only part of the way from the plain tone at 0.55 to the
    // dark last stop.
    return Paint::Radial(f(128, 104), f(150),
                         {{0.f, Lighter(color, 0.18f)}, {0.55f, color}, {1.f, Darker(color, 0.16f)}});
}

Color Bamboo() { return Rgb(0xC8A26B); }

}  // namespace

// The layers go down back to front: tail, paper, pattern, grain, edge, then sticks. Everything is
// measured through the frame, so the same code paints the 256-pixel shop picture and the small
// kites in covers and menus. Pixels outside the kite and its tail are left as they were.
void PaintKite(Bitmap& canvas, float x, float y, float size, const KiteScheme& scheme) {
    const Frame f{x, y, size / 256.f};
    const Vector2 top = f(128, 14);
    const Vector2 left = f(20, 112);
    const Vector2 right = f(236, 112);
    const Vector2 bottom = f(128, 214);
    const Vector2 centre = f(128, 112);
    const Shape kite = Shape::Polygon({top, right, bottom, left}).Offset(-f(1.5f)).Offset(f(1.5f));

    // Tail first, so the kite's bottom corner sits over its top.
    const Color tail = scheme.accent;
    const Shape tailPiece = Shape::Polygon({f(128, 196), f(146, 236), f(110, 236)}).Offset(f(1.f));
    for (float dx : {-9.f, 0.f, 9.f}) {
        // The tassel threads start at 232, four units above the lower edge of the tail piece
        // painted next, which hides their upper ends. Halving dx at the top and taking 1.6 of it
        // at the bottom makes them fan out: the outer ones run from 123.5 to 113.6 and from 132.5
        // to 142.4.
        canvas.Fill(Shape::Capsule(f(128 + dx * 0.5f, 232), f(128 + dx * 1.6f, 252), f(1.6f)),
                    Darker(tail, 0.1f));
    }
    canvas.Fill(tailPiece,
                Paint::Vertical(f(0, 196).y, Lighter(tail, 0.15f), f(0, 236).y, Darker(tail, 0.15f)));

    // Paper.
    canvas.Fill(kite, PaperPaint(f, scheme.paper));

    // Pattern, always inside the paper.
    const Paint second = PaperPaint(f, scheme.second);
    // The pattern colours use the same radial paint as the paper, centred on the same point, so
    // the light appears to pass through the whole kite and not just its base colour.
    const Paint accent = PaperPaint(f, scheme.accent);
    switch (scheme.look) {
        case KiteLook::Diagonal: {
            // Split across the square, joining the middles of the upper-left and lower-right edges.
            const Vector2 a = (top + left) * 0.5f;
            // In design units a is (74, 63) and b is (182, 163).
            const Vector2 b = (bottom + right) * 0.5f;
            const Vector2 along = (b - a).Normalized();
            // A half-plane keeps the side its normal points away from. This normal points up and
            // to the right, so the second colour fills the lower-left part.
            const Shape half = Shape::HalfPlane(a, Vector2{along.y, -along.x});
            canvas.Fill(kite & half, second);
            // The dividing strip runs 40 units past both edges, so its round ends fall outside the
            // kite and the intersection cuts it flush with the paper.
            canvas.Fill(kite & Shape::Capsule(a - along * f(40), b + along * f(40), f(3.f)), accent);
            break;
        }
        case KiteLook::CentreCircle:
            // The accent disc is 52 units in radius and the next one 43, which leaves a ring 9
            // units wide.
            canvas.Fill(kite & Shape::Circle(centre, f(52)), accent);
            canvas.Fill(Shape::Circle(centre, f(43)), second);
            break;
        case KiteLook::Crescent: {
            const Vector2 c = centre + Vector2{-f(10), f(6)};
            // The cut-out circle is shifted up and to the right by about 23 units. The crescent is
            // therefore thickest at the lower left, about 46 - (40 - 23) = 29 units, and open at
            // the upper right.
            canvas.Fill(Shape::Circle(c, f(46)) - Shape::Circle(c + Vector2{f(20), -f(12)}, f(40)), second);
            canvas.Fill(Shape::Star(c + Vector2{f(26), -f(4)}, f(17), f(7), 5).Offset(f(0.5f)), accent);
            break;
        }
        case KiteLook::Stripes: {
            const float y0 = f(0, 86).y;
            const float y1 = f(0, 140).y;
            canvas.Fill(kite & Shape::Box(Rect::MinMax(f(0, 0).x, y0, f(256, 0).x, y1)), second);
            // The region below 140 takes the accent and the middle band the second colour, while
            // the part above 86 keeps the paper already painted.
            canvas.Fill(kite & Shape::HalfPlane({0.f, y1}, {0.f, -1.f}), accent);
            const Shape seams = Shape::Capsule({f(0, 0).x, y0}, {f(256, 0).x, y0}, f(1.5f)) |
                                Shape::Capsule({f(0, 0).x, y1}, {f(256, 0).x, y1}, f(1.5f));
            canvas.Fill(kite & seams, Darker(scheme.paper, 0.25f).WithAlpha(0.5f));
            break;
        }
        case KiteLook::Star:
            // The darker star is grown by 1 unit and the one above it shrunk by 3, so a rim about
            // 4 units wide shows round the star.
            canvas.Fill(Shape::Star(centre, f(60), f(25), 5).Offset(f(1.f)), Darker(scheme.accent, 0.1f));
            canvas.Fill(Shape::Star(centre, f(60), f(25), 5).Offset(-f(3.f)), second);
            break;
        case KiteLook::Quarters:
            // The two normals leave the upper-left quarter here and the lower-right quarter in the
            // next fill; the other two quarters keep the paper colour.
            canvas.Fill(kite & Shape::HalfPlane(centre, {1.f, 0.f}) & Shape::HalfPlane(centre, {0.f, 1.f}),
                        second);
            canvas.Fill(kite & Shape::HalfPlane(centre, {-1.f, 0.f}) & Shape::HalfPlane(centre, {0.f, -1.f}),
                        second);
            canvas.Fill(Shape::Circle(centre, f(13)), accent);
            break;
        case KiteLook::Cap: {
            const float capLine = f(0, 70).y;
            canvas.Fill(kite & Shape::HalfPlane({0.f, capLine}, {0.f, 1.f}), second);
            canvas.Fill(kite & Shape::Capsule({f(0, 0).x, capLine}, {f(256, 0).x, capLine}, f(3.f)), accent);
            canvas.Fill(Shape::Circle(f(128, 158), f(15)), second);
            canvas.Fill(Shape::Circle(f(128, 158), f(7)), accent);
            break;
        }
        case KiteLook::Border: {
            // Subtracting the kite shrunk by 20 units leaves a band of that width which follows
            // the outline.
            canvas.Fill(kite - kite.Offset(-f(20)), second);
            const Shape inner = Shape::Polygon({f(128, 70), f(172, 112), f(128, 154), f(84, 112)});
            canvas.Fill(inner.Offset(f(1.f)), accent);
            canvas.Fill(inner.Offset(-f(10)), second);
            break;
        }
    }

    // Paper grain: faint fibres that catch the light.
    const PaintNoise grain(uint32_t(scheme.look) * 7919u + 17u);
    // Positions are taken relative to the kite's corner and divided by scaled cell sizes, so the
    // grain moves and scales with the kite. Cells 6 wide and 22 high draw it out into upright
    // fibres. The seed depends only on the look, so two kites of one look share their grain
    // whatever their colours.
    canvas.FillWith(kite, [&](Vector2 p) {
        const float n = grain.Fractal((p.x - x) / f(6), (p.y - y) / f(22), 3) - 0.5f;
        return (n > 0 ? Color::White() : Color::Black()).WithAlpha(std::fabs(n) * 0.11f);
    });

    // Edge thread folded into the paper.
    canvas.Fill(kite - kite.Offset(-f(3.5f)), Darker(scheme.paper, 0.35f).WithAlpha(0.85f));

    // The spine and the bow, seen through the paper.
    const Color stick = Bamboo();
    // The wide dark line goes first and the narrower light one over it, which leaves a dark edge
    // of about 1.1 units on both sides of the stick.
    canvas.Fill(kite & Shape::Capsule(top, bottom, f(2.6f)), Darker(stick, 0.25f).WithAlpha(0.75f));
    canvas.Fill(kite & Shape::Capsule(top, bottom, f(1.5f)), stick.WithAlpha(0.9f));
    // The bow is an arc of the circle through both side corners and a point 48 units above them.
    const float halfChord = (right.x - left.x) * 0.5f;
    const float sag = f(48);
    // This is the radius of a circle from half a chord and its rise. In design units it is (108 *
    // 108 + 48 * 48) / 96 = 145.5, which puts the centre at y = 112 - 48 + 145.5 = 209.5, below
    // the side corners.
    const float radius = (halfChord * halfChord + sag * sag) / (2.f * sag);
    const Vector2 bowCentre{centre.x, left.y - sag + radius};
    // The canvas y axis points down, so this angle is negative, about -42 degrees. The arc then
    // starts at 180 + 42 = 222 degrees, the left corner, and sweeps 180 - 84 = 96 degrees over the
    // top to the right corner.
    const float side = std::atan2(left.y - bowCentre.y, halfChord) * engine::Mathf::Rad2Deg;  // right corner
    const float startAngle = 180.f - side;
    const float sweep = 180.f + 2.f * side;
    // Clipping to the kite grown by one unit lets the ends of the bow reach just over the paper's
    // edge.
    const Shape bow = kite.Offset(f(1.f)) & Shape::Arc(bowCentre, radius, f(4.8f), startAngle, sweep);
    canvas.Fill(bow, Darker(stick, 0.25f).WithAlpha(0.75f));
    canvas.Fill(kite.Offset(f(1.f)) & Shape::Arc(bowCentre, radius, f(2.6f), startAngle, sweep), stick);
}

// The table is a function-local static, so the span stays valid after the call. Covers and the
// menu backdrop choose schemes by seed modulo the table's size, so reordering or adding entries
// changes which kites those pictures show.
std::span<const KiteScheme> StockKiteSchemes() {
    static const std::array<KiteScheme, 8> schemes = {{
        {KiteLook::Diagonal, Rgb(0xE91E63), Rgb(0xFFC21A), Rgb(0x5B1F8A)},
        {KiteLook::CentreCircle, Rgb(0x1E5BD8), Rgb(0xFFE34D), Rgb(0xE53935)},
        {KiteLook::Crescent, Rgb(0x233A8F), Rgb(0xFFE9A0), Rgb(0xFFC21A)},
        {KiteLook::Stripes, Rgb(0x00A3D9), Rgb(0xFFF3C4), Rgb(0xF4511E)},
        {KiteLook::Star, Rgb(0xD7263D), Rgb(0xFFD23F), Rgb(0x1D2A7A)},
        {KiteLook::Quarters, Rgb(0x7B3FBF), Rgb(0x22C3C3), Rgb(0xFF4FA3)},
        {KiteLook::Cap, Rgb(0xFFCC1A), Rgb(0x1D2A44), Rgb(0xE53935)},
        {KiteLook::Border, Rgb(0x00A0A8), Rgb(0xE0218A), Rgb(0xFFD23F)},
    }};
    return schemes;
}

engine::Sprite* Kite(engine::AssetRegistry& registry, std::string_view name, const KiteScheme& scheme) {
    const std::string inputs = PictureName("Kite", scheme.look, scheme.paper, scheme.second, scheme.accent);
    // The scheme is captured by value because painting happens later, when the caller's reference
    // may no longer be valid.
    return PictureFactory::MakeLazy(registry, name, kKiteSize, kKiteSize, inputs, [scheme](Bitmap& canvas) {
        PaintKite(canvas, 0.f, 0.f, float(kKiteSize), scheme);
    });
}

// ---------------------------------------------------------------------------------------------
// Reel

engine::Sprite* Reel(engine::AssetRegistry& registry, std::string_view name, Color stringColor) {
    const std::string inputs = PictureName("Reel", stringColor);
    return PictureFactory::MakeLazy(
        registry, name, kReelSize, kReelSize, inputs, [stringColor](Bitmap& canvas) {
            const Frame f{0.f, 0.f, float(kReelSize) / 256.f};
            const Color wood = Rgb(0xB5793E);
            const Color woodDark = Darker(wood, 0.35f);
            // The string is made opaque, otherwise a translucent colour would let the shadow and
            // handles show through the drum.
            const Color thread = stringColor.WithAlpha(1.f);

            // Soft shadow on the ground under the spool.
            canvas.Fill(Shape::Ellipse(f(128, 226), {f(92), f(12)}), Color::Black().WithAlpha(0.25f), f(14));

            // Handles through the spool's axle, out of both ends.
            for (float side : {-1.f, 1.f}) {
                // The inner end of a handle lies under an end plate painted later, so its rounded
                // cap is not seen. On the right the handle runs from 198 to 246 and the plate
                // covers 180 to 200.
                const float x0 = 128 + side * 70;
                const float x1 = 128 + side * 118;
                canvas.Fill(Shape::Capsule(f(x0, 128), f(x1, 128), f(9)),
                            Paint::Vertical(f(0, 118).y, Lighter(wood, 0.2f), f(0, 138).y, woodDark));
                // A capsule whose two ends coincide is a disc; it makes the knob at the handle's
                // tip, slightly thicker than the handle.
                canvas.Fill(Shape::Capsule(f(x1 - side * 4, 128), f(x1 - side * 4, 128), f(10)),
                            Darker(wood, 0.15f));
            }

            // The wound string: a drum with a lit top and a shaded bottom, and the turns of thread.
            const Rect drum = Rect::MinMax(f(0, 0).x + f(72), f(0, 64).y, f(0, 0).x + f(184), f(0, 192).y);
            const Shape drumShape = Shape::Box(drum, f(10));
            canvas.Fill(drumShape, Paint::Vertical(drum.yMin(), Lighter(thread, 0.25f), drum.yMax(),
                                                   Darker(thread, 0.35f)));
            for (int i = 0; i < 22; ++i) {
                // The 22 turns run from 68 to 188 in design units, about 5.7 apart. As they tilt
                // by 6 units across the drum, the left end of one turn sits almost level with the
                // right end of the next, which reads as a continuous winding.
                const float yLine = drum.yMin() + f(4) + float(i) * (drum.height - f(8)) / 21.f;
                const Vector2 a{drum.xMin(), yLine + f(3)};
                const Vector2 b{drum.xMax(), yLine - f(3)};
                canvas.Fill(drumShape & Shape::Capsule(a, b, f(0.9f)), Darker(thread, 0.3f).WithAlpha(0.45f));
                canvas.Fill(
                    drumShape & Shape::Capsule(a + Vector2{0, f(1.8f)}, b + Vector2{0, f(1.8f)}, f(0.6f)),
                    Lighter(thread, 0.35f).WithAlpha(0.35f));
            }
            // A highlight across the drum's roundness.
            canvas.Fill(
                drumShape & Shape::Box(Rect::MinMax(drum.xMin(), f(0, 84).y, drum.xMax(), f(0, 100).y)),
                Color::White().WithAlpha(0.18f), f(8));

            // Wooden end plates.
            for (float cx : {66.f, 190.f}) {
                const Rect plate = Rect::MinMax(f(cx - 10, 0).x, f(0, 44).y, f(cx + 10, 0).x, f(0, 212).y);
                // The plate grown by 1.5 units in dark wood shows as an outline round the lighter
                // plate painted over it.
                canvas.Fill(Shape::Box(plate, f(9)).Offset(f(1.5f)), woodDark);
                canvas.Fill(Shape::Box(plate, f(9)), Paint::Horizontal(plate.xMin(), Lighter(wood, 0.25f),
                                                                       plate.xMax(), Darker(wood, 0.2f)));
                for (float gy : {70.f, 120.f, 170.f})
                    canvas.Fill(Shape::Capsule(f(cx - 5, gy), f(cx + 4, gy + 14), f(0.9f)),
                                woodDark.WithAlpha(0.4f));
            }

            // A loose end of the string leaving the drum.
            const Vector2 start{drum.xMax() - f(6), drum.yMin() + f(20)};
            Vector2 previous = start;
            for (int i = 1; i <= 24; ++i) {
                const float t = float(i) / 24.f;
                // The string rises 50 units while moving 60 to the right, with a sine wobble that
                // is zero at t = 0, so it begins exactly at the start point.
                const Vector2 p{start.x + f(60) * t, start.y - f(50) * t + std::sin(t * 5.f) * f(7)};
                canvas.Fill(Shape::Capsule(previous, p, f(1.6f)), Darker(thread, 0.1f));
                previous = p;
            }
        });
}

}  // namespace kitefight::Pictures
