/*
 * Renders small scenes and draw lists into memory and compares single pixels with the colours
 * expected there. In the scene tests the fixture supplies camera, sky and ground, each test adds
 * its own objects, and Render() turns the scene into a draw list and then into pixels. The pixel
 * readers use that stored result, so Render() has to come first. The last two tests fill a draw
 * list by hand, one to count text pixels, the other to save a PNG and read it back.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/log/Log.h"
#include "engine/render/FrameBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::sdl {
namespace {

using rendertest::ColorNear;
using rendertest::RenderSceneTest;

const Color kSkyTop{0.20f, 0.45f, 0.85f, 1.f};
const Color kSkyBottom{0.85f, 0.90f, 0.95f, 1.f};
const Color kGrass{0.30f, 0.60f, 0.25f, 1.f};

// A camera 2 units above the ground looking at the horizon, a gradient sky and green ground.
class ScreenshotTest : public RenderSceneTest {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        camera = &AddCamera({0.f, 2.f, 0.f});
        // The bottom colour is the first argument and the top colour the second; swapped, the sky
        // would be upside down and the gradient checks would fail.
        RenderSettings::skybox = &AddMaterial(kSkyBottom, kSkyTop);
        AddGround(&AddMaterial(kGrass));
    }

    // Draws the scene at width x height for At() to read. Its assertions end only this helper:
    // call it inside ASSERT_NO_FATAL_FAILURE.
    void Render(int width = 1920, int height = 1080) {
        builder.Build(list);
        _width = width;
        ASSERT_TRUE(RenderToPixels(list, pixels, width, height));
        // At() indexes without a bounds check, so a buffer of the wrong size has to be caught
        // here.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    // Rounds to the nearest pixel and finds it row by row from the top: at width 1920, At(100,
    // 270) reads index 270 * 1920 + 100 = 518500. The point must lie inside the picture; a
    // negative coordinate would wrap to a huge index.
    Color At(float x, float y) const {
        const auto px = static_cast<size_t>(std::lround(x));
        const auto py = static_cast<size_t>(std::lround(y));
        return PixelColor(pixels[py * static_cast<size_t>(_width) + px]);
    }
    // Takes the projected point as a pixel position without scaling; the tests call it only after
    // a Render() at the default size.
    Color AtProjected(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return At(p.x, p.y);
    }

    Camera* camera = nullptr;
    FrameBuilder builder;
    DrawList list;
    std::vector<uint32_t> pixels;

private:
    int _width = 0;
};

// The gradient runs over the full picture height, so row 270 of 1080 is a quarter of the way down
// and shows the 0.25 blend.
TEST_F(ScreenshotTest, SkyAtTheTopGroundAtTheBottom) {
    ASSERT_NO_FATAL_FAILURE(Render());
    EXPECT_TRUE(ColorNear(kSkyTop, At(960.f, 2.f)));
    EXPECT_TRUE(ColorNear(Color::Lerp(kSkyTop, kSkyBottom, 0.25f), At(100.f, 270.f)));
    EXPECT_TRUE(ColorNear(kGrass, At(960.f, 1077.f)));
    EXPECT_TRUE(ColorNear(kGrass, At(5.f, 700.f)));
}

// y grows downwards, so the button's centre is (1720, 880) and it covers x 1570 to 1870 and y 820
// to 940. The probes near its edges sit 5 pixels inside or 10 pixels outside.
TEST_F(ScreenshotTest, ButtonIsDrawnWhereItsRectangleLiesOverTheWorld) {
    GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<RectTransform>().StretchToParent();
    canvas.AddComponent<Canvas>();
    GameObject& object = canvas.CreateChild("PlayButton");
    // Anchored at the bottom-right corner, 300x120, its centre 200 px in from both edges.
    object.AddComponent<RectTransform>().SetAnchorsAndSize({1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f},
                                                           {-200.f, -200.f}, {300.f, 120.f});
    auto& image = object.AddComponent<Image>();
    image.color = Color::Red();
    object.AddComponent<Button>().targetGraphic = &image;
    ASSERT_NO_FATAL_FAILURE(Render());
    EXPECT_TRUE(ColorNear(Color::Red(), At(1720.f, 880.f)));
    EXPECT_TRUE(ColorNear(Color::Red(), At(1575.f, 825.f)));  // just inside its top-left corner
    EXPECT_TRUE(ColorNear(kGrass, At(1560.f, 880.f)));        // just left of it: the ground
    EXPECT_TRUE(ColorNear(kGrass, At(1720.f, 950.f)));        // just below it
}

TEST_F(ScreenshotTest, SpriteIsDrawnWhereTheCameraProjectsIt) {
    AddSprite("Kite", {2.f, 3.f, 10.f}, &SolidSprite(Color::Red()));
    ASSERT_NO_FATAL_FAILURE(Render());
    EXPECT_TRUE(ColorNear(Color::Red(), AtProjected({2.f, 3.f, 10.f})));
    // The sprite spans x 1.5 to 2.5 and y 2.5 to 3.5, so this point is 0.1 units inside its
    // corner.
    EXPECT_TRUE(ColorNear(Color::Red(), AtProjected({2.4f, 3.4f, 10.f})));
    // Just outside its 1x1 unit square: sky.
    EXPECT_FALSE(ColorNear(Color::Red(), AtProjected({2.7f, 3.f, 10.f}), 0.2f));
}

// Red is made first, so painting in creation order would lay the farther blue sprite over it where
// they overlap.
TEST_F(ScreenshotTest, NearerSpriteCoversFartherOneWhateverTheOrderTheyWereMade) {
    AddSprite("Near", {0.f, 3.f, 8.f}, &SolidSprite(Color::Red()));
    AddSprite("Far", {0.f, 3.f, 12.f}, &SolidSprite(Color::Blue()));
    ASSERT_NO_FATAL_FAILURE(Render());
    EXPECT_TRUE(ColorNear(Color::Red(), AtProjected({0.f, 3.f, 8.f})));
}

TEST_F(ScreenshotTest, LineIsDrawnBetweenItsProjectedEnds) {
    const Vector3 from{-3.f, 4.f, 15.f};
    const Vector3 to{3.f, 5.f, 15.f};
    AddLine(from, to, 0.3f, &AddMaterial(Color::Yellow()));
    ASSERT_NO_FATAL_FAILURE(Render());
    for (float t : {0.1f, 0.5f, 0.9f})
        EXPECT_TRUE(ColorNear(Color::Yellow(), AtProjected(Vector3::Lerp(from, to, t)))) << t;
    EXPECT_FALSE(ColorNear(Color::Yellow(), AtProjected({0.f, 5.5f, 15.f}), 0.2f));
}

// The scale is the smaller of 640/1920 and 480/1080, so the picture is 360 rows high and fills
// rows 60 to 419. Rows 61 and 418 lie just inside it.
TEST_F(ScreenshotTest, AnotherAspectGetsBlackBars) {
    ASSERT_NO_FATAL_FAILURE(Render(640, 480));  // scale 1/3, 60 pixel bars above and below
    auto at = [&](int x, int y) {
        return PixelColor(pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]);
    };
    EXPECT_TRUE(ColorNear(Color::Black(), at(320, 30)));
    EXPECT_TRUE(ColorNear(Color::Black(), at(320, 450)));
    EXPECT_TRUE(ColorNear(kSkyTop, at(320, 61)));
    EXPECT_TRUE(ColorNear(kGrass, at(320, 418)));
}

TEST(ScreenshotTextTest, TextIsDrawnInsideItsBox) {
    if (FindFontFile(false).empty()) GTEST_SKIP() << "no font installed";
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Black());
    const Rect box{660.f, 440.f, 600.f, 200.f};
    list.AddText("HELLO", box, 96.f, Color::White(), TextAlign::Center, true);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(RenderToPixels(list, pixels));
    int inside = 0, outside = 0;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            // Skips what is darker than half brightness: the black background and the faint edges
            // of smoothed glyphs.
            if (PixelColor(pixels[static_cast<size_t>(y) * 1920 + static_cast<size_t>(x)]).r < 0.5f) continue;
            (box.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
}

TEST(ScreenshotFileTest, SavesAPngOfTheRequestedSizeAndReportsAFailedWrite) {
    const auto folder = std::filesystem::temp_directory_path() / "kitefight-screenshot-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.png").string();
    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Green());
    std::string error;
    ASSERT_TRUE(SaveScreenshot(list, path, error, 320, 180)) << error;

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 320);
    EXPECT_EQ(loaded->h, 180);
    // A loaded PNG may have another pixel layout, so it is converted to a known 32-bit one first.
    // Index 90 * 320 + 160 is then the centre pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_TRUE(
        ColorNear(Color::Green(), PixelColor(static_cast<const uint32_t*>(rgba->pixels)[90 * 320 + 160])));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // The folder `missing` is never created, so the file can't be opened, and the message must
    // carry the system's reason.
    EXPECT_FALSE(SaveScreenshot(list, (folder / "missing" / "shot.png").string(), error, 320, 180));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(SaveScreenshot(list, path, error, 0, 180));
    EXPECT_NE(error.find("invalid size 0x180"), std::string::npos) << error;
    // A device that takes no more bytes stands for a full disk: the file can't be written completely.
    EXPECT_FALSE(SaveScreenshot(list, "/dev/full", error, 320, 180));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::sdl
