/*
 * Checks that a picture is painted when its pixels are first read, and that later registries then
 * get it from a cache in the data folder. Most tests build the same small dot, read its pixels and
 * look at how often the painter ran. A new AssetRegistry plays the part of the next run, while the
 * data folder carries over between them. The last test does the same with catalogue pictures,
 * comparing pixels alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/files/DataFolder.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PictureCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/PictureFactory.h"
#include "game/content/pictures/Pictures.h"
#include "tests/support/FreshServices.h"

namespace kitefight {
namespace {

using engine::AssetRegistry;
using engine::Bitmap;
using engine::Color;

// Part of the cache key together with the size, so CacheKey has to get this same text and the same
// 6 by 4, or the tests would look for a different file.
constexpr const char* kInputs = "Dot(rgba(1,0,0,1))";

// A picture whose painter counts its runs: a red dot on transparency.
engine::Sprite* Dot(AssetRegistry& registry, std::shared_ptr<int> paints) {
    // The lambda holds its own share of the counter, since it runs later than this call, when the
    // pixels are read.
    return PictureFactory::MakeLazy(registry, "dot", 6, 4, kInputs, [paints](Bitmap& canvas) {
        ++*paints;
        canvas.Fill(engine::Shape::Circle({3.f, 2.f}, 1.5f), Color::Red());
    });
}

class PictureFactoryTest : public ::testing::Test {
protected:
    // The paint counts below assume that the cache starts empty and that there is a data folder to
    // write to.
    engine::testing::FreshProcessServices fresh;
    std::shared_ptr<int> paints = std::make_shared<int>(0);
};

TEST_F(PictureFactoryTest, ALazyPictureIsPaintedOnFirstReadAndKeptForTheNextRun) {
    std::vector<uint32_t> painted;
    {
        AssetRegistry registry;
        engine::Sprite* sprite = Dot(registry, paints);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture->width(), 6);
        EXPECT_EQ(sprite->texture->height(), 4);
        EXPECT_EQ(*paints, 0) << "painted before anything read it";
        painted = sprite->texture->pixels();
        EXPECT_EQ(*paints, 1);
        EXPECT_EQ(sprite->texture->GetPixel(3, 2), Color::Red());
    }
    const std::string file = engine::PictureCache::FileName(PictureFactory::CacheKey(kInputs, 6, 4));
    EXPECT_TRUE(engine::DataFolder::Exists(file));

    AssetRegistry next;
    EXPECT_EQ(Dot(next, paints)->texture->pixels(), painted);
    EXPECT_EQ(*paints, 1) << "painted again although the cache held it";
}

// Once the cache holds a picture, the texture may let its pixels go (a backend has its own copy) and
// read them back from the cache; where nothing can be kept the pixels stay in memory.
TEST_F(PictureFactoryTest, APictureTheCacheKeepsMayLetItsPixelsGoAndReadsThemBack) {
    for (const bool withFolder : {true, false}) {
        SCOPED_TRACE(withFolder ? "with a data folder" : "without one");
        // Nothing in the loop sets the root again, so the pass with a folder has to come first.
        if (!withFolder) engine::DataFolder::SetRoot({});
        *paints = 0;
        AssetRegistry registry;
        const engine::Texture& texture = *Dot(registry, paints)->texture;
        const std::vector<uint32_t> painted = texture.pixels();
        const uint32_t version = texture.version();
        EXPECT_EQ(texture.ReleasePixels(), withFolder);
        EXPECT_EQ(texture.holdsPixels(), !withFolder);
        EXPECT_EQ(texture.pixels(), painted);
        // Reading back restores the same content, so the version must stay put and not report a
        // change.
        EXPECT_EQ(texture.version(), version);
        EXPECT_EQ(*paints, 1) << "painted again rather than read back";
    }
}

TEST_F(PictureFactoryTest, ADamagedCacheEntryIsRepaintedAndRewritten) {
    std::vector<uint32_t> painted;
    {
        AssetRegistry registry;
        painted = Dot(registry, paints)->texture->pixels();
    }
    const std::string file = engine::PictureCache::FileName(PictureFactory::CacheKey(kInputs, 6, 4));
    std::string bytes;
    ASSERT_TRUE(engine::DataFolder::ReadText(file, bytes));
    // One flipped bit keeps the length as it was, so only a check of the content can notice the
    // damage.
    bytes[bytes.size() - 2] ^= 0x40;
    ASSERT_TRUE(engine::DataFolder::WriteText(file, bytes));
    {
        AssetRegistry registry;
        EXPECT_EQ(Dot(registry, paints)->texture->pixels(), painted);
        EXPECT_EQ(*paints, 2);
    }
    // This takes a third registry: the second held the repainted pixels in memory and says nothing
    // about the file.
    AssetRegistry registry;
    EXPECT_EQ(Dot(registry, paints)->texture->pixels(), painted);
    EXPECT_EQ(*paints, 2) << "the mended entry was not used";
}

TEST_F(PictureFactoryTest, CachedPicturesMatchFreshlyPaintedOnes) {
    // The catalogue's painters, once cold and once from the cache.
    auto paintAll = [](AssetRegistry& registry) {
        std::vector<std::vector<uint32_t>> pixels;
        for (engine::Sprite* s :
             {Pictures::Kite(registry, "kite", Pictures::StockKiteSchemes()[2]),
              Pictures::Reel(registry, "reel", Color::Blue()),
              Pictures::Sky(registry, "sky", Pictures::SkyKind::Dusk, 4),
              Pictures::Panel(registry, "panel", 600, 300, 30.f, Color::Blue(), Color::White())})
            pixels.push_back(s->texture->pixels());
        return pixels;
    };
    // The cold pass has to read its pixels before the warm one starts, as the reading is what
    // paints and fills the cache.
    AssetRegistry cold;
    const auto painted = paintAll(cold);
    AssetRegistry warm;
    EXPECT_EQ(paintAll(warm), painted);
}

}  // namespace
}  // namespace kitefight
