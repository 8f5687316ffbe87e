/*
 * Checks that a stored picture comes back only when key, version and size match and the file is
 * undamaged. The fixture reads and rewrites an entry's raw bytes through the data folder, past the
 * cache itself. The parameterised suite stores a good entry, lets one case spoil the bytes or the
 * request, writes the bytes back, and expects a refusal followed by a successful new store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/DataFolder.h"
#include "engine/paint/PictureCache.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshServices.h"

namespace engine {
namespace {

constexpr const char* kKey = "Kite(#3,rgba(1,0,0,1))@4x2";
// Eight values, as a 4 x 2 picture needs. They all differ, so swapped or shifted pixels would show
// up in the comparison.
const std::vector<uint32_t> kPixels = {1u, 2u, 3u, 0xff00ff00u, 5u, 6u, 7u, 0x80808080u};

class PictureCacheTest : public ::testing::Test {
protected:
    testing::FreshProcessServices fresh;

    // Uses EXPECT because the fatal ASSERT macros only work in functions returning void. A failed
    // read is reported, but the calling test goes on.
    std::string Bytes() const {
        std::string bytes;
        EXPECT_TRUE(DataFolder::ReadText(PictureCache::FileName(kKey), bytes));
        return bytes;
    }
    // A failed ASSERT leaves only this helper; the calling test still continues.
    void Write(const std::string& bytes) const {
        ASSERT_TRUE(DataFolder::WriteText(PictureCache::FileName(kKey), bytes));
    }
};

TEST_F(PictureCacheTest, AStoredPictureReadsBackForTheSameKeyVersionAndSize) {
    ASSERT_TRUE(PictureCache::Store(kKey, "1.0.0", 4, 2, kPixels));
    EXPECT_TRUE(DataFolder::Exists(PictureCache::FileName(kKey)));
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // name begins with this folder.
    EXPECT_EQ(PictureCache::FileName(kKey).rfind("cache/pictures/", 0), 0u);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(PictureCache::Load(kKey, "1.0.0", 4, 2, pixels));
    EXPECT_EQ(pixels, kPixels);
}

// One way to make an entry unusable. The function is a plain pointer, so cases must be lambdas
// without captures. Changes to the bytes end up in the file, while changes to version, width or
// height only alter what is asked for.
struct BadEntry {
    const char* name;
    // Changes the stored entry, or the request, so that it must not be used.
    void (*spoil)(std::string& bytes, std::string& version, int& width, int& height);
};

class PictureCacheBadEntries : public PictureCacheTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(PictureCacheBadEntries, AreNotUsed) {
    ASSERT_TRUE(PictureCache::Store(kKey, "1.0.0", 4, 2, kPixels));
    // The bytes must be read after the store and written back under the same key, so that the load
    // below opens exactly the spoiled file.
    std::string bytes = Bytes();
    std::string version = "1.0.0";
    int width = 4;
    int height = 2;
    GetParam().spoil(bytes, version, width, height);
    Write(bytes);
    // Starts with a leftover value, so the check for emptiness proves that a refused load clears
    // the output instead of leaving old pixels in it.
    std::vector<uint32_t> pixels = {42u};
    EXPECT_FALSE(PictureCache::Load(kKey, version, width, height, pixels));
    EXPECT_TRUE(pixels.empty());
    // Storing again mends it.
    ASSERT_TRUE(PictureCache::Store(kKey, version, width, height,
                                    std::vector<uint32_t>(size_t(width) * size_t(height), 9u)));
    // Loads with the possibly changed version and size, the ones just stored. The file name
    // depends on the key alone, so the new entry has to replace the spoiled one.
    EXPECT_TRUE(PictureCache::Load(kKey, version, width, height, pixels));
}

// The version and size cases leave the file intact and change only the request. A 2 x 4 request
// has the same eight pixels as the stored 4 x 2, so comparing pixel counts would not be enough to
// refuse it.
INSTANTIATE_TEST_SUITE_P(PictureCache, PictureCacheBadEntries,
                         ::testing::Values(
                             BadEntry{"another_version",
                                      [](std::string&, std::string& v, int&, int&) { v = "1.0.1"; }},
                             BadEntry{"another_size",
                                      [](std::string&, std::string&, int& w, int& h) { w = 2, h = 4; }},
                             BadEntry{"a_flipped_pixel_bit",
                                      [](std::string& b, std::string&, int&, int&) { b[b.size() - 3] ^= 1; }},
                             BadEntry{"cut_short", [](std::string& b, std::string&, int&,
                                                      int&) { b.resize(b.size() - 1); }},
                             BadEntry{"a_byte_too_many",
                                      [](std::string& b, std::string&, int&, int&) { b += '\0'; }},
                             BadEntry{"only_the_header_start",
                                      [](std::string& b, std::string&, int&, int&) { b.resize(10); }},
                             BadEntry{"empty", [](std::string& b, std::string&, int&, int&) { b.clear(); }},
                             BadEntry{"another_magic",
                                      [](std::string& b, std::string&, int&, int&) { b[0] = 'X'; }},
                             BadEntry{"another_key_in_the_file",
                                      [](std::string& b, std::string&, int&, int&) {
                                          // The entry contains the key as text, so this finds its
                                          // first letter. Changing it leaves a file under this
                                          // key's name that carries a different key, as would
                                          // happen if two keys ever shared a file name.
                                          const size_t at = b.find("Kite");
                                          b[at] = 'k';
                                      }},
                             BadEntry{"a_huge_text_length",
                                      [](std::string& b, std::string&, int&, int&) { b[11] = '\x7f'; }}),
                         testing::CaseName{});

TEST_F(PictureCacheTest, WithoutADataFolderNothingIsKept) {
    // An empty root means there is no data folder. Storing and loading must then report failure
    // through their results, so callers have to cope without a cache.
    DataFolder::SetRoot({});
    std::vector<uint32_t> pixels;
    EXPECT_FALSE(PictureCache::Store(kKey, "1.0.0", 4, 2, kPixels));
    EXPECT_FALSE(PictureCache::Load(kKey, "1.0.0", 4, 2, pixels));
    EXPECT_FALSE(PictureCache::Store(kKey, "1.0.0", 3, 2, kPixels)) << "pixels of another size";
}

// The name must come out the same for the same key, or a stored picture could not be found again.
TEST(PictureCacheNames, DifferentKeysGetDifferentFiles) {
    EXPECT_NE(PictureCache::FileName("Panel(1)"), PictureCache::FileName("Panel(2)"));
    EXPECT_EQ(PictureCache::FileName("Panel(1)"), PictureCache::FileName("Panel(1)"));
}

}  // namespace
}  // namespace engine
