/*
 * Tests the painters of the picture catalogue by looking at the pixels they leave. A table of
 * factories is checked for size, registration and visible content. Panels and focus rings, which
 * can come back as small nine-slice textures, are stretched here by hand and compared with a
 * full-size reference from FullPanel or FullFocusRing. The rest covers stock kites, repeatable
 * seeds, strips that join at their ends, and how names and sizes are handled. A registry has to
 * stay alive for as long as a test uses the sprites and textures it holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/log/Log.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/Pictures.h"
#include "tests/support/CaseName.h"

namespace kitefight {

using engine::Bitmap;
namespace {

using engine::AssetRegistry;
using engine::Color;
using engine::Rect;
using engine::Vector2;
namespace P = Pictures;

// Pixels are stored row by row with alpha in the top byte. In a 256-wide texture, (20, 20) is
// entry 20 * 256 + 20 = 5140.
uint8_t AlphaAt(const engine::Texture& t, int x, int y) {
    return uint8_t(t.pixels()[size_t(y) * t.width() + x] >> 24);
}

// ---------------------------------------------------------------------------------------------
// Factories

struct Factory {
    // Doubles as the asset name of the sprite, so it has to be unique within the table: a repeated
    // name would return the earlier picture.
    const char* name;
    int width;
    int height;
    std::function<engine::Sprite*(AssetRegistry&, std::string_view)> make;
};

// Built on the first call and kept for the rest of the process, so the returned reference stays
// valid. Panel and FocusRing would not fit in this table: their textures may be smaller than the
// size asked for, which the size check would reject.
const std::vector<Factory>& Factories() {
    static const std::vector<Factory> factories = {
        {"kite", 256, 256,
         [](AssetRegistry& r, std::string_view n) { return P::Kite(r, n, P::StockKiteSchemes()[0]); }},
        {"reel", 256, 256, [](AssetRegistry& r, std::string_view n) { return P::Reel(r, n, Color::Red()); }},
        {"sky day", 512, 256,
         [](AssetRegistry& r, std::string_view n) { return P::Sky(r, n, P::SkyKind::Day, 1); }},
        {"sky dusk", 512, 256,
         [](AssetRegistry& r, std::string_view n) { return P::Sky(r, n, P::SkyKind::Dusk, 1); }},
        {"sky night", 512, 256,
         [](AssetRegistry& r, std::string_view n) { return P::Sky(r, n, P::SkyKind::Night, 1); }},
        {"surroundings", 1024, 256,
         [](AssetRegistry& r, std::string_view n) {
             return P::Surroundings(r, n, P::Scenery::Rooftops, P::SkyKind::Day, 1);
         }},
        {"cover", 320, 200,
         [](AssetRegistry& r, std::string_view n) {
             return P::EnvironmentCover(r, n, P::Scenery::Hills, P::SkyKind::Day, Color::Green(), 1);
         }},
        {"round button", 160, 160,
         [](AssetRegistry& r, std::string_view n) {
             return P::RoundButton(r, n, 160, Color::Red(), Color::White());
         }},
        {"icon", 128, 128,
         [](AssetRegistry& r, std::string_view n) { return P::IconPicture(r, n, P::Icon::Scissor, 128); }},
        {"stick base", 300, 300,
         [](AssetRegistry& r, std::string_view n) { return P::JoystickBase(r, n, 300); }},
        {"stick knob", 140, 140,
         [](AssetRegistry& r, std::string_view n) { return P::JoystickKnob(r, n, 140); }},
        {"burst", 320, 180,
         [](AssetRegistry& r, std::string_view n) { return P::PeechaBurst(r, n, 320, 180, 1); }},
        {"bar frame", 700, 60,
         [](AssetRegistry& r, std::string_view n) { return P::ProgressBarFrame(r, n, 700, 60); }},
        {"bar fill", 680, 44,
         [](AssetRegistry& r, std::string_view n) {
             return P::ProgressBarFill(r, n, 680, 44, Color::Red(), Color::Green());
         }},
        {"banner", 900, 160,
         [](AssetRegistry& r, std::string_view n) { return P::TitleBanner(r, n, 900, 160, Color::Red()); }},
    };
    return factories;
}

TEST(Pictures, EachFactoryPaintsAWholeSpriteOfItsSize) {
    AssetRegistry registry;
    for (const Factory& f : Factories()) {
        engine::Sprite* sprite = f.make(registry, f.name);
        ASSERT_NE(sprite, nullptr) << f.name;
        ASSERT_NE(sprite->texture, nullptr) << f.name;
        EXPECT_EQ(sprite->texture->width(), f.width) << f.name;
        EXPECT_EQ(sprite->texture->height(), f.height) << f.name;
        EXPECT_EQ(sprite->rect, (Rect{0.f, 0.f, float(f.width), float(f.height)})) << f.name;
        EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f})) << f.name;
        // The texture has its own entry, named after the sprite with .texture added; the name
        // clash test further down relies on the same rule.
        EXPECT_EQ(registry.Find<engine::Texture>(std::string(f.name) + ".texture"), sprite->texture)
            << f.name;
        int visible = 0;
        for (uint32_t p : sprite->texture->pixels()) visible += (p >> 24) > 0;
        // More than a twentieth of the pixels must show at least faintly: for a 256 by 256 kite
        // that is over 3276 of 65536.
        EXPECT_GT(visible, f.width * f.height / 20) << f.name << " is nearly empty";
    }
}

// The texture's colour at a point given in texel units (texel centres at .5), mixed from its four
// nearest texels as a filtering renderer does, with coordinates held inside the texture.
Color Bilinear(const engine::Texture& t, float u, float v) {
    // Moves texel centres from .5 onto whole numbers. With u = 2.25 this gives 1.75, so texels 1
    // and 2 are mixed with a weight of 0.75 for the second. The clamp also keeps the values from
    // going negative, so int() rounds down.
    u = std::clamp(u - 0.5f, 0.f, float(t.width() - 1));
    v = std::clamp(v - 0.5f, 0.f, float(t.height() - 1));
    const int x0 = int(u);
    const int y0 = int(v);
    const int x1 = std::min(x0 + 1, t.width() - 1);
    const int y1 = std::min(y0 + 1, t.height() - 1);
    const float fx = u - float(x0);
    const float fy = v - float(y0);
    auto at = [&](int x, int y) { return t.GetPixel(x, y); };
    return Color::LerpUnclamped(Color::LerpUnclamped(at(x0, y0), at(x1, y0), fx),
                                Color::LerpUnclamped(at(x0, y1), at(x1, y1), fx), fy);
}

// Where a point of the drawn panel samples its nine-slice texture along one axis.
float SliceCoordinate(float p, float full, float size, float before, float after) {
    // The borders are copied one to one and only the middle is stretched. With full 1000, size 100
    // and borders of 40, p = 20 stays 20, p = 990 becomes 90 and p = 500 becomes 40 + 460 * 20 /
    // 920 = 50. An axis that isn't sliced has full equal to size and no borders, so p comes back
    // unchanged. If the borders fill the whole length, the first two lines catch every p and the
    // division is never reached.
    if (p <= before) return p;
    if (p >= full - after) return p - (full - size);
    return before + (p - before) * (size - before - after) / (full - before - after);
}

// Goes through a texture so that the reference picks up the same rounding to stored pixels as the
// picture under test. The order is row by row, which the index into the result depends on.
std::vector<Color> Colors(const Bitmap& canvas) {
    engine::Texture texture;
    canvas.WriteTo(texture);
    std::vector<Color> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(texture.GetPixel(x, y));
    return pixels;
}

const Color kFill = Color{0.1f, 0.16f, 0.32f, 0.94f};
const Color kEdge = Color{0.95f, 0.75f, 0.3f, 1.f};

// A panel as painted before it was sliced: one full-size picture.
void FullPanel(Bitmap& canvas, float radius, float borderWidth) {
    const Rect area = canvas.Area();
    const float r = std::min(radius, std::min(area.width, area.height) * 0.5f);
    const engine::Paint shading =
        engine::Paint::Vertical(0.f, Color::Lerp(kFill, Color::White(), 0.07f), area.height,
                                Color::Lerp(kFill, Color::Black(), 0.09f));
    canvas.FillRoundedRect(area, r, shading, kEdge, borderWidth);
    // Starts 1.5 inside the border, so a border of 4 puts this outline 5.5 in from the edge; the
    // highlight below is the strip from there to 7.
    const engine::Shape inner = engine::Shape::Box(area, r).Offset(-std::max(borderWidth, 0.f) - 1.5f);
    canvas.Fill(
        (inner - inner.Offset(-1.5f)) & engine::Shape::HalfPlane({0.f, area.height * 0.35f}, {0.f, 1.f}),
        Color::White().WithAlpha(0.14f));
}

// A focus ring as painted before it was sliced.
void FullFocusRing(Bitmap& canvas, float radius, float margin) {
    const Rect area = canvas.Area();
    // The canvas includes the margin on each side: 376 by 316 with a margin of 16 leaves a button
    // of 344 by 284.
    const Rect button = Rect::MinMax(margin, margin, area.width - margin, area.height - margin);
    const float r = std::min(radius, std::min(button.width, button.height) * 0.5f);
    const engine::Shape face = engine::Shape::Box(button, r);
    const float band = std::max(4.f, margin * 0.6f);
    canvas.Fill(face.Offset(margin * 0.95f) - face, kEdge.WithAlpha(0.45f), margin * 0.6f);
    canvas.Fill(face.Offset(band + 2.f) - face.Offset(-1.f),
                Color::FromRGBA8(0x10, 0x13, 0x1F).WithAlpha(0.85f));
    canvas.Fill(face.Offset(band) - face.Offset(1.f), kEdge);
}

struct SliceCase {
    const char* name;
    int width;
    int height;
    float radius;
    float edge;  // a panel's border width, a ring's margin
    bool focusRing;
    bool slicedAcross;
    bool slicedDown;
};

class SlicedPictures : public ::testing::TestWithParam<SliceCase> {};

// Panels and focus rings are small nine-slice pictures; stretched to their size they show what the
// full-size picture showed, to within rounding.
TEST_P(SlicedPictures, StretchedToTheirSizeLookAsTheFullPicture) {
    const SliceCase& c = GetParam();
    AssetRegistry registry;
    const engine::Sprite* sprite =
        c.focusRing ? P::FocusRing(registry, "ring", c.width, c.height, c.radius, c.edge, kEdge)
                    : P::Panel(registry, "panel", c.width, c.height, c.radius, kFill, kEdge, c.edge);
    ASSERT_NE(sprite, nullptr);
    const engine::Texture& t = *sprite->texture;
    EXPECT_EQ(sprite->border.left > 0.f, c.slicedAcross);
    EXPECT_EQ(sprite->border.top > 0.f, c.slicedDown);
    EXPECT_EQ(t.width() < c.width, c.slicedAcross);
    EXPECT_EQ(t.height() < c.height, c.slicedDown);
    EXPECT_EQ(sprite->rect, (Rect{0.f, 0.f, float(t.width()), float(t.height())}));

    Bitmap canvas(c.width, c.height);
    if (c.focusRing)
        FullFocusRing(canvas, c.radius, c.edge);
    else
        FullPanel(canvas, c.radius, c.edge);
    const std::vector<Color> full = Colors(canvas);
    float worst = 0.f;
    for (int y = 0; y < c.height; ++y) {
        const float v = SliceCoordinate(float(y) + 0.5f, float(c.height), float(t.height()),
                                        sprite->border.top, sprite->border.bottom);
        for (int x = 0; x < c.width; ++x) {
            const float u = SliceCoordinate(float(x) + 0.5f, float(c.width), float(t.width()),
                                            sprite->border.left, sprite->border.right);
            const Color drawn = Bilinear(t, u, v);
            const Color want = full[size_t(y) * size_t(c.width) + size_t(x)];
            // Colour only counts where it shows.
            worst = std::max({worst, std::fabs(drawn.a - want.a), std::fabs(drawn.r - want.r) * want.a,
                              std::fabs(drawn.g - want.g) * want.a, std::fabs(drawn.b - want.b) * want.a});
        }
    }
    EXPECT_LE(worst, 3.f / 255.f);
}

// The cases cover slicing both ways, one way and not at all. The pill's radius is half its height,
// 55 of 110, so there is no straight part to stretch downwards and it is sliced only across.
INSTANTIATE_TEST_SUITE_P(Pictures, SlicedPictures,
                         ::testing::Values(SliceCase{"dialog", 1000, 520, 36.f, 4.f, false, true, true},
                                           SliceCase{"wide_panel", 1200, 560, 36.f, 6.f, false, true, true},
                                           SliceCase{"pill", 340, 110, 55.f, 4.f, false, true, false},
                                           SliceCase{"small_panel", 24, 24, 8.f, 2.f, false, false, false},
                                           SliceCase{"pill_ring", 372, 142, 63.f, 16.f, true, true, false},
                                           SliceCase{"tile_ring", 376, 316, 38.f, 16.f, true, true, true}),
                         engine::testing::CaseName{});

TEST(Pictures, StockKitesHaveClearCornersAnOpaqueBodyAndDistinctLooks) {
    const auto schemes = P::StockKiteSchemes();
    ASSERT_GE(schemes.size(), 6u);
    // Walks the enum from 0 to Border, so a look numbered after Border would go unchecked until
    // this bound is moved.
    for (int look = 0; look <= int(P::KiteLook::Border); ++look) {
        bool found = false;
        for (const auto& s : schemes) found |= int(s.look) == look;
        EXPECT_TRUE(found) << "look " << look;
    }
    AssetRegistry registry;
    std::vector<const engine::Texture*> textures;
    for (size_t i = 0; i < schemes.size(); ++i) {
        const engine::Texture& t = *P::Kite(registry, "kite" + std::to_string(i), schemes[i])->texture;
        textures.push_back(&t);
        for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {20, 20}, {235, 230}})
            EXPECT_EQ(AlphaAt(t, x, y), 0) << "kite " << i << " at " << x << "," << y;
        for (auto [x, y] : {std::pair{128, 128}, {128, 60}, {60, 112}, {196, 112}, {128, 190}})
            EXPECT_EQ(AlphaAt(t, x, y), 255) << "kite " << i << " at " << x << "," << y;
    }
    for (size_t i = 0; i < textures.size(); ++i)
        for (size_t j = i + 1; j < textures.size(); ++j)
            EXPECT_NE(textures[i]->pixels(), textures[j]->pixels());
}

// Unlike Colors, this reads the canvas directly, so the comparison sees differences that rounding
// to a texture could hide.
std::vector<Color> Pixels(const Bitmap& canvas) {
    std::vector<Color> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

TEST(Pictures, TheSameSeedPaintsTheSamePixels) {
    // The painters behind the seeded factories, at a small size.
    struct Seeded {
        const char* what;
        std::function<void(Bitmap&, uint32_t)> paint;
    };
    const std::vector<Seeded> cases = {
        {"night sky", [](Bitmap& c, uint32_t s) { P::PaintSky(c, 0, 0, 160, 80, P::SkyKind::Night, s); }},
        {"day sky", [](Bitmap& c, uint32_t s) { P::PaintSky(c, 0, 0, 160, 80, P::SkyKind::Day, s); }},
        {"village",
         [](Bitmap& c, uint32_t s) {
             P::PaintSurroundings(c, 0, 0, 160, 80, P::Scenery::Village, P::SkyKind::Dusk, s);
         }},
        {"rooftops",
         [](Bitmap& c, uint32_t s) {
             P::PaintSurroundings(c, 0, 0, 160, 80, P::Scenery::Rooftops, P::SkyKind::Day, s);
         }},
    };
    for (const Seeded& c : cases) {
        // Two runs with seed 42 have to agree exactly, and 43 has to differ, which shows that the
        // seed is used at all.
        Bitmap first(160, 80), second(160, 80), other(160, 80);
        c.paint(first, 42);
        c.paint(second, 42);
        c.paint(other, 43);
        EXPECT_EQ(Pixels(first), Pixels(second)) << c.what;
        EXPECT_NE(Pixels(first), Pixels(other)) << c.what;
    }
    // Two registries, since a second request for the same name in one would return the first
    // sprite and compare it with itself.
    AssetRegistry a, b;
    EXPECT_EQ(P::PeechaBurst(a, "burst", 200, 120, 5)->texture->pixels(),
              P::PeechaBurst(b, "burst", 200, 120, 5)->texture->pixels());
}

TEST(Pictures, SurroundingStripsMeetAtTheirEdges) {
    for (auto scenery : {P::Scenery::Rooftops, P::Scenery::Hills, P::Scenery::Village, P::Scenery::Seaside}) {
        Bitmap t(512, 128);
        P::PaintSurroundings(t, 0, 0, 512, 128, scenery, P::SkyKind::Day, 5);
        // The last column continues into the first about as smoothly as neighbouring columns do.
        auto columnDifference = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < t.height(); ++y) {
                const Color ca = t.Pixel(a, y);
                const Color cb = t.Pixel(b, y);
                // Weighted by alpha, so the colour of a clear pixel counts for nothing.
                sum += std::fabs(ca.a - cb.a) + std::fabs(ca.r * ca.a - cb.r * cb.a) +
                       std::fabs(ca.g * ca.a - cb.g * cb.a);
            }
            return sum;
        };
        double typical = 0;
        // Samples x = 50, 75 and so on up to 425, which makes 16 pairs of columns and has to match
        // the divisor below.
        for (int x = 50; x < 450; x += 25) typical += columnDifference(x, x + 1);
        typical /= 16.0;
        // The added 1.0 leaves some room where neighbouring columns hardly differ: a typical 0.2
        // allows 1.6, not 0.6.
        EXPECT_LT(columnDifference(t.width() - 1, 0), typical * 3.0 + 1.0) << int(scenery);
        // Sky stays clear above the scenery, and the scenery reaches the bottom edge.
        EXPECT_EQ(t.Pixel(10, 0).a, 0.f) << int(scenery);
        EXPECT_NEAR(t.Pixel(10, t.height() - 1).a, 1.f, 1e-4f) << int(scenery);
    }
}

TEST(Pictures, ANameIsPaintedOnce) {
    AssetRegistry registry;
    engine::Sprite* first = P::Reel(registry, "reel.red", Color::Red());
    const size_t assets = registry.size();
    const uint32_t version = first->texture->version();
    // The name alone decides: another colour, and below even another painter, gets the first
    // sprite back without a repaint.
    EXPECT_EQ(P::Reel(registry, "reel.red", Color::Blue()), first);
    EXPECT_EQ(P::Kite(registry, "reel.red", P::StockKiteSchemes()[1]), first);
    EXPECT_EQ(registry.size(), assets);
    EXPECT_EQ(first->texture->version(), version);
}

TEST(Pictures, ANameHeldByAnotherKindOfAssetIsRefused) {
    engine::CaptureSink log;
    AssetRegistry registry;
    // There are two ways to clash: here the sprite's own name is taken, on the next line the one
    // its texture would get.
    registry.Create<engine::Texture>("clash", 4, 4);
    registry.Create<engine::Texture>("other.texture", 4, 4);
    EXPECT_EQ(P::IconPicture(registry, "clash", P::Icon::Home, 64), nullptr);
    EXPECT_EQ(P::IconPicture(registry, "other", P::Icon::Home, 64), nullptr);
    // Still only the two textures made above: a refused picture leaves nothing behind, even for
    // 'other', where the sprite's name was free.
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Picture 'clash' not made: the name belongs to another asset"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Picture 'other' not made: the name 'other.texture' belongs to another asset"),
              1);
}

TEST(Pictures, SizesAreClampedToSensibleBounds) {
    AssetRegistry registry;
    // A width of 0 is raised to 1; below, 100000 is cut to 4096.
    EXPECT_EQ(P::Panel(registry, "tiny", 0, -5, 10.f, Color::Blue(), Color::White())->texture->width(), 1);
    EXPECT_EQ(P::ProgressBarFrame(registry, "huge", 100000, 20)->texture->width(), 4096);
}

}  // namespace
}  // namespace kitefight
