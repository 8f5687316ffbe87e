/*
 * Checks how a DrawList turns rectangles, lines and text into commands over one shared vertex
 * array, and how the static overlay registry keeps its entries. Triangle commands name a range of
 * vertices and a texture, while text commands carry their own settings and add no vertices.
 * Commands stand in the order of the calls, which is also the drawing order, so merging is allowed
 * just between neighbours.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(DrawListTest, RectIsTwoTrianglesFromTopLeftClockwise) {
    DrawList list;
    // The rectangle is x, y, width, height, so its right edge is 10 + 30 = 40 and its bottom 20 +
    // 40 = 60.
    list.AddRect(Rect{10.f, 20.f, 30.f, 40.f}, Color::Red(), nullptr, Rect{0.f, 0.f, 0.5f, 1.f});
    ASSERT_EQ(list.commands().size(), 1u);
    ASSERT_EQ(list.vertices().size(), 6u);
    const Vector2 tl{10.f, 20.f}, tr{40.f, 20.f}, br{40.f, 60.f}, bl{10.f, 60.f};
    const Vector2 expected[6] = {tl, tr, br, tl, br, bl};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.vertices()[i].position, expected[i]) << i;
        EXPECT_EQ(list.vertices()[i].color, Color::Red());
    }
    // Vertex 2 is the bottom right corner and vertex 5 the bottom left, so the half-width uv
    // rectangle gives u = 0.5 and u = 0.
    EXPECT_EQ(list.vertices()[2].uv, (Vector2{0.5f, 1.f}));
    EXPECT_EQ(list.vertices()[5].uv, (Vector2{0.f, 1.f}));
}

TEST(DrawListTest, ConsecutiveTrianglesShareACommandUntilTheTextureOrKindChanges) {
    Texture a(1, 1), b(1, 1);
    DrawList list;
    const Rect r{0.f, 0.f, 1.f, 1.f};
    list.AddRect(r, Color::White(), &a);
    list.AddRect(r, Color::White(), &a);
    list.AddRect(r, Color::White(), &b);
    list.AddText("hi", r, 20.f, Color::White());
    list.AddRect(r, Color::White(), &b);
    const auto& commands = list.commands();
    // The two rectangles with texture a merge into 12 vertices, and b starts at 12 with 6 more.
    // The last rectangle also uses b, but the text between them forces a new command at 12 + 6 =
    // 18; joining it to the earlier one would draw it under the text.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].texture, &a);
    EXPECT_EQ(commands[0].vertexCount, 12u);
    EXPECT_EQ(commands[1].texture, &b);
    EXPECT_EQ(commands[1].firstVertex, 12u);
    EXPECT_EQ(commands[2].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list.TextOf(commands[2]), "hi");
    EXPECT_EQ(commands[3].firstVertex, 18u);
}

TEST(DrawListTest, TextKeepsItsSettingsAndEmptyTextIsDropped) {
    DrawList list;
    list.AddText("", Rect{0.f, 0.f, 10.f, 10.f}, 20.f, Color::White());
    // A font size of zero drops the text, whereas the empty rectangle of "Level 2" below does not.
    list.AddText("zero size", Rect{0.f, 0.f, 10.f, 10.f}, 0.f, Color::White());
    list.AddText("Level 1", Rect{1.f, 2.f, 3.f, 4.f}, 36.f, Color::Blue(), TextAlign::Right, true);
    list.AddText("Level 2", Rect{}, 10.f, Color::Blue());
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& first = list.commands()[0];
    EXPECT_EQ(list.TextOf(first), "Level 1");
    EXPECT_EQ(list.TextOf(list.commands()[1]), "Level 2");
    EXPECT_EQ(first.rect, (Rect{1.f, 2.f, 3.f, 4.f}));
    EXPECT_EQ(first.fontSize, 36.f);
    EXPECT_EQ(first.align, TextAlign::Right);
    EXPECT_TRUE(first.bold);

    list.Clear();
    EXPECT_TRUE(list.commands().empty());
    EXPECT_TRUE(list.vertices().empty());
}

TEST(DrawListTest, LineIsAQuadOfItsWidthAroundTheSegment) {
    DrawList list;
    list.AddLine({100.f, 100.f}, {200.f, 100.f}, 10.f, Color::Green());
    list.AddLine({5.f, 5.f}, {5.f, 5.f}, 10.f, Color::Green());  // no length: nothing
    ASSERT_EQ(list.vertices().size(), 6u);
    // The bounds start inverted so that the first vertex replaces all four.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const DrawVertex& v : list.vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Half the width goes to each side, 100 - 5 = 95 and 100 + 5 = 105, and the ends are not
    // lengthened.
    EXPECT_FLOAT_EQ(minX, 100.f);
    EXPECT_FLOAT_EQ(maxX, 200.f);
    EXPECT_FLOAT_EQ(minY, 95.f);
    EXPECT_FLOAT_EQ(maxY, 105.f);
}

class CountingOverlay : public OverlayDrawer {
public:
    // Draws nothing, since the test looks at registration alone.
    void DrawOverlay(DrawList&) override {}
};

TEST(OverlayDrawerTest, RegisteringTwiceKeepsOneEntry) {
    // The registry is static and may already hold entries, so sizes and indices are taken relative
    // to this count.
    const size_t before = OverlayDrawer::All().size();
    CountingOverlay a, b;
    OverlayDrawer::Register(&a);
    OverlayDrawer::Register(&b);
    OverlayDrawer::Register(&a);
    ASSERT_EQ(OverlayDrawer::All().size(), before + 2);
    // The repeated registration neither added a second entry nor moved a behind b.
    EXPECT_EQ(OverlayDrawer::All()[before], &a);
    OverlayDrawer::Unregister(&a);
    // Removing an overlay that is no longer registered leaves the others alone.
    OverlayDrawer::Unregister(&a);
    ASSERT_EQ(OverlayDrawer::All().size(), before + 1);
    EXPECT_EQ(OverlayDrawer::All()[before], &b);
    // Both overlays live on this stack frame, so a pointer left in the registry would dangle after
    // the test.
    OverlayDrawer::Unregister(&b);
    EXPECT_EQ(OverlayDrawer::All().size(), before);
}

}  // namespace
}  // namespace engine
