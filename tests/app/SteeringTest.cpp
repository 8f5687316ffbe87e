#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Steering.h"
#include "support/CaseName.h"

namespace kitefight {
namespace {

using engine::Vector2;

// A string from the ground (bottom of the screen) up and to the right.
constexpr ScreenString kSlanted{{800.f, 1000.f}, {1000.f, 200.f}};

TEST(SteeringTest, ReadsAStringsXAtTheKitesHeightAndClampsBeyondItsEnds) {
    EXPECT_FLOAT_EQ(Steering::XAtHeight(kSlanted, 600.f), 900.f);
    EXPECT_FLOAT_EQ(Steering::XAtHeight(kSlanted, 50.f), 1000.f);   // above its top end
    EXPECT_FLOAT_EQ(Steering::XAtHeight(kSlanted, 1070.f), 800.f);  // below the ground end
    // A string seen edge-on as a flat line is taken at its middle.
    EXPECT_FLOAT_EQ(Steering::XAtHeight({{100.f, 500.f}, {300.f, 500.f}}, 200.f), 200.f);
}

TEST(SteeringTest, NearestIsMeasuredAcrossTheScreenAtTheKitesHeight) {
    // The far string's top end is closer to the kite in a straight line, but across the screen at the
    // kite's height the slanted one is nearer.
    const std::vector<ScreenString> strings{{{1300.f, 1000.f}, {1090.f, 560.f}}, kSlanted};
    const auto nearest = Steering::Nearest({980.f, 900.f}, strings);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(*nearest, 1u);
    EXPECT_FALSE(Steering::Nearest({0.f, 0.f}, {}).has_value());
}

struct StickCase {
    const char* name;
    Vector2 kite;
    int headingBefore;
    float wantX;  // sign and size of the push
    float wantY;
    int headingAfter;
};

class SteeringStickTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(SteeringStickTest, PushesTowardTheMeetingPointAndSweepsThroughIt) {
    const StickCase& c = GetParam();
    int heading = c.headingBefore;
    const Vector2 stick = Steering::Stick(c.kite, {900.f, 600.f}, heading);
    EXPECT_NEAR(stick.x, c.wantX, 1e-4f);
    EXPECT_NEAR(stick.y, c.wantY, 1e-4f);
    EXPECT_EQ(heading, c.headingAfter);
}

// The meeting point is at (900, 600) on screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteeringStickTest,
    ::testing::Values(
        StickCase{"FarLeftOfItFullRight", {300.f, 600.f}, 0, 1.f, 0.f, 1},
        StickCase{"FarRightOfItFullLeft", {1500.f, 600.f}, 1, -1.f, 0.f, -1},
        StickCase{"NearerPushesLessButNeverCrawls", {750.f, 600.f}, 0, 0.5f, 0.f, 1},
        StickCase{"CloseKeepsTheHeadingPastTheString", {930.f, 600.f}, 1, Steering::kMinPush, 0.f, 1},
        StickCase{"CloseWithNoHeadingYetGoesToward", {930.f, 600.f}, 0, -Steering::kMinPush, 0.f, -1},
        StickCase{"AboveItLeansDown", {300.f, 500.f}, 0, 1.f, -100.f / 300.f, 1},
        StickCase{"FarBelowLeansUpAtMostTheLimit", {300.f, 1000.f}, 0, 1.f, Steering::kMaxLean, 1}),
    engine::testing::CaseName{});

// A string standing straight up from the ground 40 units in front of the hand, 30 units tall.
constexpr engine::Vector3 kHand{0.f, 0.f, 0.f};
constexpr engine::Vector3 kGround{0.f, 0.f, 40.f};
constexpr engine::Vector3 kTop{0.f, 30.f, 40.f};

TEST(SteeringTest, ReachSpansTheNearestAndFarthestPointsOfTheEnemyString) {
    const Steering::Reach reach = Steering::ReachOf(kHand, kGround, kTop);
    EXPECT_FLOAT_EQ(reach.nearest, 40.f);
    EXPECT_FLOAT_EQ(reach.farthest, 50.f);
    // A hand level with the middle of the string is nearest to that middle.
    EXPECT_FLOAT_EQ(Steering::ReachOf({0.f, 15.f, 0.f}, kGround, kTop).nearest, 40.f);
}

struct LengthCase {
    const char* name;
    float length;
    int want;
};

class SteeringLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SteeringLengthTest, LetsOutOrReelsInUntilTheStringCanMeetTheEnemys) {
    EXPECT_EQ(Steering::LengthChange(GetParam().length, {40.f, 50.f}), GetParam().want);
}

// The band is 40 to 50; a fifth of it at either side is too close to its edge.
INSTANTIATE_TEST_SUITE_P(Cases, SteeringLengthTest,
                         ::testing::Values(LengthCase{"TooShortLetsOut", 30.f, 1},
                                           LengthCase{"AtTheNearEdgeStillLetsOut", 41.f, 1},
                                           LengthCase{"InTheBandKeepsIt", 45.f, 0},
                                           LengthCase{"AtTheFarEdgeReelsIn", 49.f, -1},
                                           LengthCase{"TooLongReelsIn", 70.f, -1}),
                         engine::testing::CaseName{});

TEST(SteeringTest, MeetingPointIsWhereTheStringsLengthReachesTheEnemyString) {
    // 3-4-5: a 50-unit string meets the top, (0, 30, 40).
    const engine::Vector3 top = Steering::MeetingPoint(kHand, kGround, kTop, 50.f);
    EXPECT_NEAR(top.y, 30.f, 1e-3f);
    const engine::Vector3 middle = Steering::MeetingPoint(kHand, kGround, kTop, std::sqrt(1600.f + 225.f));
    EXPECT_NEAR(middle.y, 15.f, 1e-3f);
    // Out of reach either way: the nearest the string comes to that length.
    EXPECT_NEAR(Steering::MeetingPoint(kHand, kGround, kTop, 20.f).y, 0.f, 1e-3f);
    EXPECT_NEAR(Steering::MeetingPoint(kHand, kGround, kTop, 90.f).y, 30.f, 1e-3f);
    // A string that rises past the hand's height is met twice; the point farther along is taken.
    const engine::Vector3 twice =
        Steering::MeetingPoint({0.f, 15.f, 0.f}, kGround, kTop, std::sqrt(1600.f + 100.f));
    EXPECT_NEAR(twice.y, 25.f, 1e-3f);
}

}  // namespace
}  // namespace kitefight
