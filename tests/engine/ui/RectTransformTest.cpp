/*
 * Checks the screen rectangles that anchors, pivots, offsets, scale and rotation produce on a
 * 1920x1080 frame, with y growing downwards. A parameterised fixture covers single anchor setups
 * under a fixed panel; the other tests change a parent or a transform and read the rectangles
 * again at once, with no Tick or layout call between. They also hold the widget's anchored
 * position, local position and world position to one another, since the same placement can be set
 * or read through each.
 */
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// Anchors and pivot are fractions, of the parent and of the widget itself, with (0, 0) at the top
// left. Position and size delta are in pixels.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // on screen
};

// Children of an 800x600 panel centred on the frame: the panel covers (560, 240) to (1360, 840).
class AnchoredLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    AnchoredLayoutTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        panel = &canvas.CreateChild("Panel");
        panel->AddComponent<RectTransform>().SetSizeDelta({800, 600});
    }
    GameObject* panel = nullptr;
};

TEST_P(AnchoredLayoutTest, ChildRectangleOnScreen) {
    const LayoutCase& c = GetParam();
    RectTransform& child = panel->CreateChild("Child").AddComponent<RectTransform>();
    child.SetAnchorsAndSize(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    ExpectRectNear(child.GetScreenRect(), c.expected);
    // Reading the position back guards against a setter that applies the size or pivot afterwards
    // and shifts the stored value.
    EXPECT_NEAR(child.anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
    EXPECT_NEAR(child.anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
    // The world position of an overlay widget is its pivot on screen.
    const Vector3 world = child.worldPosition();
    // For BottomRightCorner this gives 1250 + 1 * 100 = 1350, which is the panel's right edge 1360
    // less the 10 pixel offset.
    EXPECT_NEAR(world.x, c.expected.x + c.pivot.x * c.expected.width, 1e-3f);
    EXPECT_NEAR(world.y, c.expected.y + c.pivot.y * c.expected.height, 1e-3f);
    EXPECT_EQ(world.z, 0.f);
}

// Size is the anchor span times the parent size plus the size delta, and the pivot sits at the
// anchor point plus the anchored position. In MiddleHalfAboveCentre the width is 0.5 * 800 + 0 =
// 400 and the pivot is at (960, 540 - 100), so the corner is (960 - 200, 440 - 20) = (760, 420).
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredLayoutTest,
    ::testing::Values(
        LayoutCase{"TopLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {570, 260, 100, 50}},
        LayoutCase{"BottomRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1250, 770, 100, 50}},
        LayoutCase{
            "StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {580, 270, 760, 540}},
        LayoutCase{"TopStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {560, 250, 800, 80}},
        LayoutCase{"BottomLeftPivotAtCentre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 1},
                   {0, 0},
                   {200, 100},
                   {960, 440, 200, 100}},
        LayoutCase{"MiddleHalfAboveCentre",
                   {0.25f, 0.5f},
                   {0.75f, 0.5f},
                   {0.5f, 0.5f},
                   {0, -100},
                   {0, 40},
                   {760, 420, 400, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, CanvasCoversTheWholeFrameWhateverItsRectangleSays) {
    GameObject& canvas = MakeCanvas("Canvas");
    canvas.GetComponent<RectTransform>()->SetSizeDelta({10, 10});
    ExpectRectNear(canvas.GetComponent<RectTransform>()->GetScreenRect(), {0, 0, 1920, 1080});
    RectTransform& full = *MakeRect(canvas, "Full", {0, 0, 0, 0}).GetComponent<RectTransform>();
    // The margins are left, top, right, bottom: the width is 1920 - 10 - 30 = 1880 and the height
    // 1080 - 20 - 40 = 1020.
    full.StretchToParent(10, 20, 30, 40);
    ExpectRectNear(full.GetScreenRect(), {10, 20, 1880, 1020});
    EXPECT_EQ(full.offsetMin(), (Vector2{10, 20}));
    // Measured from the parent's bottom-right corner, so an inward margin comes out negative.
    EXPECT_EQ(full.offsetMax(), (Vector2{-30, -40}));
}

TEST_F(UiTest, ResizedParentCarriesItsChildrenAtTheirAnchors) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0, 400, 400});
    RectTransform& corner = panel.CreateChild("Corner").AddComponent<RectTransform>();
    corner.SetAnchorsAndSize({1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    RectTransform& fill = panel.CreateChild("Fill").AddComponent<RectTransform>();
    fill.StretchToParent(10, 10, 10, 10);
    RectTransform& inFill = fill.gameObject().CreateChild("InFill").AddComponent<RectTransform>();
    inFill.SetAnchorsAndSize({1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20});

    panel.GetComponent<RectTransform>()->SetSizeDelta({800, 600});
    ExpectRectNear(corner.GetScreenRect(), {750, 550, 50, 50});
    ExpectRectNear(fill.GetScreenRect(), {10, 10, 780, 580});
    // A grandchild must follow as well: fill's right edge moves to 790, and 790 - 20 = 770.
    ExpectRectNear(inFill.GetScreenRect(), {770, 10, 20, 20});

    panel.GetComponent<RectTransform>()->SetPivot(
        {0.5f, 0.5f});  // the pivot moves the panel, not the children in it
    // The anchored position stays while the pivot goes from the top-left corner to the middle, so
    // the panel shifts by half its size, (-400, -300), and takes the corner from (750, 550) to
    // (350, 250).
    ExpectRectNear(corner.GetScreenRect(), {350, 250, 50, 50});
}

TEST_F(UiTest, LocalPositionIsThePivotOffsetFromTheParentsPivot) {
    GameObject& canvas = MakeCanvas("Canvas");
    RectTransform& panel = canvas.CreateChild("Panel").AddComponent<RectTransform>();
    panel.SetSizeDelta({400, 300});
    // A centred panel: local position and anchored position coincide.
    panel.transform().SetLocalPosition({0, 1000, 0});
    EXPECT_EQ(panel.anchoredPosition(), (Vector2{0, 1000}));
    // The pivot is at (960, 540 + 1000), less half the size; a rectangle below the frame is
    // neither clamped nor clipped.
    ExpectRectNear(panel.GetScreenRect(), {760, 1390, 400, 300});
    panel.SetAnchoredPosition({-100, 0});
    EXPECT_EQ(panel.transform().localPosition(), (Vector3{-100, 0, 0}));
    // The Transform's world position agrees with the widget's screen position.
    const Vector3 world = panel.transform().position();
    // The canvas centre is at x = 960, and 960 - 100 = 860.
    EXPECT_NEAR(world.x, 860.f, 1e-3f);
    EXPECT_NEAR(world.y, 540.f, 1e-3f);
}

TEST_F(UiTest, ScaleAndRotationTurnTheRectangleAboutItsPivot) {
    GameObject& canvas = MakeCanvas("Canvas");
    RectTransform& dialog = canvas.CreateChild("Dialog").AddComponent<RectTransform>();
    dialog.SetSizeDelta({400, 200});
    RectTransform& button =
        *MakeRect(dialog.gameObject(), "Button", {0, 0, 100, 100}).GetComponent<RectTransform>();

    dialog.transform().SetLocalScale({0.5f, 0.5f, 1.f});
    ExpectRectNear(dialog.GetScreenRect(), {860, 490, 200, 100});
    ExpectRectNear(button.GetScreenRect(), {860, 490, 50, 50});
    // The scaled button ends at (910, 540). The next point, (915, 545), would pass if the hit test
    // kept the unscaled size of 100 pixels.
    EXPECT_TRUE(button.ContainsScreenPoint({905, 535}));
    EXPECT_FALSE(button.ContainsScreenPoint({915, 545}));

    // Scale goes back to one first, so that the rotation is checked on the full 400x200 size.
    dialog.transform().SetLocalScale(Vector3::One());
    dialog.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));  // clockwise on screen
    ExpectRectNear(dialog.GetScreenRect(), {860, 340, 200, 400}, 1e-2f);
    Vector2 corners[4];
    dialog.GetScreenCorners(corners);
    // Corners keep their identity when the widget turns: index 0 is still the widget's own top
    // left, now at (960 + 100, 540 - 200).
    EXPECT_NEAR(corners[0].x, 1060.f, 1e-2f);  // the top-left corner has turned to the top-right
    EXPECT_NEAR(corners[0].y, 340.f, 1e-2f);

    RectTransform& square = *MakeRect(canvas, "Square", {0, 0, 200, 200}).GetComponent<RectTransform>();
    square.SetPivot({0.5f, 0.5f});
    // Moving the pivot to the middle shifted the square by (-100, -100); this puts it back over
    // (0, 0) to (200, 200), now turning about (100, 100).
    square.SetAnchoredPosition({100, 100});
    square.transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    EXPECT_TRUE(square.ContainsScreenPoint({100, 100}));
    // After 45 degrees the tips are about 141 pixels from the centre, so a point 90 pixels above
    // it is inside. The corner points below are 90 off on both axes, and 90 + 90 = 180 exceeds
    // 141.
    EXPECT_TRUE(square.ContainsScreenPoint({100, 10}));  // the turned square's top tip
    EXPECT_FALSE(square.ContainsScreenPoint({10, 10}));  // inside the bounds, outside the square
    EXPECT_FALSE(square.ContainsScreenPoint({190, 190}));
}

TEST_F(UiTest, SetWorldPositionPlacesThePivotUnderAScaledParent) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeRect(canvas, "Panel", {100, 100, 800, 800});
    panel.transform().SetLocalScale({2, 2, 1});
    RectTransform& widget = *MakeRect(panel, "Widget", {10, 10, 50, 50}).GetComponent<RectTransform>();
    // The parent's scale applies to the offset too: 100 + 2 * 10 = 120.
    EXPECT_NEAR(widget.worldPosition().x, 120.f, 1e-3f);
    widget.SetWorldPosition({500, 300, 7});
    EXPECT_NEAR(widget.worldPosition().x, 500.f, 1e-3f);
    EXPECT_NEAR(widget.worldPosition().y, 300.f, 1e-3f);
    // The setter has to undo the parent's scale: (500 - 100) / 2 = 200. The z of 7 is dropped, so
    // the widget stays in its parent's plane.
    EXPECT_NEAR(widget.transform().localPosition().x, 200.f, 1e-3f);
    EXPECT_EQ(widget.transform().localPosition().z, 0.f);

    Vector3 world;
    // The widget now spans x from 500 to 600, so 640 is outside it and the call still succeeds: it
    // maps a point onto the rectangle's plane and is no hit test. With a null camera, screen and
    // world coordinates coincide.
    EXPECT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(widget, {640, 360}, nullptr, world));
    EXPECT_EQ(world, (Vector3{640, 360, 0}));
}

}  // namespace
}  // namespace engine::uitest
