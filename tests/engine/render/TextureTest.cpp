/*
 * Checks how a texture stores, changes, makes and lets go of its pixels, and how a painter makes
 * them ahead on worker threads. The sources and recipes used here count their runs, so a test can
 * tell pixels that were kept from pixels that were made again. The painter tests follow one path:
 * queue textures from a registry, a list or a frame, wait until the painter is idle, then read the
 * pixels and compare the counts. Waiting comes before the counts are checked, because a read that
 * overtakes a worker may make the pixels on the calling thread instead. Where a certain
 * interleaving matters, latches hold a worker in place.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePainter.h"

namespace engine {
namespace {

TEST(TextureTest, PixelsArePackedRedFirstAndReadBack) {
    // Width and height differ so that a mix-up of the two shows: pixel (2, 1) is at 1 * 4 + 2 = 6,
    // while a stride of 3 would give 5.
    Texture texture(4, 3);
    const Color color = Color::FromRGBA8(0x11, 0x22, 0x33, 0x44);
    texture.SetPixel(2, 1, color);
    // Red 0x11 sits in the lowest byte and alpha 0x44 in the highest.
    EXPECT_EQ(texture.pixels()[1 * 4 + 2], 0x44332211u);
    EXPECT_EQ(texture.GetPixel(2, 1), color);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
}

TEST(TextureTest, PointsOutsideAreIgnoredAndReadAsClear) {
    Texture texture(2, 2);
    const uint32_t before = texture.version();
    // Each point is one step past a different edge. A check of the flat index alone would let (2,
    // 0) through, since 0 * 2 + 2 = 2 is the valid index of pixel (0, 1); the loop over the pixels
    // below would find such a stray write.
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
    // The write goes through plain storage that the texture cannot watch, so asking for mutable
    // access is what has to raise the version.
    a.MutablePixels()[0] = 0u;
    EXPECT_GT(a.version(), version);
    version = a.version();
    a.Resize(5, 1);
    EXPECT_GT(a.version(), version);
    EXPECT_EQ(a.pixels().size(), 5u);
    // A negative side counts as zero and leaves no pixels, instead of turning into a huge unsigned
    // size.
    a.Resize(-3, 2);
    EXPECT_EQ(a.width(), 0);
    EXPECT_TRUE(a.pixels().empty());
}

// A pixel source that counts its runs and remembers the thread it ran on.
struct CountedSource {
    // Shared, because the returned function carries its own copies of these pointers: a worker can
    // still count a run after the texture, or this struct, has gone.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::thread::id> thread = std::make_shared<std::thread::id>();
    PixelJob::Source Make(int width, int height, uint32_t value) const {
        return [runs = runs, thread = thread, width, height, value] {
            // The count is atomic but the thread id is a plain value, so a test may read the id
            // only once it knows that the run is over.
            ++*runs;
            *thread = std::this_thread::get_id();
            return std::vector<uint32_t>(size_t(width) * size_t(height), value);
        };
    }
};

// A recipe that counts its runs and says whether another run is cheap (as a cached picture's is).
struct CountedRecipe {
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    // Unlike a plain source, which returns bare pixels, a recipe returns them together with the
    // flag that decides whether they may be let go.
    PixelJob::Recipe Make(int width, int height, uint32_t value, bool cheapAgain) const {
        return [runs = runs, width, height, value, cheapAgain] {
            ++*runs;
            return PixelJob::Made{std::vector<uint32_t>(size_t(width) * size_t(height), value), cheapAgain};
        };
    }
};

// Pixels are let go only when three things hold: they are in memory, they are still what the
// recipe made, and the recipe called another run cheap. Each row breaks at most one of these, and
// the first row breaks none.
TEST(TextureTest, OnlyPixelsThatTheRecipeMakesAgainCheaplyAreLetGo) {
    struct Case {
        const char* name;
        bool cheapAgain;
        void (*before)(Texture&);  // what happens to the texture before it is asked to let go
        bool released;
    };
    const Case cases[] = {
        {"read, cheap again", true, [](Texture& t) { (void)t.pixels(); }, true},
        {"read, not cheap again", false, [](Texture& t) { (void)t.pixels(); }, false},
        {"never read", true, [](Texture&) {}, false},
        {"written after reading", true, [](Texture& t) { t.SetPixel(0, 0, Color::Red()); }, false},
        {"written through MutablePixels", true, [](Texture& t) { t.MutablePixels()[1] = 1u; }, false},
        {"let go before", true,
         [](Texture& t) {
             (void)t.pixels();
             t.ReleasePixels();
         },
         false},
    };
    for (const Case& c : cases) {
        CountedRecipe recipe;
        Texture texture(2, 1, recipe.Make(2, 1, 7u, c.cheapAgain));
        c.before(texture);
        // Pixels are read here only if they are held, since reading would itself run the recipe.
        // The "never read" and "let go before" rows therefore keep an empty list, which also marks
        // them as holding nothing in the checks below.
        const std::vector<uint32_t> before =
            texture.holdsPixels() ? texture.pixels() : std::vector<uint32_t>{};
        const uint32_t version = texture.version();
        const int runs = *recipe.runs;
        EXPECT_EQ(texture.ReleasePixels(), c.released) << c.name;
        EXPECT_EQ(texture.holdsPixels(), !c.released && !before.empty()) << c.name;
        if (!before.empty()) {
            // Read back as they were, made again only when they were let go, under the same version
            // (a backend does not upload them again).
            EXPECT_EQ(texture.pixels(), before) << c.name;
            // After a release, the read above costs one more run; after a refusal the count stays
            // as it was.
            EXPECT_EQ(*recipe.runs, runs + (c.released ? 1 : 0)) << c.name;
        }
        EXPECT_EQ(texture.version(), version) << c.name;
    }

    // Pixels set by hand have no recipe to bring them back, so letting them go would lose them.
    Texture plain(2, 1);
    plain.SetPixel(1, 0, Color::White());
    EXPECT_FALSE(plain.ReleasePixels());
    EXPECT_EQ(plain.GetPixel(1, 0), Color::White());
    CountedSource source;
    Texture sourced(2, 1, source.Make(2, 1, 3u));
    (void)sourced.pixels();
    EXPECT_FALSE(sourced.ReleasePixels()) << "a plain source runs once";
    EXPECT_EQ(sourced.pixels(), std::vector<uint32_t>(2, 3u));
}

// Reading and writing alike have to make the pixels first. A write that skipped this would land on
// an empty texture, or be overwritten when the source ran later.
TEST(TextureTest, PixelsFromASourceAreMadeOnceOnFirstUse) {
    struct Case {
        const char* name;
        void (*use)(Texture&);
    };
    const Case cases[] = {
        {"read", [](Texture& t) { (void)t.pixels(); }},
        {"get pixel", [](Texture& t) { (void)t.GetPixel(0, 0); }},
        {"set pixel", [](Texture& t) { t.SetPixel(0, 0, Color::Red()); }},
        {"mutable pixels", [](Texture& t) { t.MutablePixels()[0] = 0u; }},
    };
    for (const Case& c : cases) {
        CountedSource source;
        Texture texture(3, 2, source.Make(3, 2, 0x11223344u));
        // The size is known from the constructor, so asking for it must not run the source.
        EXPECT_EQ(texture.width(), 3) << c.name;
        EXPECT_EQ(texture.height(), 2) << c.name;
        EXPECT_TRUE(texture.pending()) << c.name;
        EXPECT_EQ(*source.runs, 0) << c.name << ": made before use";
        c.use(texture);
        EXPECT_FALSE(texture.pending()) << c.name;
        EXPECT_EQ(texture.pixels().size(), 6u) << c.name;
        // Pixel 1 is checked because two of the uses overwrite pixel 0. Its value shows that a
        // write changed the source's picture rather than a blank one.
        EXPECT_EQ(texture.pixels()[1], 0x11223344u) << c.name;
        EXPECT_EQ(*source.runs, 1) << c.name;
    }
}

TEST(TextureTest, ResizingDropsAPendingSourceAndANewSourceReplacesThePixels) {
    CountedSource source;
    Texture texture(2, 2, source.Make(2, 2, 7u));
    // The source was for a 2 x 2 picture and no longer fits, so it is dropped without running and
    // the new 4 x 1 picture is blank.
    texture.Resize(4, 1);
    EXPECT_FALSE(texture.pending());
    EXPECT_EQ(texture.pixels(), std::vector<uint32_t>(4, 0u));
    EXPECT_EQ(*source.runs, 0);

    const uint32_t version = texture.version();
    texture.SetPixelSource(source.Make(4, 1, 9u));
    // The version rises as soon as the source is set, before its pixels exist, so whoever compares
    // versions learns of the change.
    EXPECT_GT(texture.version(), version);
    EXPECT_EQ(texture.pixels(), std::vector<uint32_t>(4, 9u));
    EXPECT_EQ(*source.runs, 1);
}

TEST(TextureTest, ACopyOfAPendingTextureHasPixelsOfItsOwn) {
    CountedSource source;
    Texture original(2, 1, source.Make(2, 1, 5u));
    // Copying makes the pixels at once, in one run that serves both textures. After that neither
    // is pending, and a write to the copy does not reach the original.
    Texture copy = original;
    EXPECT_FALSE(copy.pending());
    EXPECT_FALSE(original.pending());
    copy.SetPixel(0, 0, Color::Red());
    EXPECT_EQ(original.pixels(), std::vector<uint32_t>(2, 5u));
    EXPECT_EQ(*source.runs, 1);
}

// Six textures with sources and one without go through two workers. Each source fills its picture
// with its own index, so pixels handed to the wrong texture would show.
TEST(TexturePainterTest, WorkersMakeQueuedPixelsAheadAndTheTextureTakesThem) {
    AssetRegistry registry;
    std::vector<CountedSource> sources(6);
    for (size_t i = 0; i < sources.size(); ++i)
        registry.Create<Texture>("t" + std::to_string(i), 8, 8, sources[i].Make(8, 8, uint32_t(i)));
    registry.Create<Texture>("plain", 2, 2);
    TexturePainter painter(2);
    painter.PrepareAll(registry);
    painter.WaitIdle();
    for (size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(*sources[i].runs, 1) << i;
        // A different thread id proves that a worker made the pixels, not the read below.
        EXPECT_NE(*sources[i].thread, std::this_thread::get_id()) << i;
        const Texture& t = registry.Get<Texture>("t" + std::to_string(i));
        EXPECT_EQ(t.pixels(), std::vector<uint32_t>(64, uint32_t(i))) << i;
        EXPECT_EQ(*sources[i].runs, 1) << i << ": made again";
    }
}

// Making a picture ahead always costs one run; what differs is whether the result stays in memory.
// A cheap recipe's pixels are dropped after that run, while those of a dear recipe or a plain
// source wait in the job for the first read.
TEST(TexturePainterTest, PicturesMadeAheadAreHeldOnlyWhenTheyAreNotCheapToMakeAgain) {
    AssetRegistry registry;
    CountedRecipe cached;
    CountedRecipe uncached;
    CountedSource plain;
    const Texture& cheap = registry.Create<Texture>("cheap", 4, 4, cached.Make(4, 4, 1u, true));
    const Texture& dear = registry.Create<Texture>("dear", 4, 4, uncached.Make(4, 4, 2u, false));
    const Texture& old = registry.Create<Texture>("old", 4, 4, plain.Make(4, 4, 3u));
    TexturePainter painter(2);
    painter.PrepareAll(registry);
    painter.WaitIdle();
    EXPECT_EQ(*cached.runs, 1);
    EXPECT_TRUE(cheap.pending()) << "made ahead and let go: still to be read";
    EXPECT_FALSE(cheap.pendingJob()->done());
    EXPECT_TRUE(dear.pendingJob()->done());
    EXPECT_TRUE(old.pendingJob()->done());

    // Another scene load behind the loading screen does not make them ahead again.
    painter.PrepareAll(registry);
    painter.WaitIdle();
    // The cheap texture is still pending and its job is not done, so the painter has to remember
    // that it was already made ahead; otherwise each load would run it again.
    EXPECT_EQ(*cached.runs, 1);
    EXPECT_EQ(*uncached.runs, 1);

    EXPECT_EQ(cheap.pixels(), std::vector<uint32_t>(16, 1u));
    EXPECT_EQ(*cached.runs, 2) << "made again, cheaply, when first read";
    EXPECT_EQ(dear.pixels(), std::vector<uint32_t>(16, 2u));
    EXPECT_EQ(old.pixels(), std::vector<uint32_t>(16, 3u));
    EXPECT_EQ(*uncached.runs, 1);
    EXPECT_EQ(*plain.runs, 1);
}

// The same recipe flag leads to two outcomes, depending on how the texture was queued. Prepare
// with a list works ahead and lets cheap pixels go; Prepare with a frame keeps them, because they
// are about to be drawn.
TEST(TexturePainterTest, PicturesAFrameDrawsAreHeldForTheDrawerEvenWhenCheapToMakeAgain) {
    CountedRecipe recipe;
    Texture madeAheadBefore(4, 4, recipe.Make(4, 4, 5u, true));
    Texture fresh(4, 4, recipe.Make(4, 4, 6u, true));
    TexturePainter painter(2);
    const Texture* ahead[] = {&madeAheadBefore};
    painter.Prepare(ahead);
    painter.WaitIdle();
    ASSERT_EQ(*recipe.runs, 1);
    DrawList frame;
    frame.AddRect({0, 0, 10, 10}, Color::White(), &madeAheadBefore);
    frame.AddRect({0, 0, 10, 10}, Color::White(), &fresh);
    painter.Prepare(frame);
    painter.WaitIdle();
    // One run ahead for the first texture, then one for each of the two textures in the frame,
    // makes three.
    EXPECT_EQ(*recipe.runs, 3);
    EXPECT_TRUE(madeAheadBefore.pendingJob()->done());
    EXPECT_TRUE(fresh.pendingJob()->done());
    EXPECT_EQ(madeAheadBefore.pixels(), std::vector<uint32_t>(16, 5u));
    EXPECT_EQ(fresh.pixels(), std::vector<uint32_t>(16, 6u));
    EXPECT_EQ(*recipe.runs, 3) << "the drawer waited for nothing";
}

// Covers the race between a reader and a worker that is about to drop the pixels it made.
// Whichever wins, the reader must get the full picture.
TEST(TexturePainterTest, APictureReadWhileAWorkerMakesItAheadIsNeverLost) {
    for (int round = 0; round < 20; ++round) {
        std::latch started(1);
        std::latch release(1);
        auto runs = std::make_shared<std::atomic<int>>(0);
        Texture texture(2, 2, PixelJob::Recipe([&started, &release, runs] {
                            // Only the first run, the worker's, signals and blocks. A second run
                            // comes from the reader; it must not wait here, and counting the latch
                            // down twice would go below zero.
                            if (++*runs == 1) {
                                started.count_down();
                                release.wait();
                            }
                            return PixelJob::Made{std::vector<uint32_t>(4, 9u), true};
                        }));
        TexturePainter painter(1);
        const Texture* ahead[] = {&texture};
        painter.Prepare(ahead);
        // From here on the worker is known to be inside the recipe, so the read below really
        // overlaps with it.
        started.wait();
        std::thread letGo([&release, round] {
            // The short sleep in odd rounds gives the reader time to start waiting before the
            // worker may finish; in even rounds the two race freely.
            if (round % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            release.count_down();
        });
        // Waits for the worker, or makes them again if the worker let them go first.
        EXPECT_EQ(texture.pixels(), std::vector<uint32_t>(4, 9u)) << round;
        // One run if the reader got the worker's pixels, two if the worker had already let them
        // go.
        EXPECT_LE(*runs, 2) << round;
        // The thread uses a latch of this round by reference, so it has to end before the latch is
        // destroyed.
        letGo.join();
        painter.WaitIdle();
    }
}

// The budget limits how much picture data is being made at once, whatever the number of workers. A
// picture larger than the whole budget could never fit, so it has to run alone instead of waiting
// forever.
TEST(TexturePainterTest, BigPicturesWaitForRoomAndOneLargerThanTheBudgetIsStillMade) {
    struct Gauge {
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        std::atomic<int> runs{0};
    };
    auto gauge = std::make_shared<Gauge>();
    const auto recipe = [gauge](int side) {
        return PixelJob::Recipe([gauge, side] {
            const int now = ++gauge->running;
            // Raises the recorded peak to now unless it is already as high. A failed exchange
            // reloads seen with the current peak, so the loop ends either when this thread has
            // stored its value or when another has stored one at least as large.
            for (int seen = gauge->most; now > seen && !gauge->most.compare_exchange_weak(seen, now);) {
            }
            // Keeps each run going long enough for a second one to overlap with it, if the budget
            // let it start.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --gauge->running;
            ++gauge->runs;
            return PixelJob::Made{std::vector<uint32_t>(size_t(side) * size_t(side), 1u), false};
        });
    };
    AssetRegistry registry;
    for (int i = 0; i < 4; ++i) registry.Create<Texture>("fits" + std::to_string(i), 16, 16, recipe(16));
    // 32 x 32 is 1024 pixels, four times the 256 the budget has room for.
    registry.Create<Texture>("too big", 32, 32, recipe(32));
    // Room for one 16 x 16 picture at a time, three workers.
    TexturePainter painter(3, 16 * 16 * TexturePainter::kBytesPerPixelInFlight);
    painter.PrepareAll(registry);
    painter.WaitIdle();
    EXPECT_EQ(gauge->runs, 5);
    EXPECT_EQ(gauge->most, 1);
    EXPECT_EQ(registry.Get<Texture>("too big").pixels().size(), 32u * 32u);
}

// The single worker is stuck in the slow picture, so the needed one can only come from the reader.
// The slow texture must stand first in the queue for this to hold.
TEST(TexturePainterTest, APictureNeededBeforeAWorkerGotToItIsMadeOnTheMainThread) {
    std::latch release(1);
    auto blocked = std::make_shared<std::atomic<bool>>(false);
    Texture slow(1, 1, [&release, blocked] {
        *blocked = true;
        release.wait();
        return std::vector<uint32_t>{1u};
    });
    CountedSource source;
    Texture needed(1, 1, source.Make(1, 1, 2u));
    TexturePainter painter(1);
    const Texture* queue[] = {&slow, &needed};
    painter.Prepare(queue);
    while (!*blocked) std::this_thread::yield();
    // If this read waited for the worker, the test would hang, because the worker is released only
    // further down.
    EXPECT_EQ(needed.pixels(), std::vector<uint32_t>{2u});
    EXPECT_EQ(*source.thread, std::this_thread::get_id());
    release.count_down();
    EXPECT_EQ(slow.pixels(), std::vector<uint32_t>{1u});  // waits for the worker
    painter.WaitIdle();
    // The worker still finds the needed texture in its queue afterwards and has to pass it over.
    EXPECT_EQ(*source.runs, 1);
}

// The frame holds a texture twice, one without a source and a rectangle with no texture, so the
// painter must handle repeats, finished textures and null. The one that is not in the frame stays
// unmade.
TEST(TexturePainterTest, AFramesUnpaintedTexturesArePaintedAheadAndNoOthers) {
    std::vector<CountedSource> sources(3);
    Texture drawn(4, 4, sources[0].Make(4, 4, 1u));
    Texture drawnTwice(4, 4, sources[1].Make(4, 4, 2u));
    Texture notDrawn(4, 4, sources[2].Make(4, 4, 3u));
    Texture plain(4, 4);
    DrawList frame;
    frame.AddRect({0, 0, 10, 10}, Color::White(), &drawnTwice);
    frame.AddRect({0, 0, 10, 10}, Color::White(), &drawn);
    frame.AddRect({0, 0, 10, 10}, Color::White(), &plain);
    frame.AddRect({0, 0, 10, 10}, Color::White());
    frame.AddRect({20, 0, 10, 10}, Color::White(), &drawnTwice);
    TexturePainter painter(2);
    painter.Prepare(frame);
    painter.WaitIdle();
    EXPECT_EQ(*sources[0].runs, 1);
    EXPECT_EQ(*sources[1].runs, 1);
    EXPECT_EQ(*sources[2].runs, 0);
    EXPECT_TRUE(notDrawn.pending());
    EXPECT_EQ(drawnTwice.pixels(), std::vector<uint32_t>(16, 2u));
}

TEST(TexturePainterTest, ATextureMayGoWhileItsPixelsAreQueued) {
    CountedSource source;
    TexturePainter painter(1);
    {
        // The texture dies at the end of this block, perhaps before the worker reaches it, perhaps
        // while it is being painted. The queued work must therefore not depend on the texture
        // itself.
        Texture gone(16, 16, source.Make(16, 16, 3u));
        const Texture* queue[] = {&gone};
        painter.Prepare(queue);
    }
    painter.WaitIdle();
    // No run if the job was dropped in time, one if the worker had already taken it.
    EXPECT_LE(*source.runs, 1);
}

}  // namespace
}  // namespace engine
