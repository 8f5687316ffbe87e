/*
 * Checks the mapping between a 1920 by 1080 reference frame and a surface of another size. Each
 * case hands Fit a surface, compares the uniform scale and the bar offsets, then sends points
 * through ToSurface and back through ToReference. A separate test covers a surface without width.
 */
#include <gtest/gtest.h>

#include "engine/backends/sdl/Letterbox.h"

namespace engine::sdl {
namespace {

struct FitCase {
    const char* name;
    float width, height;
    float scale, offsetX, offsetY;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, FitsTheFrameAndCentresIt) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
    // Reference corners map to the frame's corners and back.
    const Vector2 corner = box.ToSurface({1920.f, 1080.f});
    EXPECT_FLOAT_EQ(corner.x, c.offsetX + 1920.f * c.scale);
    EXPECT_FLOAT_EQ(corner.y, c.offsetY + 1080.f * c.scale);
    const Vector2 back = box.ToReference(box.ToSurface({123.f, 456.f}));
    EXPECT_NEAR(back.x, 123.f, 1e-3f);
    EXPECT_NEAR(back.y, 456.f, 1e-3f);
}

// The smaller of the two ratios sets the scale and the rest is split into equal bars. For 1080 by
// 2340 that is 1080 / 1920 = 0.5625, a frame 607.5 high, and (2340 - 607.5) / 2 = 866.25 above it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LetterboxFitTest,
    ::testing::Values(FitCase{"Reference", 1920.f, 1080.f, 1.f, 0.f, 0.f},
                      FitCase{"Smaller16by9", 1280.f, 720.f, 2.f / 3.f, 0.f, 0.f},
                      FitCase{"SquareHasBarsTopAndBottom", 960.f, 960.f, 0.5f, 0.f, 210.f},
                      FitCase{"UltraWideHasBarsLeftAndRight", 2560.f, 720.f, 2.f / 3.f, 640.f, 0.f},
                      FitCase{"PhonePortrait", 1080.f, 2340.f, 0.5625f, 0.f, 866.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LetterboxTest, AnEmptySurfaceKeepsTheIdentityMapping) {
    // Scaling by a width of zero could not be undone, so scale 1 without offsets is expected
    // instead.
    const Letterbox box = Letterbox::Fit(0.f, 500.f);
    EXPECT_EQ(box.scale, 1.f);
    EXPECT_EQ(box.ToReference({10.f, 20.f}), (Vector2{10.f, 20.f}));
}

}  // namespace
}  // namespace engine::sdl
