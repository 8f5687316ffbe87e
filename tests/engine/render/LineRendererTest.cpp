#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::rendertest {
namespace {

std::vector<Vector3> PositionsOf(const LineRenderer& line) {
    std::vector<Vector3> positions;
    for (int i = 0; i < line.positionCount(); ++i) positions.push_back(line.GetPosition(i));
    return positions;
}

using LineRendererTest = RenderSceneTest;

// A short line keeps its points in the renderer and a long one elsewhere: a count that crosses between
// the two keeps the points it had and starts the new ones at the origin, either way.
TEST_F(LineRendererTest, ACountThatGrowsOrShrinksKeepsTheFirstPointsAndStartsNewOnesAtTheOrigin) {
    LineRenderer& line = AddLine({1.f, 2.f, 3.f}, {4.f, 5.f, 6.f}, 0.1f, nullptr);
    line.SetPositionCount(4);
    line.SetPosition(3, {7.f, 8.f, 9.f});
    EXPECT_EQ(PositionsOf(line),
              (std::vector<Vector3>{{1.f, 2.f, 3.f}, {4.f, 5.f, 6.f}, {}, {7.f, 8.f, 9.f}}));

    line.SetPositionCount(1);
    EXPECT_EQ(PositionsOf(line), (std::vector<Vector3>{{1.f, 2.f, 3.f}}));
    line.SetPositionCount(3);
    EXPECT_EQ(PositionsOf(line), (std::vector<Vector3>{{1.f, 2.f, 3.f}, {}, {}}));
    line.SetPosition(2, {7.f, 8.f, 9.f});
    line.SetPositionCount(2);
    line.SetPositionCount(3);
    EXPECT_EQ(PositionsOf(line), (std::vector<Vector3>{{1.f, 2.f, 3.f}, {}, {}}));
    line.SetPositionCount(0);
    line.SetPositionCount(2);
    EXPECT_EQ(PositionsOf(line), (std::vector<Vector3>{{}, {}}));
}

}  // namespace
}  // namespace engine::rendertest
