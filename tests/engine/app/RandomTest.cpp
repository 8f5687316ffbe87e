/*
 * Checks the shared random generator: seeding makes its draws repeatable, integer ranges leave out
 * their second bound, and float ranges stay within their two ends in either order. Each test seeds
 * the generator first, so its statistical checks give the same result on each run and do not
 * depend on which tests ran before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/app/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    // The three kinds of draw are interleaved, so the comparison also covers how far each of them
    // moves the one generator on.
    auto draw = [](uint32_t seed) {
        Random::Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(122.f, 145.f));
            values.push_back(Random::value());
        }
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomTest, SequenceIsTheStandardMersenneTwisters) {
    // 3499211612 is the first output of the 32-bit Mersenne Twister with its default seed 5489 on
    // every conforming implementation, so seeded runs repeat across platforms.
    Random::Seed(5489);
    // Dividing by the largest 32-bit value, not by 2^32, lets value() reach exactly 1; here it
    // gives about 0.8147.
    EXPECT_FLOAT_EQ(Random::value(), static_cast<float>(3499211612.0 / 4294967295.0));
}

struct IntRangeCase {
    int min;
    int max;
    int low;   // smallest value allowed
    int high;  // largest value allowed
};

TEST(RandomTest, IntegerRangeStaysInItsBoundsAndReachesThem) {
    const IntRangeCase cases[] = {
        {0, 1, 0, 0},
        {5, 5, 5, 5},
        {0, 3, 0, 2},
        {-3, 2, -3, 1},
        {10, 7, 8, 10},  // reversed bounds: (max, min]
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    Random::Seed(11);
    for (const IntRangeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        // Both start at the far extreme, so the first draw replaces them.
        int seenLow = INT_MAX;
        int seenHigh = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            seenLow = std::min(seenLow, v);
            seenHigh = std::max(seenHigh, v);
        }
        // Only a narrow range can be expected to show both ends in 2000 draws. The subtraction is
        // done in 64 bits because the width of the full int range does not fit in an int.
        if (static_cast<int64_t>(c.high) - c.low < 100) {
            EXPECT_EQ(seenLow, c.low);
            EXPECT_EQ(seenHigh, c.high);
        }
    }
}

TEST(RandomTest, IntegerRangeIsEven) {
    Random::Seed(3);
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) ++counts[Random::Range(0, 3)];
    // The standard deviation of each count is about 82, so 400 allows nearly five of them.
    for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

struct FloatRangeCase {
    float min;
    float max;
};

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::Seed(5);
    for (const FloatRangeCase& c : {FloatRangeCase{122.f, 145.f}, FloatRangeCase{1.f, 1.f},
                                    FloatRangeCase{5.f, 2.f}, FloatRangeCase{-1.f, 1.f}}) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        float sum = 0.f;
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            sum += v;
        }
        // The mean may be off by a twentieth of the width: 1.15 around 133.5 for 122 to 145. The
        // small constant keeps the tolerance above zero when both ends are equal.
        EXPECT_NEAR(sum / 2000.f, (low + high) / 2.f, (high - low) * 0.05f + 1e-6f);
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

}  // namespace
}  // namespace engine
