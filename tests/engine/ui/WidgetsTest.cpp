/*
 * Tests how sliders, on-screen sticks, images, labels and UI tweens behave once placed on a
 * canvas. Input tests queue pointer events, tick the world so that they are handled, then read the
 * widget's value, its knob or the gamepad state. Drawing tests call DrawOverlay on the canvas
 * directly and inspect the vertices or commands it adds to a draw list, where the order of quads
 * follows the order of the hierarchy. Rectangles are in screen pixels with y down, while the
 * stick's value has y up.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// --- slider ---

// A 1000x50 bar at (100, 100) with a fill area inset by 0 and a fill stretched by the value.
class SliderTest : public UiTest {
protected:
    // The bar is 1000 wide and starts at x = 100, so a value v lies at x = 100 + 1000 * v. The
    // fill's image is kept apart because a test changes its type later.
    SliderTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& bar = MakeRect(canvas, "Bar", {100, 100, 1000, 50});
        bar.AddComponent<Image>();
        GameObject& area = bar.CreateChild("FillArea");
        area.AddComponent<RectTransform>().StretchToParent();
        GameObject& fill = area.CreateChild("Fill");
        fill.AddComponent<RectTransform>().StretchToParent();
        fillImage = &fill.AddComponent<Image>();
        slider = &bar.AddComponent<Slider>();
        slider->fillRect = fill.GetComponent<RectTransform>();
        slider->onValueChanged.Add(this, [this](float v) { notified.push_back(v); });
    }
    Slider* slider = nullptr;
    Image* fillImage = nullptr;
    // Values announced by the slider, in order, so tests can check both what was announced and
    // that nothing extra was.
    std::vector<float> notified;
};

TEST_F(SliderTest, ValueIsClampedToTheRangeAfterEveryChange) {
    struct Case {
        float set;
        float expected;
    };
    // NaN compares false with every bound, so a plain comparison would let it through; here it
    // must become 0. Setting 1 after 1.7 leaves the value at 1.
    const Case cases[] = {
        {0.3f, 0.3f}, {-0.5f, 0.f}, {1.7f, 1.f}, {1.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f},
        {0.5f, 0.5f}};
    std::vector<float> expectedNotes;
    float previous = slider->value();
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << "set " << c.set;
        // Works out the announcements from the clamped values, not the ones set. From a start of 0
        // they are 0.3, 0, 1, 0 and 0.5: the second 1 adds none.
        if (c.expected != previous) expectedNotes.push_back(c.expected);
        previous = c.expected;
    }
    EXPECT_EQ(notified, expectedNotes);  // only changes are announced

    // Stepping up by a rate lands exactly on the end of the range.
    slider->SetValue(0.5f);
    // Each step is 0.0025, so about 200 steps cover the way from 0.5 to 1 and the rest push
    // against the end. The exact comparison below holds only if rounding errors are cut off by the
    // clamp.
    for (int i = 0; i < 400; ++i) slider->SetValue(slider->value() + 0.15f / 60.f);
    EXPECT_EQ(slider->value(), 1.f);

    slider->SetMaxValue(0.4f);  // a smaller range pulls the value in
    EXPECT_EQ(slider->value(), 0.4f);
    EXPECT_EQ(notified.back(), 0.4f);
}

TEST_F(SliderTest, FillFollowsTheValue) {
    slider->SetValue(0.25f);
    // A quarter of the bar's 1000 pixels, reached by changing the fill's rectangle.
    ExpectRectNear(slider->fillRect->GetScreenRect(), {100, 100, 250, 50});
    // A Filled image shows the value through its fill amount instead, so that is what the slider
    // must now drive.
    fillImage->type = Image::Type::Filled;
    slider->SetValue(0.75f);
    EXPECT_EQ(fillImage->fillAmount(), 0.75f);
}

TEST_F(SliderTest, DraggingSetsTheValueOnlyWhileInteractable) {
    // (350 - 100) / 1000 = 0.25, and y = 120 is inside the bar, which spans 100 to 150.
    Down(0, {350, 120});
    Tick();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    // The bar ends at x = 1100, so the drag continues although the pointer has left it. The raw
    // value would be 1.4.
    Move(0, {1500, 120});  // past the end: clamped
    Tick();
    EXPECT_EQ(slider->value(), 1.f);
    Up(0, {1500, 120});
    Tick();

    // If this drag were taken, the value would move to 0.5 or 0.6, so staying at 1 shows it was
    // ignored. The three events are handled in one frame.
    slider->SetInteractable(false);
    Down(0, {600, 120});
    Move(0, {700, 120});
    Up(0, {700, 120});
    Tick();
    EXPECT_EQ(slider->value(), 1.f);
}

// --- on-screen stick ---

// Base 300x300 at (100, 700), knob 100x100 centred in it: the centre is (250, 850).
class StickTest : public UiTest {
protected:
    StickTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        base = &MakeRect(canvas, "StickBase", {100, 700, 300, 300});
        base->AddComponent<Image>();
        knob = MakeRect(*base, "Knob", {100, 100, 100, 100}).GetComponent<RectTransform>();
        knob->gameObject().AddComponent<Image>();
        stick = &base->AddComponent<OnScreenStick>();
        stick->movementRange = 100.f;
    }
    Vector2 leftStick() const { return InputDevices::Current().gamepad.leftStick; }
    // Offset from the knob's resting place, which is (100, 100) inside the base.
    Vector2 knobOffset() const {
        const Vector3 p = knob->transform().localPosition();
        return Vector2{p.x, p.y} - Vector2{100, 100};
    }

    static constexpr Vector2 kCentre{250, 850};
    GameObject* base = nullptr;
    RectTransform* knob = nullptr;
    OnScreenStick* stick = nullptr;
};

TEST_F(StickTest, WritesTheKnobOffsetOverTheRangeWithYUp) {
    struct Case {
        Vector2 pointer;  // from the centre, screen pixels (y down)
        Vector2 knob;     // expected knob offset
        Vector2 value;    // expected left stick
    };
    // Offsets longer than the range of 100 keep their direction: (-300, -400) has length 500, so
    // it is scaled by 100 / 500 to (-60, -80). The value is that offset over 100 with y negated,
    // giving (-0.6, 0.8). In the last case the knob still moves by 5, but the stick reads zero.
    const Case cases[] = {
        {{50, 0}, {50, 0}, {0.5f, 0.f}},
        {{0, -50}, {0, -50}, {0.f, 0.5f}},  // up the screen is up on the stick
        {{60, 80}, {60, 80}, {0.6f, -0.8f}},
        {{300, 0}, {100, 0}, {1.f, 0.f}},  // held to the range
        {{-300, -400}, {-60, -80}, {-0.6f, 0.8f}},
        {{5, 0}, {5, 0}, {0.f, 0.f}},  // dead centre
    };
    // Pressed slightly off centre on purpose: the offsets below are still measured from the
    // centre, not from where the press began.
    Down(0, kCentre + Vector2{1, 1});
    Tick();
    for (const Case& c : cases) {
        Move(0, kCentre + c.pointer);
        Tick();
        EXPECT_NEAR(knobOffset().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knobOffset().y, c.knob.y, 1e-3f);
        EXPECT_NEAR(leftStick().x, c.value.x, 1e-5f);
        EXPECT_NEAR(leftStick().y, c.value.y, 1e-5f);
    }
    Up(0, kCentre + Vector2{5, 0});
    Tick();
    EXPECT_EQ(knobOffset(), Vector2::Zero());
    EXPECT_EQ(leftStick(), Vector2::Zero());
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(StickTest, ReturnsToRestWhenItGoesAwayWhileHeld) {
    Down(-1, kCentre);
    Move(-1, kCentre + Vector2{0, 90});
    Tick();
    EXPECT_NEAR(leftStick().y, -0.9f, 1e-5f);
    // There is no tick after this, so deactivating must itself reset the stick and the knob.
    // Otherwise the gamepad would keep reporting -0.9 with no pointer event to clear it.
    base->SetActive(false);
    EXPECT_EQ(leftStick(), Vector2::Zero());
    EXPECT_EQ(knobOffset(), Vector2::Zero());
}

// --- drawing ---

// Flat quads batch into one command; each quad is six vertices of one colour.
constexpr size_t kQuad = 6;

// Reads the quad's first vertex. The index is right only while everything earlier in the list is
// made of whole quads.
Color QuadColor(const DrawList& list, size_t quad) { return list.vertices()[quad * kQuad].color; }

// Starts from the first vertex rather than from zero, so the bounds are not stretched to the
// origin. The range must hold at least one vertex.
Rect BoundsOf(const DrawList& list, size_t first, size_t count) {
    Vector2 min = list.vertices()[first].position;
    Vector2 max = min;
    for (size_t i = first; i < first + count; ++i) {
        min = Vector2::Min(min, list.vertices()[i].position);
        max = Vector2::Max(max, list.vertices()[i].position);
    }
    return Rect::MinMax(min.x, min.y, max.x, max.y);
}

TEST_F(UiTest, CanvasDrawsChildrenOverParentsInHierarchyOrder) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& back = MakeImage(canvas, "Back", {0, 0, 500, 500});
    back.color = Color::Red();
    Image& child = MakeImage(back.gameObject(), "Child", {10, 10, 100, 100});
    child.color = Color::Green();
    Image& front = MakeImage(canvas, "Front", {0, 0, 100, 100});
    front.color = Color::Blue();
    MakeImage(canvas, "Hidden", {0, 0, 100, 100}).gameObject().SetActive(false);

    DrawList list;
    canvas.GetComponent<Canvas>()->DrawOverlay(list);
    // Three quads: the inactive image adds none.
    ASSERT_EQ(list.vertices().size(), 3 * kQuad);
    EXPECT_EQ(QuadColor(list, 0), Color::Red());
    EXPECT_EQ(QuadColor(list, 1), Color::Green());
    EXPECT_EQ(QuadColor(list, 2), Color::Blue());
    // The second quad is the child, drawn after its parent and before the parent's next sibling.
    ExpectRectNear(BoundsOf(list, kQuad, kQuad), {10, 10, 100, 100});
}

TEST_F(UiTest, NestedGroupsMultiplyAlphaAndDisabledButtonsDrawDimmed) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& outer = MakeRect(canvas, "Outer", {0, 0, 500, 500});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = MakeRect(outer, "Inner", {0, 0, 500, 500});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& image = MakeImage(inner, "Image", {0, 0, 100, 100});
    image.color = Color{1.f, 1.f, 1.f, 0.8f};
    std::string clicks;
    Button& button = MakeButton(canvas, "Off", {600, 0, 100, 100}, clicks);
    button.SetInteractable(false);

    DrawList list;
    canvas.GetComponent<Canvas>()->DrawOverlay(list);
    ASSERT_EQ(list.vertices().size(), 2 * kQuad);
    // 0.5 * 0.5 * 0.8 = 0.2: both groups and the image's own alpha are multiplied.
    EXPECT_NEAR(QuadColor(list, 0).a, 0.2f, 1e-6f);
    // The button is outside both groups, so its disabled colour arrives unchanged.
    EXPECT_EQ(QuadColor(list, 1), button.disabledColor);
}

TEST_F(UiTest, FilledImagesDrawOnlyTheirFill) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& bar = MakeImage(canvas, "Bar", {100, 100, 400, 40});
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    Image& pie = MakeImage(canvas, "Pie", {1000, 100, 200, 200});
    pie.type = Image::Type::Filled;
    pie.fillMethod = Image::FillMethod::Radial360;
    pie.fillOrigin = Image::RadialTop;
    pie.SetFillAmount(0.25f);
    Image& empty = MakeImage(canvas, "Empty", {0, 0, 10, 10});
    empty.type = Image::Type::Filled;
    empty.SetFillAmount(-3.f);
    EXPECT_EQ(empty.fillAmount(), 0.f);

    DrawList list;
    canvas.GetComponent<Canvas>()->DrawOverlay(list);
    // Also guards the subtraction below, which gives the pie's vertex count and would wrap around
    // if the list were shorter than one quad.
    ASSERT_GT(list.vertices().size(),
              kQuad);  // the bar's quad, then the pie's fan; nothing for the empty one
    // A quarter of the 400 pixel width, from the left.
    ExpectRectNear(BoundsOf(list, 0, kQuad), {100, 100, 100, 40});
    // A quarter from the top, clockwise: the top-right quarter.
    ExpectRectNear(BoundsOf(list, kQuad, list.vertices().size() - kQuad), {1100, 100, 100, 100});
}

// Same as BoundsOf, over texture coordinates, which run from 0 to 1 across the texture.
Rect UvBoundsOf(const DrawList& list, size_t first, size_t count) {
    Vector2 min = list.vertices()[first].uv;
    Vector2 max = min;
    for (size_t i = first; i < first + count; ++i) {
        min = Vector2::Min(min, list.vertices()[i].uv);
        max = Vector2::Max(max, list.vertices()[i].uv);
    }
    return Rect::MinMax(min.x, min.y, max.x, max.y);
}

TEST_F(UiTest, ASlicedSpriteKeepsItsCornersAndStretchesTheRest) {
    Texture texture(20, 12);
    Sprite sprite(&texture);
    // Left, top, right and bottom, in texture pixels.
    sprite.border = {4.f, 3.f, 5.f, 2.f};
    GameObject& canvas = MakeCanvas("Canvas");
    Image& panel = MakeImage(canvas, "Panel", {100, 100, 400, 200});
    panel.sprite = &sprite;
    panel.preserveAspect = true;  // means nothing for a sliced sprite
    Image& narrow = MakeImage(canvas, "Narrow", {0, 400, 6, 200});
    narrow.sprite = &sprite;
    Image& bar = MakeImage(canvas, "Bar", {0, 700, 300, 50});
    bar.sprite = &sprite;
    bar.type = Image::Type::Filled;

    DrawList list;
    canvas.GetComponent<Canvas>()->DrawOverlay(list);
    // Nine quads, six for the narrow one (no middle column left), one for the filled bar.
    ASSERT_EQ(list.vertices().size(), (9 + 6 + 1) * kQuad);
    ExpectRectNear(BoundsOf(list, 0, kQuad), {100, 100, 4, 3});              // top left
    // What the borders leave: 400 - 4 - 5 = 391 wide and 200 - 3 - 2 = 195 high.
    ExpectRectNear(BoundsOf(list, 4 * kQuad, kQuad), {104, 103, 391, 195});  // middle
    ExpectRectNear(BoundsOf(list, 8 * kQuad, kQuad), {495, 298, 5, 2});      // bottom right
    ExpectRectNear(UvBoundsOf(list, 0, kQuad), {0.f, 0.f, 4.f / 20.f, 3.f / 12.f});
    // The same borders on the 20x12 texture: it starts at 4 / 20 and 3 / 12, and is 11 by 7
    // pixels.
    ExpectRectNear(UvBoundsOf(list, 4 * kQuad, kQuad), {0.2f, 0.25f, 11.f / 20.f, 7.f / 12.f});
    // Too narrow for both side borders: they shrink in proportion and meet.
    ExpectRectNear(BoundsOf(list, 9 * kQuad, kQuad), {0, 400, 6.f * 4.f / 9.f, 3});
    ExpectRectNear(BoundsOf(list, 9 * kQuad, 6 * kQuad), {0, 400, 6, 200});
    ExpectRectNear(BoundsOf(list, 15 * kQuad, kQuad), {0, 700, 300, 50});
}

TEST_F(UiTest, LabelsFollowTheirRectangleAndScale) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& dialog = MakeRect(canvas, "Dialog", {0, 0, 800, 400});
    Text& label = MakeRect(dialog, "Label", {100, 50, 400, 100}).AddComponent<Text>();
    label.text = "Level 1";
    label.fontSize = 40.f;
    label.bold = true;
    // The dialog is pivoted at the canvas corner, so halving its scale halves the label's
    // position, size and font size alike.
    dialog.transform().SetLocalScale({0.5f, 0.5f, 1.f});

    DrawList list;
    canvas.GetComponent<Canvas>()->DrawOverlay(list);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& text = list.commands()[0];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list.TextOf(text), "Level 1");
    EXPECT_FLOAT_EQ(text.fontSize, 20.f);
    EXPECT_TRUE(text.bold);
    ExpectRectNear(text.rect, {50, 25, 200, 50});

    dialog.transform().SetLocalScale(Vector3::Zero());  // scaled away: nothing to draw
    // Emptied first, so that a command found afterwards can only come from the second draw.
    list.Clear();
    canvas.GetComponent<Canvas>()->DrawOverlay(list);
    EXPECT_TRUE(list.commands().empty());
}

// --- tweens ---

TEST_F(UiTest, UiTweensReachTheirTargets) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0, 400, 400});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.f;
    Image& image = panel.AddComponent<Image>();
    image.type = Image::Type::Filled;
    image.SetFillAmount(0.f);
    RectTransform& rect = *panel.GetComponent<RectTransform>();

    DoAnchorPos(rect, {300, -50}, 0.5f);
    DoFade(group, 1.f, 0.5f);
    DoFillAmount(image, 2.f, 0.5f);  // the image keeps it within [0, 1]
    DoColor(image, Color::Red(), 0.5f);
    // 15 frames are 0.25 s, halfway through the tweens, so the fade must be strictly between its
    // ends.
    Tick(15);
    EXPECT_GT(group.alpha, 0.f);
    EXPECT_LT(group.alpha, 1.f);
    // 35 frames in all, about 0.58 s, which passes the 0.5 s end with some to spare. Exact
    // comparisons then check that a finished tween lands on its target and does not overshoot.
    Tick(20);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{300, -50}));
    EXPECT_EQ(group.alpha, 1.f);
    EXPECT_EQ(image.fillAmount(), 1.f);
    EXPECT_EQ(image.color, Color::Red());
}

}  // namespace
}  // namespace engine::uitest
