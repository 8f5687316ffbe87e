#include <gtest/gtest.h>

#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(TextureTest, PixelsArePackedRedFirstAndReadBack) {
    Texture texture(4, 3);
    const Color color = Color::FromRGBA8(0x11, 0x22, 0x33, 0x44);
    texture.SetPixel(2, 1, color);
    EXPECT_EQ(texture.pixels()[1 * 4 + 2], 0x44332211u);
    EXPECT_EQ(texture.GetPixel(2, 1), color);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
}

TEST(TextureTest, PointsOutsideAreIgnoredAndReadAsClear) {
    Texture texture(2, 2);
    const uint32_t before = texture.version();
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        texture.SetPixel(x, y, Color::Red());
        EXPECT_EQ(texture.GetPixel(x, y), Color::Clear());
    }
    EXPECT_EQ(texture.version(), before);
    for (uint32_t pixel : texture.pixels()) EXPECT_EQ(pixel, 0u);
}

TEST(TextureTest, EveryChangeBumpsTheVersionAndUidsAreUnique) {
    Texture a(2, 2);
    Texture b(2, 2);
    EXPECT_NE(a.uid(), b.uid());
    uint32_t version = a.version();
    a.SetPixel(0, 0, Color::Red());
    EXPECT_GT(a.version(), version);
    version = a.version();
    a.MutablePixels()[0] = 0u;
    EXPECT_GT(a.version(), version);
    version = a.version();
    a.Resize(5, 1);
    EXPECT_GT(a.version(), version);
    EXPECT_EQ(a.pixels().size(), 5u);
    a.Resize(-3, 2);
    EXPECT_EQ(a.width(), 0);
    EXPECT_TRUE(a.pixels().empty());
}

}  // namespace
}  // namespace engine
