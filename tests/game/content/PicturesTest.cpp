#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "game/content/pictures/Pictures.h"

namespace kitefight {

using engine::Bitmap;
namespace {

using engine::AssetRegistry;
using engine::Color;
using engine::Rect;
using engine::Vector2;
namespace P = Pictures;

uint8_t AlphaAt(const engine::Texture& t, int x, int y) {
    return uint8_t(t.pixels()[size_t(y) * t.width() + x] >> 24);
}

// ---------------------------------------------------------------------------------------------
// Factories

struct Factory {
    const char* name;
    int width;
    int height;
    std::function<engine::Sprite*(AssetRegistry&, std::string_view)> make;
};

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
        {"panel", 400, 240,
         [](AssetRegistry& r, std::string_view n) {
             return P::Panel(r, n, 400, 240, 40.f, Color::Blue(), Color::White());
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
        EXPECT_EQ(registry.Find<engine::Texture>(std::string(f.name) + ".texture"), sprite->texture)
            << f.name;
        int visible = 0;
        for (uint32_t p : sprite->texture->pixels()) visible += (p >> 24) > 0;
        EXPECT_GT(visible, f.width * f.height / 20) << f.name << " is nearly empty";
    }
}

TEST(Pictures, StockKitesHaveClearCornersAnOpaqueBodyAndDistinctLooks) {
    const auto schemes = P::StockKiteSchemes();
    ASSERT_GE(schemes.size(), 6u);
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
        Bitmap first(160, 80), second(160, 80), other(160, 80);
        c.paint(first, 42);
        c.paint(second, 42);
        c.paint(other, 43);
        EXPECT_EQ(Pixels(first), Pixels(second)) << c.what;
        EXPECT_NE(Pixels(first), Pixels(other)) << c.what;
    }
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
                sum += std::fabs(ca.a - cb.a) + std::fabs(ca.r * ca.a - cb.r * cb.a) +
                       std::fabs(ca.g * ca.a - cb.g * cb.a);
            }
            return sum;
        };
        double typical = 0;
        for (int x = 50; x < 450; x += 25) typical += columnDifference(x, x + 1);
        typical /= 16.0;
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
    EXPECT_EQ(P::Reel(registry, "reel.red", Color::Blue()), first);
    EXPECT_EQ(P::Kite(registry, "reel.red", P::StockKiteSchemes()[1]), first);
    EXPECT_EQ(registry.size(), assets);
    EXPECT_EQ(first->texture->version(), version);
}

TEST(Pictures, ANameHeldByAnotherKindOfAssetIsRefused) {
    engine::CaptureSink log;
    AssetRegistry registry;
    registry.Create<engine::Texture>("clash", 4, 4);
    registry.Create<engine::Texture>("other.texture", 4, 4);
    EXPECT_EQ(P::IconPicture(registry, "clash", P::Icon::Home, 64), nullptr);
    EXPECT_EQ(P::IconPicture(registry, "other", P::Icon::Home, 64), nullptr);
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Picture 'clash' not made: the name belongs to another asset"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Picture 'other' not made: the name 'other.texture' belongs to another asset"),
              1);
}

TEST(Pictures, SizesAreClampedToSensibleBounds) {
    AssetRegistry registry;
    EXPECT_EQ(P::Panel(registry, "tiny", 0, -5, 10.f, Color::Blue(), Color::White())->texture->width(), 1);
    EXPECT_EQ(P::ProgressBarFrame(registry, "huge", 100000, 20)->texture->width(), 4096);
}

}  // namespace
}  // namespace kitefight
