/*
 * Paints onto tiny canvases and compares pixels, distances and colours read back with values
 * worked out by hand. A shape answers with a signed distance, negative inside; the bitmap turns
 * that into coverage and blends a colour by it, a paint gives a colour for a point, and the
 * finished canvas goes to a texture. Tests build their own objects and share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Bitmap and shapes

TEST(Bitmap, BlendsOverInStraightAlpha) {
    Bitmap canvas(1, 1);
    canvas.Clear(Color::Blue());
    // Half of opaque red over opaque blue: red is 0.5 * 1, blue is (1 - 0.5) * 1, and alpha is 0.5
    // + (1 - 0.5) * 1 = 1.
    canvas.BlendPixel(0, 0, Color::Red().WithAlpha(0.5f));
    const Color c = canvas.Pixel(0, 0);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 1.f, 1e-5f);

    // Over a transparent pixel the colour stays the painted one; only coverage shows in alpha.
    Bitmap clear(1, 1);
    // The last argument is coverage and scales the colour's alpha: 1 * 0.25. Red must read 1, not
    // 0.25, because the stored colour is not multiplied by alpha.
    clear.BlendPixel(0, 0, Color::Red(), 0.25f);
    EXPECT_NEAR(clear.Pixel(0, 0).r, 1.f, 1e-5f);
    EXPECT_NEAR(clear.Pixel(0, 0).a, 0.25f, 1e-5f);
}

TEST(Bitmap, EdgesAreAntiAliasedByCoverage) {
    Bitmap canvas(8, 4);
    // The box edge runs through the middle of column 4.
    canvas.Fill(Shape::Box(Rect::MinMax(0.f, 0.f, 4.5f, 4.f)), Color::White());
    // Pixels are judged at their centres. Column 3 (centre 3.5) lies a full pixel inside the edge
    // at 4.5, column 4 has its centre on the edge and gets half, and column 5 lies a full pixel
    // outside.
    EXPECT_NEAR(canvas.Pixel(3, 1).a, 1.f, 1e-5f);
    EXPECT_NEAR(canvas.Pixel(4, 1).a, 0.5f, 1e-5f);
    EXPECT_NEAR(canvas.Pixel(5, 1).a, 0.f, 1e-5f);

    // The erased box covers rows 0 and 1 only, so row 0 is emptied completely while row 3 keeps
    // its paint.
    canvas.Erase(Shape::Box(Rect::MinMax(0.f, 0.f, 8.f, 2.f)));
    EXPECT_EQ(canvas.Pixel(3, 0).a, 0.f);
    EXPECT_NEAR(canvas.Pixel(3, 3).a, 1.f, 1e-5f);
}

TEST(Bitmap, FillCoversEveryPixelTheShapeReaches) {
    // Painting skips whole blocks that are clearly inside or outside; the result must be the same
    // as asking the distance field at every pixel, also for estimates that are not exact distances.
    struct Case {
        const char* what;
        Shape shape;
        float softness;
    };
    // A wide softness is the hard case for skipping blocks: with 14, coverage is partial for
    // distances from -7 to 7, so a block which the outline never crosses may still need painting.
    const std::vector<Case> cases = {
        {"flat soft ellipse", Shape::Ellipse({100, 50}, {92, 12}), 14.f},
        {"tall ellipse", Shape::Ellipse({100, 50}, {6, 45}), 1.f},
        {"star minus ring", Shape::Star({100, 50}, 48, 20, 7) - Shape::Ring({100, 50}, 25, 6), 1.f},
        {"feathered box", Shape::Box(Rect{30, 20, 140, 60}, 20).Offset(4), 20.f},
    };
    for (const Case& c : cases) {
        Bitmap canvas(200, 100);
        canvas.Fill(c.shape, Color::White(), c.softness);
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const float d = c.shape.DistanceAt({float(x) + 0.5f, float(y) + 0.5f});
                // Coverage falls in a straight line from 1 at half the softness inside to 0 at
                // half the softness outside. With softness 20, a point 5 outside gets 0.5 - 5 / 20
                // = 0.25. White is opaque and the canvas starts clear, so alpha equals coverage.
                const float expected = std::clamp(0.5f - d / c.softness, 0.f, 1.f);
                // Counting mismatches gives one message per shape instead of up to 20000.
                wrong += std::fabs(canvas.Pixel(x, y).a - expected) > 1e-5f;
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(Shape, DistanceSignsOfPrimitivesAndCombinations) {
    // The circle reaches x = 10 and the box starts at x = 5, so on the x axis 7 is in both, 20
    // only in the box and -5 only in the circle.
    const Shape a = Shape::Circle({0.f, 0.f}, 10.f);
    const Shape b = Shape::Box(Rect::MinMax(5.f, -5.f, 25.f, 5.f));
    struct Case {
        const char* what;
        Shape shape;
        Vector2 point;
        bool inside;
    };
    // The quarter turn carries the box from x 5..25 to y 5..25, so (0, 20) is inside. The slanted
    // polygon edge is x + y = 10, which puts (8, 8) beyond it. One star tip points to -y; with
    // five tips, +y falls midway between two of them, where the star only reaches its inner radius
    // 4.
    const std::vector<Case> cases = {
        {"circle centre", a, {0, 0}, true},
        {"circle outside", a, {11, 0}, false},
        {"union, only in b", a | b, {20, 0}, true},
        {"intersection, only in a", a & b, {-5, 0}, false},
        {"intersection, in both", a & b, {7, 0}, true},
        {"subtraction, in both", a - b, {7, 0}, false},
        {"subtraction, only in a", a - b, {-5, 0}, true},
        {"offset grows", a.Offset(3.f), {12, 0}, true},
        {"outline holds the edge", a.Outline(2.f), {10, 0}, true},
        {"outline is hollow", a.Outline(2.f), {0, 0}, false},
        {"rotated a quarter turn", b.Rotated(90.f, {0, 0}), {0, 20}, true},
        {"polygon", Shape::Polygon({{0, 0}, {10, 0}, {0, 10}}), {2, 2}, true},
        {"polygon, other side of the slant", Shape::Polygon({{0, 0}, {10, 0}, {0, 10}}), {8, 8}, false},
        {"arc, on the sweep", Shape::Arc({0, 0}, 10.f, 2.f, 0.f, 90.f), {0, 10}, true},
        {"arc, off the sweep", Shape::Arc({0, 0}, 10.f, 2.f, 0.f, 90.f), {0, -10}, false},
        {"star tip", Shape::Star({0, 0}, 10.f, 4.f, 5), {0, -9}, true},
        {"between star tips", Shape::Star({0, 0}, 10.f, 4.f, 5), {0, 9}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shape.DistanceAt(c.point) < 0.f, c.inside) << c.what;
}

TEST(Paint, GradientsInterpolateBetweenStopsAndClampOutside) {
    // Only y matters here: 15 is halfway between the stops at 10 and 20, and the odd x of 99 must
    // make no difference.
    const Paint vertical = Paint::Vertical(10.f, Color::Black(), 20.f, Color::White());
    EXPECT_EQ(vertical.At({0, 0}), Color::Black());
    EXPECT_NEAR(vertical.At({99, 15}).r, 0.5f, 1e-5f);
    EXPECT_EQ(vertical.At({0, 30}), Color::White());

    // Stops are fractions of the radius. Distance 5 of 10 lands on the green stop; 7.5 gives 0.75,
    // halfway from green (0.5) to blue (1).
    const Paint radial =
        Paint::Radial({0, 0}, 10.f, {{0.f, Color::Red()}, {0.5f, Color::Green()}, {1.f, Color::Blue()}});
    EXPECT_NEAR(radial.At({0, 5}).g, 1.f, 1e-5f);
    EXPECT_NEAR(radial.At({7.5f, 0}).b, 0.5f, 1e-5f);
}

// A texture sampled between texels mixes in the colour of invisible neighbours, so black there
// would darken the edges. Pixel 1 touches the red one and takes its colour with alpha 0; pixel 2
// touches no painted pixel and stays zero.
TEST(Bitmap, TransparentPixelsTakeTheirNeighboursColour) {
    Bitmap canvas(3, 1);
    canvas.BlendPixel(0, 0, Color::Red());
    engine::Texture texture;
    canvas.WriteTo(texture);
    ASSERT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.pixels()[0], 0xff0000ffu);
    EXPECT_EQ(texture.pixels()[1], 0x000000ffu);  // red, invisible
    EXPECT_EQ(texture.pixels()[2], 0x00000000u);
}

TEST(PaintNoise, IsSeededBoundedAndWrapsOnItsPeriod) {
    const PaintNoise a(7);
    const PaintNoise b(7);
    const PaintNoise c(8);
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        const float x = float(i) * 0.37f;
        const float y = float(i) * 0.11f;
        const float v = a.Fractal(x, y, 4);
        EXPECT_EQ(v, b.Fractal(x, y, 4));
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
        // With a period of 5, moving x by 5 must give the same noise. The comparison has a
        // tolerance because adding 5 to x rounds.
        EXPECT_NEAR(a.Fractal(x, y, 4, 0.5f, 5), a.Fractal(x + 5.f, y, 4, 0.5f, 5), 1e-4f);
        // Two seeds may agree at a point by chance, so more than 40 of the 50 samples must differ,
        // not all of them.
        differ += v != c.Fractal(x, y, 4);
    }
    EXPECT_GT(differ, 40);
}

}  // namespace
}  // namespace engine
