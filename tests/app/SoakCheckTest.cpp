/*
 * Checks the two verdicts of a soak run: whether a screen comes back with the counts it had the
 * first time, and whether resident memory creeps up from level to level. Counts and sizes are
 * passed in as plain numbers, so no game has to run. A SoakCheck remembers what it was told
 * earlier, which is why each test makes its own and calls it in the order of a run: a first visit
 * or level sets the reference and later ones are compared with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SoakCheck.h"
#include "support/CaseName.h"

namespace kitefight {
namespace {

// The order is scene objects, tweens, routines, channel listeners, pooled emitters, as the
// messages of the cases below show.
constexpr SoakCounts kBase{500, 12, 3, 40, 8};

TEST(SoakCheckTest, EachScreenIsHeldToItsOwnFirstCounts) {
    SoakCheck check;
    EXPECT_TRUE(check.AtSettledScreen("Menu", kBase).empty());
    // Another screen has counts of its own: its first visit sets them, whatever they are.
    EXPECT_TRUE(check.AtSettledScreen("Gameplay level=3", SoakCounts{900, 30, 5, 60, 6}).empty());
    // The second visits come after both screens are known. With one reference for both, the 900
    // objects of the level would clash with the 500 of the menu.
    EXPECT_TRUE(check.AtSettledScreen("Menu", kBase).empty());
    EXPECT_TRUE(check.AtSettledScreen("Gameplay level=3", SoakCounts{900, 30, 5, 60, 6}).empty());
    // Visits are counted, not different screens: two names seen twice make 4.
    EXPECT_EQ(check.screensChecked(), 4u);
}

struct CountCase {
    const char* name;
    SoakCounts counts;
    const char* says;
};

class SoakCheckCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(SoakCheckCountTest, ACountThatDiffersFromItsFirstVisitFails) {
    const CountCase& c = GetParam();
    SoakCheck check;
    ASSERT_TRUE(check.AtSettledScreen("Menu", kBase).empty());
    const std::vector<std::string> failures = check.AtSettledScreen("Menu", c.counts);
    // One count is off in each case, so a second entry would mean that an unchanged count was
    // reported too.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(), c.says);
}

// Fewer is a failure as well: something the screen builds went missing or was let go twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoakCheckCountTest,
    ::testing::Values(
        CountCase{"OneObjectMore", {501, 12, 3, 40, 8}, "Menu: scene objects 501, 500 the first time"},
        CountCase{"ATweenLeftRunning", {500, 13, 3, 40, 8}, "Menu: tweens 13, 12 the first time"},
        CountCase{"ARoutineLeftRunning", {500, 12, 4, 40, 8}, "Menu: routines 4, 3 the first time"},
        CountCase{
            "AListenerLeftBehind", {500, 12, 3, 41, 8}, "Menu: channel listeners 41, 40 the first time"},
        CountCase{"AnEmitterNotReturned", {500, 12, 3, 40, 7}, "Menu: pooled emitters 7, 8 the first time"},
        CountCase{"ATweenLost", {500, 11, 3, 40, 8}, "Menu: tweens 11, 12 the first time"}),
    engine::testing::CaseName{});

TEST(SoakCheckTest, EveryCountThatDiffersIsReported) {
    SoakCheck check;
    ASSERT_TRUE(check.AtSettledScreen("Menu", kBase).empty());
    // All five counts are one higher, and each gets its own entry instead of the first one ending
    // the comparison.
    EXPECT_EQ(check.AtSettledScreen("Menu", SoakCounts{501, 13, 4, 41, 9}).size(), 5u);
}

struct MemoryCase {
    const char* name;
    int levels;
    int64_t growthAfterStart;  // bytes added at every level after the first measured one
    bool fails;
};

class SoakCheckMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(SoakCheckMemoryTest, ResidentMemoryMayGrowAtMostOneMegabyteFromLevel100) {
    const MemoryCase& c = GetParam();
    SoakCheck check;
    // Kept in 64 bits, like the sizes that are added to it.
    constexpr int64_t kStart = 80 << 20;
    for (int level = 1; level <= c.levels; ++level) {
        // The first hundred levels may grow freely: caches and pools fill to their working size.
        const int64_t warmUp = std::min(level, SoakCheck::kFromLevel) * (int64_t{1} << 20);
        // Mirrors the rule under test: a run that gets as far as kFromLevel is measured from
        // there, a shorter one from level 1.
        const int from = c.levels >= SoakCheck::kFromLevel ? SoakCheck::kFromLevel : 1;
        const int64_t creep = level > from ? (level - from) * c.growthAfterStart : 0;
        // Warm-up is added to long runs only. A short run is compared from its first level, so
        // there the warm-up would count as growth and fail the flat case.
        check.AfterLevel(level, kStart + (c.levels >= SoakCheck::kFromLevel ? warmUp : 0) + creep);
    }
    EXPECT_EQ(check.MemoryFailure().has_value(), c.fails) << check.MemorySummary();
}

// From level 100 to 1000 there are 900 steps: at 1024 bytes they add 921,600, which is under a
// megabyte, and at 2048 they add 1,843,200, which is over. The short run has 49 steps, and at
// 40,000 bytes these add 1,960,000.
INSTANTIATE_TEST_SUITE_P(Cases, SoakCheckMemoryTest,
                         ::testing::Values(MemoryCase{"FlatAfterWarmUp", 1000, 0, false},
                                           MemoryCase{"SlowCreepUnderOneMegabytePasses", 1000, 1024, false},
                                           MemoryCase{"CreepPastOneMegabyteFails", 1000, 2048, true},
                                           MemoryCase{"ShortRunComparesFirstAndLast", 50, 0, false},
                                           MemoryCase{"ShortRunCreepFails", 50, 40000, true}),
                         engine::testing::CaseName{});

TEST(SoakCheckTest, OneMegabyteExactlyIsTheMostAllowed) {
    SoakCheck atLimit;
    atLimit.AfterLevel(1, 1000);
    atLimit.AfterLevel(2, 1000 + SoakCheck::kMaxGrowthBytes);
    EXPECT_FALSE(atLimit.MemoryFailure().has_value());
    SoakCheck over;
    over.AfterLevel(1, 1000);
    // A single byte over the limit fails, even though the message rounds both the growth and the
    // limit to 1.0 MB.
    over.AfterLevel(2, 1000 + SoakCheck::kMaxGrowthBytes + 1);
    ASSERT_TRUE(over.MemoryFailure().has_value());
    EXPECT_EQ(*over.MemoryFailure(),
              "resident memory grew by 1.0 MB from level 1 to level 2 (at most 1.0 MB)");
}

TEST(SoakCheckTest, NoLevelPlayedMeansNoMemoryVerdict) {
    const SoakCheck check;
    EXPECT_FALSE(check.MemoryFailure().has_value());
    EXPECT_EQ(check.MemorySummary(), "resident memory: not measured");
}

// The memory tests above use made-up sizes, so this is the one that asks the system for a real
// figure.
TEST(SoakCheckTest, ResidentMemoryIsReadOnThisSystem) { EXPECT_GT(ResidentBytes(), 0); }

}  // namespace
}  // namespace kitefight
