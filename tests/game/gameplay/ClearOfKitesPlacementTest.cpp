/*
 * Checks which announcement place ClearOfKitesPlacement::ChooseSpot picks for given kite
 * positions, using fixed rectangles and a table of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/ClearOfKitesPlacement.h"

namespace kitefight {
namespace {

using engine::Rect;
using engine::Vector2;

// Three places for the announcement: left, middle, right of a 1920 x 1080 screen.
const std::vector<Rect> kPlaces = {
    {0.f, 300.f, 600.f, 300.f}, {660.f, 300.f, 600.f, 300.f}, {1320.f, 300.f, 600.f, 300.f}};

struct SpotCase {
    std::string name;
    std::vector<Vector2> kites;
    // An index into kPlaces: 0 is left, 1 middle, 2 right.
    int expected;
};

class ChooseSpotTest : public ::testing::TestWithParam<SpotCase> {};

TEST_P(ChooseSpotTest, TakesThePlaceFarthestFromTheNearestKite) {
    EXPECT_EQ(ClearOfKitesPlacement::ChooseSpot(kPlaces, GetParam().kites), GetParam().expected);
}

// A tie goes to the lower index. In KitesInTheMiddleTakeTheEarlierSide the kite at (960, 450) is
// 360 from the near edges of both side places (600 and 1320), and the kite at (900, 100) is
// farther from each, so the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Kites, ChooseSpotTest,
    ::testing::Values(SpotCase{"NoKiteOnScreenTakesTheFirst", {}, 0},
                      SpotCase{"BothKitesLeftTakesTheRight", {{100.f, 400.f}, {500.f, 350.f}}, 2},
                      SpotCase{
                          "OneKiteEachSideTakesTheMiddleWhenItIsClear", {{200.f, 450.f}, {1700.f, 450.f}}, 1},
                      SpotCase{"KitesInTheMiddleTakeTheEarlierSide", {{960.f, 450.f}, {900.f, 100.f}}, 0},
                      SpotCase{"EveryPlaceCoveredTakesTheOneCoveringLeast",
                               {{100.f, 400.f}, {960.f, 400.f}, {1400.f, 310.f}},
                               0}),
    [](const ::testing::TestParamInfo<SpotCase>& info) { return info.param.name; });

// Without places the answer is -1 whatever the kites, so it must be checked before it is used as
// an index.
TEST(ChooseSpot, NoPlaceGivesNone) { EXPECT_EQ(ClearOfKitesPlacement::ChooseSpot({}, {{1.f, 1.f}}), -1); }

}  // namespace
}  // namespace kitefight
