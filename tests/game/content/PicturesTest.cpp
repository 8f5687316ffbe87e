#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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
using engine::Shape;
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

// ---------------------------------------------------------------------------------------------
// Contact sheet: every picture on one page, for a person to look at. Set KF_CONTACT_SHEET to the
// PNG file to write; the test is skipped otherwise.

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// An uncompressed PNG: RGBA rows in zlib "stored" blocks.
bool WritePng(const std::string& path, const engine::Texture& image) {
    auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    };
    std::vector<uint8_t> raw;
    for (int y = 0; y < image.height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = image.pixels()[size_t(y) * image.width() + x];
            for (int s = 0; s < 32; s += 8) raw.push_back(uint8_t(p >> s));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (n == 0) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(png, uint32_t(data.size()));
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        be32(png, Crc32(png.data() + start, png.size() - start));
    };
    std::vector<uint8_t> header;
    be32(header, uint32_t(image.width()));
    be32(header, uint32_t(image.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file);
}

// Draws the texture scaled into the box (bilinear), over what is on the sheet.
void Place(Bitmap& sheet, const engine::Texture& t, Rect box) {
    const float scale = std::min(box.width / float(t.width()), box.height / float(t.height()));
    const float w = float(t.width()) * scale;
    const float h = float(t.height()) * scale;
    const float x0 = box.x + (box.width - w) * 0.5f;
    const float y0 = box.y + (box.height - h) * 0.5f;
    for (int y = int(y0); y < int(y0 + h); ++y) {
        for (int x = int(x0); x < int(x0 + w); ++x) {
            const float u = (float(x) + 0.5f - x0) / scale - 0.5f;
            const float v = (float(y) + 0.5f - y0) / scale - 0.5f;
            const int iu = int(std::floor(u));
            const int iv = int(std::floor(v));
            const float fu = u - float(iu);
            const float fv = v - float(iv);
            Color sum = Color::Clear();
            for (int k = 0; k < 4; ++k) {
                const int sx = std::clamp(iu + (k & 1), 0, t.width() - 1);
                const int sy = std::clamp(iv + (k >> 1), 0, t.height() - 1);
                const float weight = ((k & 1) ? fu : 1.f - fu) * ((k >> 1) ? fv : 1.f - fv);
                const Color c = t.GetPixel(sx, sy);
                sum += Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a} * weight;
            }
            if (sum.a > 0.f)
                sheet.BlendPixel(x, y, Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a});
        }
    }
}

TEST(Pictures, ContactSheet) {
    const char* path = std::getenv("KF_CONTACT_SHEET");
    if (!path || !*path) GTEST_SKIP() << "set KF_CONTACT_SHEET=file.png to render the contact sheet";

    AssetRegistry r;
    Bitmap sheet(2400, 2500);
    // A checkerboard shows what is transparent.
    sheet.Shade([](int x, int y) {
        return ((x / 16 + y / 16) % 2) ? Color{0.78f, 0.78f, 0.8f, 1.f} : Color{0.9f, 0.9f, 0.92f, 1.f};
    });

    // Row 1-2: kites over a day sky.
    P::PaintSky(sheet, 0, 0, 2400, 300, P::SkyKind::Day, 3);
    int i = 0;
    for (const auto& scheme : P::StockKiteSchemes()) {
        Place(sheet, *P::Kite(r, "kite" + std::to_string(i), scheme)->texture,
              Rect{float(i) * 300.f, 0, 300, 300});
        ++i;
    }
    // Reels.
    const Color reelColors[] = {Color::FromRGBA8(230, 40, 40), Color::FromRGBA8(30, 90, 220),
                                Color::FromRGBA8(40, 170, 60), Color::FromRGBA8(250, 200, 30),
                                Color::FromRGBA8(20, 20, 28),  Color::FromRGBA8(240, 240, 240)};
    for (int k = 0; k < 6; ++k)
        Place(sheet, *P::Reel(r, "reel" + std::to_string(k), reelColors[k])->texture,
              Rect{float(k) * 200.f, 310, 200, 200});
    // Skies.
    const P::SkyKind kinds[] = {P::SkyKind::Day, P::SkyKind::Dusk, P::SkyKind::Night};
    for (int k = 0; k < 3; ++k)
        Place(sheet, *P::Sky(r, "sky" + std::to_string(k), kinds[k], 1)->texture,
              Rect{float(k) * 520.f, 520, 512, 256});
    // Surroundings under each light, twice side by side to show the seam, and covers.
    const P::Scenery sceneries[] = {P::Scenery::Rooftops, P::Scenery::Hills, P::Scenery::Village,
                                    P::Scenery::Seaside};
    for (int k = 0; k < 4; ++k) {
        const P::SkyKind light = kinds[k % 3];
        const float y = 790.f + float(k) * 260.f;
        const std::string name = "surroundings" + std::to_string(k);
        P::PaintSky(sheet, 0, y, 2048, 256, light, 9);
        Place(sheet, *P::Surroundings(r, name, sceneries[k], light, 1)->texture, Rect{0, y, 1024, 256});
        Place(sheet, *P::Surroundings(r, name, sceneries[k], light, 1)->texture, Rect{1024, y, 1024, 256});
    }
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 3; ++l) {
            const std::string name = "cover" + std::to_string(k) + std::to_string(l);
            const Color ground = P::SuggestedGroundColor(sceneries[k], kinds[l]);
            Place(sheet,
                  *P::EnvironmentCover(r, name, sceneries[k], kinds[l], ground, uint32_t(k * 3 + l))->texture,
                  Rect{float(k * 3 + l) * 200.f, 1840, 190, 130});
        }
    }
    // Interface.
    const float ui = 1990.f;
    Place(sheet,
          *P::Panel(r, "panel", 500, 300, 36.f, Color::FromRGBA8(28, 44, 92, 235),
                    Color::FromRGBA8(255, 214, 90), 6.f)
               ->texture,
          Rect{0, ui, 500, 300});
    Place(sheet, *P::RoundButton(r, "button", 140, Color::FromRGBA8(255, 140, 30), Color::White())->texture,
          Rect{510, ui, 140, 140});
    Place(sheet, *P::RoundButton(r, "button2", 140, Color::FromRGBA8(40, 160, 80), Color::White())->texture,
          Rect{510, ui + 150, 140, 140});
    Place(sheet, *P::IconPicture(r, "icon-on-button", P::Icon::Pause, 80)->texture,
          Rect{540, ui + 25, 80, 80});
    const P::Icon icons[] = {P::Icon::Pause,   P::Icon::Play,    P::Icon::Home,
                             P::Icon::Restart, P::Icon::Next,    P::Icon::Pull,
                             P::Icon::Release, P::Icon::Scissor, P::Icon::Hand};
    for (int k = 0; k < 9; ++k) {
        const float x = 680.f + float(k % 5) * 140.f;
        const float y = ui + float(k / 5) * 140.f;
        sheet.Fill(Shape::Box(Rect{x, y, 130, 130}, 12), Color::FromRGBA8(40, 60, 110));
        Place(sheet, *P::IconPicture(r, "icon" + std::to_string(k), icons[k], 128)->texture,
              Rect{x + 1, y + 1, 128, 128});
    }
    P::PaintSky(sheet, 1390, ui, 420, 300, P::SkyKind::Day, 4);
    Place(sheet, *P::JoystickBase(r, "base", 280)->texture, Rect{1400, ui + 10, 280, 280});
    Place(sheet, *P::JoystickKnob(r, "knob", 130)->texture, Rect{1475, ui + 85, 130, 130});
    Place(sheet, *P::IconPicture(r, "hand-on-sky", P::Icon::Hand, 96)->texture, Rect{1690, ui + 100, 96, 96});
    Place(sheet, *P::PeechaBurst(r, "burst", 560, 320, 1)->texture, Rect{1830, ui, 560, 320});
    const float bars = 2320.f;
    Place(sheet, *P::ProgressBarFrame(r, "frame", 700, 60)->texture, Rect{0, bars, 700, 60});
    Place(
        sheet,
        *P::ProgressBarFill(r, "fill", 676, 36, Color::FromRGBA8(230, 50, 40), Color::FromRGBA8(60, 200, 70))
             ->texture,
        Rect{12, bars + 12, 676 * 0.6f, 36});
    Place(sheet,
          *P::ProgressBarFill(r, "fill2", 676, 36, Color::FromRGBA8(255, 180, 20),
                              Color::FromRGBA8(255, 120, 20))
               ->texture,
          Rect{0, bars + 80, 676, 36});
    Place(sheet, *P::TitleBanner(r, "banner", 900, 160, Color::FromRGBA8(210, 30, 60))->texture,
          Rect{720, bars, 900, 160});

    engine::Texture out;
    sheet.WriteTo(out);
    ASSERT_TRUE(WritePng(path, out));
}

}  // namespace
}  // namespace kitefight
