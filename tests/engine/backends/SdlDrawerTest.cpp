#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/CaseName.h"

namespace engine::sdl {
namespace {

using rendertest::ColorNear;

// A software renderer on a 192x108 surface (a tenth of the reference frame) kept across draws.
class SdlDrawerTest : public ::testing::Test {
protected:
    void SetUp() override { Open(192, 108); }
    void TearDown() override { Close(); }
    void Open(int width, int height) {
        Close();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        drawer = std::make_unique<SdlDrawer>(renderer);
    }
    void Close() {
        drawer.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
    // Paints the whole surface, so a pixel the next frame leaves alone shows.
    void Paint(Color color) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, color.r8(), color.g8(), color.b8()));
    }
    // How many pixels still have `color` (a frame that draws every pixel leaves none of Paint's).
    int CountOf(Color color) const {
        int count = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) count += At(x, y).ToRGBA8() == color.ToRGBA8() ? 1 : 0;
        return count;
    }
    std::vector<uint32_t> Pixels() const { return Pixels(surface); }
    static std::vector<uint32_t> Pixels(const SDL_Surface* of) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < of->h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(of->pixels) + y * of->pitch);
            pixels.insert(pixels.end(), row, row + of->w);
        }
        return pixels;
    }
    void Draw(const DrawList& list) {
        drawer->Draw(list);
        SDL_RenderFlush(renderer);
    }
    Color At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return ColorOf(reinterpret_cast<const uint32_t*>(row)[x]);
    }
    // A pixel of the RGB888 surface.
    static Color ColorOf(uint32_t rgb) {
        return Color::FromRGBA8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                static_cast<uint8_t>(rgb), 255);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
};

// Left half red, right half blue.
void PaintHalves(Texture& texture, Color left, Color right) {
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            texture.SetPixel(x, y, x < texture.width() / 2 ? left : right);
}

TEST_F(SdlDrawerTest, ATextureChangedAfterItsUploadIsDrawnWithItsNewPixels) {
    Texture texture(4, 4);
    PaintHalves(texture, Color::Red(), Color::Red());
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &texture);
    Draw(list);
    EXPECT_TRUE(ColorNear(Color::Red(), At(96, 54)));
    EXPECT_EQ(drawer->cachedTextureCount(), 1u);

    PaintHalves(texture, Color::Green(), Color::Green());
    Draw(list);
    EXPECT_TRUE(ColorNear(Color::Green(), At(96, 54)));
    EXPECT_EQ(drawer->cachedTextureCount(), 1u);
}

// A picture the cache gives back cheaply is not kept twice once the renderer has it, and it is
// drawn the same, frame after frame, without being made again; anything reading it still gets it.
TEST_F(SdlDrawerTest, AnUploadedPictureThatIsCheapToMakeAgainIsNotKeptTwice) {
    struct Case {
        const char* name;
        bool cheapAgain;
    };
    for (const Case c : {Case{"cached picture", true}, Case{"painted only once", false}}) {
        SCOPED_TRACE(c.name);
        auto runs = std::make_shared<int>(0);
        Texture texture(4, 4);
        const uint32_t red = 0xFF0000FFu;  // the texture's 0xAABBGGRR words
        texture.SetPixelRecipe([runs, red, cheap = c.cheapAgain] {
            ++*runs;
            return PixelJob::Made{std::vector<uint32_t>(16, red), cheap};
        });
        DrawList list;
        list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &texture);
        for (int frame = 0; frame < 3; ++frame) {
            Draw(list);
            EXPECT_TRUE(ColorNear(Color::Red(), At(96, 54)));
        }
        EXPECT_EQ(*runs, 1) << "drawn three times, made once";
        EXPECT_EQ(texture.holdsPixels(), !c.cheapAgain);
        ASSERT_EQ(texture.pixels().size(), 16u);
        EXPECT_EQ(texture.pixels()[5], red);
    }
}

struct RectCase {
    const char* name;
    Vector2 uvLeftTop;      // uv at the rectangle's top-left corner
    Vector2 uvRightBottom;  // uv at its bottom-right corner
    Color left, right;      // expected colour in the left and right quarter
    float rotation;         // degrees: 0 takes the blit path, others the triangle path
};

class SdlDrawerRectTest : public SdlDrawerTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(SdlDrawerRectTest, TexturedQuadShowsTheRightHalfOnTheRightSide) {
    const RectCase& c = GetParam();
    Texture texture(8, 8);
    PaintHalves(texture, Color::Red(), Color::Blue());
    // A 1000 x 600 reference-pixel quad around the frame's centre, turned by c.rotation.
    const float angle = c.rotation * Mathf::Deg2Rad;
    const Vector2 centre{960.f, 540.f};
    auto turn = [&](Vector2 p) {
        return centre + Vector2{p.x * std::cos(angle) - p.y * std::sin(angle),
                                p.x * std::sin(angle) + p.y * std::cos(angle)};
    };
    const Vector2 corners[4] = {turn({-500.f, -300.f}), turn({500.f, -300.f}), turn({500.f, 300.f}),
                                turn({-500.f, 300.f})};
    const Vector2 uvs[4] = {
        c.uvLeftTop, {c.uvRightBottom.x, c.uvLeftTop.y}, c.uvRightBottom, {c.uvLeftTop.x, c.uvRightBottom.y}};
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Black());
    list.AddQuad(&texture, corners, uvs, Color::White());
    Draw(list);
    // Quarter points along the quad's own x axis, a tenth of the surface scale.
    const Vector2 leftPoint = turn({-250.f, 0.f}) * 0.1f;
    const Vector2 rightPoint = turn({250.f, 0.f}) * 0.1f;
    EXPECT_TRUE(ColorNear(c.left, At(static_cast<int>(leftPoint.x), static_cast<int>(leftPoint.y)), 0.05f));
    EXPECT_TRUE(
        ColorNear(c.right, At(static_cast<int>(rightPoint.x), static_cast<int>(rightPoint.y)), 0.05f));
    EXPECT_TRUE(ColorNear(Color::Black(), At(2, 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlDrawerRectTest,
    ::testing::Values(
        RectCase{"Blit", {0.f, 0.f}, {1.f, 1.f}, Color::Red(), Color::Blue(), 0.f},
        RectCase{"BlitFlippedX", {1.f, 0.f}, {0.f, 1.f}, Color::Blue(), Color::Red(), 0.f},
        RectCase{"BlitRightHalfOnly", {0.5f, 0.f}, {1.f, 1.f}, Color::Blue(), Color::Blue(), 0.f},
        RectCase{"Triangles", {0.f, 0.f}, {1.f, 1.f}, Color::Red(), Color::Blue(), 30.f},
        RectCase{"TrianglesFlippedX", {1.f, 0.f}, {0.f, 1.f}, Color::Blue(), Color::Red(), -20.f}),
    [](const auto& info) { return std::string(info.param.name); });

// A sky with a gradient down its rows, as a backdrop over the whole frame.
void PaintSky(Texture& texture) {
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            texture.SetPixel(x, y,
                             Color::Lerp(Color{0.2f, 0.4f, 0.9f, 1.f}, Color{0.8f, 0.9f, 1.f, 1.f},
                                         static_cast<float>(y) / static_cast<float>(texture.height())));
}

TEST_F(SdlDrawerTest, AnOpaqueBackdropHidesWhatCameBeforeItAndTheBarsBesideTheFrameStayBlack) {
    Open(192, 140);  // the frame is 192x108, with bars of 16 rows above and below
    const Color leftOver{1.f, 0.f, 1.f, 1.f};
    Paint(leftOver);
    Texture hidden(4, 4);
    PaintHalves(hidden, Color::Red(), Color::Red());
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &hidden);
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Blue());
    // Over the whole frame too, but see-through: it cannot hide the blue one.
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color{1.f, 0.f, 0.f, 0.5f});
    list.AddRect(Rect{960.f, 540.f, 200.f, 200.f}, Color::Green());
    Draw(list);

    EXPECT_EQ(CountOf(leftOver), 0);
    EXPECT_TRUE(ColorNear(Color::Black(), At(96, 5)));
    EXPECT_TRUE(ColorNear(Color::Black(), At(96, 135)));
    EXPECT_TRUE(ColorNear(Color{0.5f, 0.f, 0.5f, 1.f}, At(40, 50)));
    EXPECT_TRUE(ColorNear(Color::Green(), At(105, 16 + 63)));
    // Nothing of the picture under the backdrop shows, so it is not even uploaded.
    EXPECT_EQ(drawer->cachedTextureCount(), 0u);
}

struct FrameEdgeCase {
    const char* name;
    int width;  // the output's
    int height;
};

class SdlDrawerFrameEdgeTest : public SdlDrawerTest, public ::testing::WithParamInterface<FrameEdgeCase> {};

// Beside a frame whose edges fall between pixels the bars stay black up to the frame's pixels (those
// whose centres lie inside it), and a backdrop over the whole frame still counts as one: it hides
// what is under it.
TEST_P(SdlDrawerFrameEdgeTest, AFrameBetweenPixelsKeepsItsBackdropAndBlackBars) {
    const FrameEdgeCase& c = GetParam();
    Open(c.width, c.height);
    Paint(Color{1.f, 0.f, 1.f, 1.f});
    Texture hidden(4, 4);
    PaintHalves(hidden, Color::Red(), Color::Red());
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &hidden);
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Blue());
    Draw(list);

    const Rect frame = Letterbox::Fit(static_cast<float>(c.width), static_cast<float>(c.height)).FrameRect();
    const int left = static_cast<int>(std::floor(frame.xMin() + 0.5f));
    const int right = static_cast<int>(std::floor(frame.xMax() + 0.5f));  // one past the last column
    ASSERT_GT(left, 0);
    ASSERT_LT(right, c.width);
    // (The software renderer cuts a blit's fractional edges to whole pixels, so the frame's last
    // column is not looked at here.)
    for (int y : {0, c.height / 2, c.height - 1}) {
        EXPECT_TRUE(ColorNear(Color::Black(), At(left - 1, y))) << y;
        EXPECT_TRUE(ColorNear(Color::Blue(), At(left, y))) << y;
        EXPECT_TRUE(ColorNear(Color::Blue(), At(c.width / 2, y))) << y;
        EXPECT_TRUE(ColorNear(Color::Black(), At(right, y))) << y;
    }
    // Nothing of the picture under the backdrop shows, so it is not even uploaded.
    EXPECT_EQ(drawer->cachedTextureCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlDrawerFrameEdgeTest,
    ::testing::Values(
        // Rounding the frame's size would put its right edge a pixel past the frame's...
        FrameEdgeCase{"SizeRoundsPastTheFrame", 108, 60},
        // ...or a pixel short of it.
        FrameEdgeCase{"SizeRoundsShortOfTheFrame", 122, 67},
        // A phone held sideways whose drawing buffer is capped at the reference frame's width.
        FrameEdgeCase{"PhoneSideways", 1920, 887}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroundCase {
    const char* name;
    Vector2 corners[4];  // reference pixels, top-left, top-right, bottom-right, bottom-left
    float alpha;
};

class SdlDrawerGroundTest : public SdlDrawerTest, public ::testing::WithParamInterface<GroundCase> {};

// The ground drawn after the sky may hide the sky's lower rows; wherever it does not, the sky shows.
TEST_P(SdlDrawerGroundTest, TheSkyShowsDownToWhereTheGroundHidesIt) {
    const GroundCase& c = GetParam();
    const Color leftOver{1.f, 0.f, 1.f, 1.f};
    Texture sky(8, 32);
    PaintSky(sky);
    const Color ground{0.4f, 0.6f, 0.2f, c.alpha};
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &sky);
    const Vector2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    list.AddQuad(nullptr, c.corners, uvs, ground);

    DrawList skyOnly;
    skyOnly.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &sky);
    Paint(leftOver);
    Draw(skyOnly);
    const std::vector<uint32_t> skyPixels = Pixels();

    // Drawn twice: the second frame copies a still backdrop instead of drawing it again.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Paint(leftOver);
        Draw(list);
        EXPECT_EQ(CountOf(leftOver), 0);
        // Where the ground is not, the sky is exactly as it is alone; where it is, it covers or tints it.
        for (int x : {2, 96, 191}) {
            for (int y : {20, 90, 107}) {
                const Vector2 centre{(static_cast<float>(x) + 0.5f) * 10.f,
                                     (static_cast<float>(y) + 0.5f) * 10.f};
                bool inside = true;
                for (int k = 0; k < 4; ++k) {
                    const Vector2 a = c.corners[k];
                    const Vector2 b = c.corners[(k + 1) % 4];
                    inside = inside && (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x) > 0.f;
                }
                const uint32_t skyPixel = skyPixels[static_cast<size_t>(y * 192 + x)];
                if (!inside) {
                    EXPECT_EQ(Pixels()[static_cast<size_t>(y * 192 + x)], skyPixel) << x << "," << y;
                    continue;
                }
                const Color under = ColorOf(skyPixel);
                const Color expected = Color::Lerp(under, ground.WithAlpha(1.f), c.alpha);
                EXPECT_TRUE(ColorNear(expected, At(x, y), 0.03f)) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlDrawerGroundTest,
    ::testing::Values(
        // The frame builder's ground: wider than the frame, down past its bottom, its far edge tilted.
        GroundCase{
            "TiltedOpaque", {{-960.f, 700.f}, {2880.f, 760.f}, {2880.f, 1620.f}, {-960.f, 1620.f}}, 1.f},
        GroundCase{
            "TiltedTheOtherWay", {{-960.f, 760.f}, {2880.f, 700.f}, {2880.f, 1620.f}, {-960.f, 1620.f}}, 1.f},
        GroundCase{
            "SeeThrough", {{-960.f, 700.f}, {2880.f, 700.f}, {2880.f, 1620.f}, {-960.f, 1620.f}}, 0.5f},
        // Short of the frame's right edge and bottom: the sky shows beside and below it.
        GroundCase{"ShortOfTheRightEdge",
                   {{-960.f, 700.f}, {1900.f, 700.f}, {1900.f, 1620.f}, {-960.f, 1620.f}},
                   1.f},
        GroundCase{
            "ShortOfTheBottom", {{-960.f, 700.f}, {2880.f, 700.f}, {2880.f, 1070.f}, {-960.f, 1070.f}}, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

// A drawer that keeps what stands still from frame to frame draws every frame as a new drawer,
// which keeps nothing, draws it.
TEST_F(SdlDrawerTest, FramesWhereSomeLayersStandStillLookAsIfDrawnAfresh) {
    Texture sky(8, 32);
    PaintSky(sky);
    Texture kite(4, 4);
    PaintHalves(kite, Color::Red(), Color::Yellow());
    struct Frame {
        const char* what;
        float veilX;  // a see-through layer over the sky
        Color veil;
        float kiteX;  // a picture that moves
        bool repaintSky;
        int lost = 0;  // 1: the renderer lost its targets' pixels; 2: all its textures too
    };
    const Color blue{0.f, 0.f, 1.f, 0.4f};
    const Frame frames[] = {
        {"first", 200.f, blue, 100.f, false},
        {"the kite moves", 200.f, blue, 300.f, false},
        {"the kite moves on", 200.f, blue, 500.f, false},
        {"all still", 200.f, blue, 500.f, false},
        {"all still again", 200.f, blue, 500.f, false},
        {"the veil changes colour", 200.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false},
        {"the veil moves", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false},
        {"still", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false},
        {"the sky is repainted", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, true},
        {"still after it", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false},
        {"the targets are lost", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false, 1},
        {"still after that", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false},
        {"the device is reset", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false, 2},
        {"still after the reset", 600.f, Color{1.f, 0.f, 0.f, 0.4f}, 500.f, false},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        if (frame.repaintSky) PaintHalves(sky, Color::Green(), Color::White());
        if (frame.lost > 0) drawer->ForgetDrawnPixels(frame.lost == 2);
        DrawList list;
        list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &sky);
        list.AddRect(Rect{frame.veilX, 100.f, 800.f, 500.f}, frame.veil);
        list.AddRect(Rect{frame.kiteX, 400.f, 300.f, 300.f}, Color::White(), &kite);
        Paint(Color::Black());
        Draw(list);

        SDL_Surface* const kept = surface;
        SDL_Renderer* const keptRenderer = renderer;
        std::unique_ptr<SdlDrawer> keptDrawer = std::move(drawer);
        surface = nullptr;
        renderer = nullptr;
        const std::vector<uint32_t> seen = Pixels(kept);
        Open(192, 108);
        Draw(list);
        EXPECT_EQ(seen, Pixels());
        Close();
        surface = kept;
        renderer = keptRenderer;
        drawer = std::move(keptDrawer);
    }
}

TEST_F(SdlDrawerTest, TranslucentColourBlendsOverWhatIsBelow) {
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Blue());
    list.AddRect(Rect{0.f, 0.f, 960.f, 1080.f}, Color{1.f, 0.f, 0.f, 0.5f});
    Draw(list);
    EXPECT_TRUE(ColorNear(Color{0.5f, 0.f, 0.5f, 1.f}, At(40, 50)));
    EXPECT_TRUE(ColorNear(Color::Blue(), At(150, 50)));
}

TEST_F(SdlDrawerTest, TextCacheDropsTheLeastRecentlyUsedString) {
    if (FindFontFile(false).empty()) GTEST_SKIP() << "no font installed";
    SdlTextCache& text = drawer->text();
    text.SetCapacity(3);
    const auto* a = text.Get("alpha", 20, false, 0, TextAlign::Center, 1);
    ASSERT_NE(a, nullptr);
    const SDL_Texture* aTexture = a->texture;
    text.Get("beta", 20, false, 0, TextAlign::Center, 2);
    text.Get("gamma", 20, false, 0, TextAlign::Center, 3);
    EXPECT_EQ(text.Get("alpha", 20, false, 0, TextAlign::Center, 4), a);  // used again: now the newest
    text.Get("delta", 20, false, 0, TextAlign::Center, 5);                // "beta" goes
    EXPECT_EQ(text.size(), 3u);
    const auto* again = text.Get("alpha", 20, false, 0, TextAlign::Center, 6);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->texture, aTexture);
    // Same text in another size or weight is another entry.
    EXPECT_NE(text.Get("alpha", 20, true, 0, TextAlign::Center, 7), a);
    EXPECT_EQ(text.size(), 3u);
}

// A dialog scaling in asks for its texts at a new size every frame.
TEST_F(SdlDrawerTest, ATextScalingFrameAfterFrameLeavesNoTextureOrFontForEachSizeBehind) {
    if (FindFontFile(false).empty()) GTEST_SKIP() << "no font installed";
    SdlTextCache& text = drawer->text();
    uint64_t frame = 1;
    const SdlTextCache::Entry* resting = nullptr;
    for (; frame <= 3; ++frame) resting = text.Get("RATE US", 40, true, 400, TextAlign::Center, frame);
    ASSERT_NE(resting, nullptr);
    const SDL_Texture* restingTexture = resting->texture;
    for (int size = 20; size < 80; ++size, ++frame) {
        // Another text at rest is drawn every frame beside it.
        ASSERT_NE(text.Get("LATER", 30, false, 0, TextAlign::Center, frame), nullptr);
        ASSERT_NE(text.Get("RATE US", size, true, size * 10, TextAlign::Center, frame), nullptr);
        EXPECT_LE(text.size(), 4u) << "at size " << size;  // the resting one, LATER, the last two sizes
        EXPECT_LE(text.openFontCount(), 8u);
    }
    // Back at rest: its texture from before the scaling is still the one drawn.
    const auto* after = text.Get("RATE US", 40, true, 400, TextAlign::Center, frame);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->texture, restingTexture);
    // The same text drawn at two sizes in one frame keeps both.
    ++frame;
    const auto* small = text.Get("OK", 20, false, 0, TextAlign::Center, frame);
    const auto* large = text.Get("OK", 60, false, 0, TextAlign::Center, frame);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    ++frame;
    EXPECT_EQ(text.Get("OK", 20, false, 0, TextAlign::Center, frame)->texture, small->texture);
    EXPECT_EQ(text.Get("OK", 60, false, 0, TextAlign::Center, frame)->texture, large->texture);
}

TEST_F(SdlDrawerTest, TextWiderThanItsBoxWrapsOntoMoreLines) {
    if (FindFontFile(false).empty()) GTEST_SKIP() << "no font installed";
    SdlTextCache& text = drawer->text();
    const auto* oneLine = text.Get("Cut five kites to win", 24, false, 0, TextAlign::Center, 1);
    ASSERT_NE(oneLine, nullptr);
    const int lineHeight = oneLine->height;
    const auto* wrapped =
        text.Get("Cut five kites to win", 24, false, oneLine->width / 2, TextAlign::Center, 1);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, oneLine->width / 2);
    EXPECT_GE(wrapped->height, 2 * lineHeight - 2);
}

TEST_F(SdlDrawerTest, ANearlyUprightTrapezoidIsDrawnAsItsShapeNotAsARectangle) {
    // A far quad seen from a camera tilted up: upright left edge, slightly slanted right edge.
    Texture texture(64, 16);
    PaintHalves(texture, Color::White(), Color::White());
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Black());
    const Vector2 corners[4] = {{960.f, 400.f}, {1420.f, 400.f}, {1436.f, 560.f}, {960.f, 560.f}};
    const Vector2 uvs[4] = {{0.5f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.5f}};
    list.AddQuad(&texture, corners, uvs, Color::White());
    Draw(list);
    // Every pixel row of the shape is filled from its upright left edge (the tenth-size surface shows
    // the shape at x 96..143, y 40..56).
    for (int y = 41; y < 56; ++y) EXPECT_TRUE(ColorNear(Color::White(), At(97, y))) << y;
    EXPECT_TRUE(ColorNear(Color::Black(), At(95, 48)));
    EXPECT_TRUE(ColorNear(Color::Black(), At(120, 38)));
}

// The commands that stand still over moving ones (a dialog over the kites), on the software renderer
// and, where there is one, on the GL renderer of an off-screen window, which lays them over the frame
// from a copy of their own.
struct StillOverMovingCase {
    const char* name;
    bool accelerated;
};

class SdlDrawerStillOverMovingTest : public ::testing::TestWithParam<StillOverMovingCase> {
protected:
    // A third of the reference frame: no edge of the frames below falls on a pixel's centre, where
    // a GL render target (drawn upside down) may settle the tie the other way.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        if (GetParam().accelerated) {
            WindowOptions options;
            options.width = kWidth;
            options.height = kHeight;
            options.hidden = true;
            options.vsync = false;
            options.allowOffscreen = true;
            if (!window.Open(options)) GTEST_SKIP() << "no off-screen window here: " << window.lastError();
            if (!window.isAccelerated()) GTEST_SKIP() << "no accelerated renderer: " << window.rendererName();
            renderer = window.renderer();
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_NE(surface, nullptr);
            renderer = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(renderer, nullptr);
        }
    }
    void TearDown() override {
        if (surface != nullptr) {
            if (renderer != nullptr) SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }
    // The output's pixels as 0xAARRGGBB words, what was drawn last.
    std::vector<uint32_t> Read() const {
        int width = 0, height = 0;
        EXPECT_EQ(SDL_GetRendererOutputSize(renderer, &width, &height), 0) << SDL_GetError();
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
                  0)
            << SDL_GetError();
        for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;  // the output's own alpha is nobody's business
        return pixels;
    }
    // The largest difference on any channel of any pixel.
    static int MostApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int most = a.size() == b.size() ? 0 : 255;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xFFu) -
                                               static_cast<int>((b[i] >> shift) & 0xFFu)));
        return most;
    }

    SdlWindow window;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Coverage that falls off from the centre, so layers overlap with partial coverage.
void PaintBadge(Texture& texture, Color color) {
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(texture.width()) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(texture.height()) - 0.5f;
            Color c = color;
            c.a = std::clamp(1.f - 2.f * std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            texture.SetPixel(x, y, c);
        }
}

// A drawer that keeps what stands still above what moves draws every frame as a new drawer, which
// keeps nothing, draws it: exactly on the software renderer, and on the GL renderer up to the
// rounding of blending the group's layers in another order.
TEST_P(SdlDrawerStillOverMovingTest, FramesWhereADialogStandsStillOverMovingKitesLookAsIfDrawnAfresh) {
    const bool text = !FindFontFile(false).empty();
    Texture sky(8, 32);
    PaintSky(sky);
    Texture kite(16, 16);
    PaintBadge(kite, Color::Red());
    Texture badge(32, 32);
    PaintBadge(badge, Color::Yellow());
    struct Frame {
        const char* what;
        float kiteX;  // under the dialog, moving
        Color panel;  // the dialog's see-through fill
        float panelX;
        int lost = 0;  // 1: the renderer lost its targets' pixels; 2: all its textures too
    };
    const Color night{0.1f, 0.13f, 0.25f, 0.94f};
    const Color dusk{0.3f, 0.1f, 0.2f, 0.8f};
    const Frame frames[] = {
        {"first", 300.f, night, 400.f},
        {"the kite moves", 420.f, night, 400.f},
        {"the kite moves on", 540.f, night, 400.f},
        {"the dialog changes colour", 660.f, dusk, 400.f},
        {"the kite moves under the changed dialog", 780.f, dusk, 400.f},
        {"the dialog moves", 900.f, dusk, 460.f},
        {"the kite moves again", 1020.f, dusk, 460.f},
        {"the targets are lost", 1140.f, dusk, 460.f, 1},
        {"the kite moves after that", 1260.f, dusk, 460.f},
        {"the device is reset", 1380.f, dusk, 460.f, 2},
        {"the kite moves after the reset", 1500.f, dusk, 460.f},
        {"all still", 1500.f, dusk, 460.f},
        {"all still again", 1500.f, dusk, 460.f},
        {"the kite moves off again", 600.f, dusk, 460.f},
        {"and on", 700.f, dusk, 460.f},
    };
    SdlDrawer drawer(renderer);
    int grouped = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        if (frame.lost > 0) drawer.ForgetDrawnPixels(frame.lost == 2);
        DrawList list;
        list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::White(), &sky);
        list.AddLine(Vector2{frame.kiteX + 120.f, 470.f}, Vector2{960.f, 1080.f}, 3.f,
                     Color{1.f, 1.f, 1.f, 0.9f});
        list.AddRect(Rect{frame.kiteX, 350.f, 240.f, 240.f}, Color::White(), &kite);
        list.AddRect(Rect{frame.panelX, 260.f, 980.f, 560.f}, frame.panel);
        list.AddRect(Rect{frame.panelX + 60.f, 300.f, 400.f, 400.f}, Color::White(), &badge);
        list.AddRect(Rect{frame.panelX + 300.f, 620.f, 360.f, 120.f}, Color{0.2f, 0.62f, 0.32f, 1.f});
        if (text)
            list.AddText("Level 10", Rect{frame.panelX + 40.f, 300.f, 900.f, 110.f}, 84.f, Color::White());
        drawer.Draw(list);
        const std::vector<uint32_t> kept = Read();
        grouped += drawer.lastFrame().fromStillGroup > 0 ? 1 : 0;

        SdlDrawer fresh(renderer);
        fresh.Draw(list);
        const std::vector<uint32_t> afresh = Read();
        EXPECT_LE(MostApart(kept, afresh), GetParam().accelerated ? 2 : 0);
    }
    // Only a renderer that can lay a premultiplied copy over the frame keeps such a group.
    if (GetParam().accelerated)
        EXPECT_GE(grouped, 6);
    else
        EXPECT_EQ(grouped, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlDrawerStillOverMovingTest,
                         ::testing::Values(StillOverMovingCase{"Software", false},
                                           StillOverMovingCase{"Accelerated", true}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace engine::sdl
