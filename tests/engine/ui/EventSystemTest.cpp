/*
 * Sends pointer events at chosen screen points and checks which widget reacts, given draw order,
 * nesting, interactability and canvas groups. Tests issue Down, Move and Up with a pointer id and
 * call Tick before they look at the result. Buttons append their name and a semicolon to a click
 * log, so one string comparison shows which buttons clicked, how often and in what order. The last
 * fixture holds a button and an on-screen stick with separate pointers and reads the stick back
 * through the gamepad state.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// Two canvases: "High" (order 5, enabled first) over "Low" (order 0). In Low, B is a later sibling
// drawn over A; High's C overlaps B.
struct ClickCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and hold
    // only letters, digits or underscores.
    const char* name;
    Vector2 point;
    // The whole click log expected after one click; an empty string asserts that no button
    // reacted.
    const char* clicked;
};

class ClickRoutingTest : public UiTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    ClickRoutingTest() {
        GameObject& high = MakeCanvas("High", 5);
        GameObject& low = MakeCanvas("Low", 0);
        // Rectangles are x, y, width, height: A ends at (500, 400), B at (700, 500) and C at (800,
        // 550). The case points depend on the overlaps of A with B and of B with C, so moving a
        // button means checking every point again.
        MakeButton(low, "A", {100, 100, 400, 300}, clicks);
        MakeButton(low, "B", {300, 200, 400, 300}, clicks);
        MakeButton(high, "C", {600, 350, 200, 200}, clicks);
        // A caption over A: labels do not catch the pointer.
        Text& caption = MakeRect(low, "Caption", {100, 100, 200, 100}).AddComponent<Text>();
        caption.text = "A";
    }
    // A member rather than a local, because the constructor hands it to the buttons and the test
    // body reads it later.
    std::string clicks;
};

TEST_P(ClickRoutingTest, ClickReachesOnlyTheTopmostWidget) {
    Click(GetParam().point);
    EXPECT_EQ(clicks, GetParam().clicked);
}

// B's right edge is 300 + 400 = 700, so the point (700, 250) is just outside it. (650, 400) lies
// in both B and C, and C wins by its canvas order 5 against 0, although High was created first.
INSTANTIATE_TEST_SUITE_P(Points, ClickRoutingTest,
                         ::testing::Values(ClickCase{"AloneUnderACaption", {250, 150}, "A;"},
                                           ClickCase{"LaterSiblingOnTop", {350, 250}, "B;"},
                                           ClickCase{"HigherCanvasOnTop", {650, 400}, "C;"},
                                           ClickCase{"HigherCanvasAlone", {750, 540}, "C;"},
                                           ClickCase{"RightEdgeIsOutside", {700, 250}, ""},
                                           ClickCase{"Nothing", {1500, 900}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, OfCanvasesWithEqualOrderTheOneEnabledLastIsOnTop) {
    std::string clicks;
    // Neither canvas is given an order, so only the sequence of enabling can decide between them.
    GameObject& first = MakeCanvas("First");
    GameObject& second = MakeCanvas("Second");
    MakeButton(first, "Under", {0, 0, 200, 200}, clicks);
    MakeButton(second, "Over", {0, 0, 200, 200}, clicks);
    Click({50, 50});
    // Re-enabling the first canvas brings it to the top of its order.
    first.SetActive(false);
    first.SetActive(true);
    Click({50, 50});
    EXPECT_EQ(clicks, "Over;Under;");
}

TEST_F(UiTest, AChildIsHitBeforeItsParentAndPassesTheEventUpToItsHandler) {
    std::string clicks;
    GameObject& canvas = MakeCanvas("Canvas");
    Button& parent = MakeButton(canvas, "Panel", {0, 0, 600, 600}, clicks);
    // Covers (100, 100) to (200, 200), so the click at (150, 150) meets the icon before the panel.
    // If the icon kept the event, the log would stay empty.
    MakeImage(parent.gameObject(), "Icon", {100, 100, 100, 100});  // no handler of its own
    Click({150, 150});
    EXPECT_EQ(clicks, "Panel;");
}

TEST_F(UiTest, NonInteractableButtonIgnoresThePointerButStillCoversWhatIsUnderIt) {
    std::string clicks;
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton(canvas, "Under", {0, 0, 400, 400}, clicks);
    Button& top = MakeButton(canvas, "Top", {0, 0, 200, 200}, clicks);
    top.SetInteractable(false);

    // Press and release are sent separately, with a Tick between them, so that the pressed state
    // can be read in mid-press.
    Down(-1, {50, 50});
    Tick();
    EXPECT_FALSE(top.isPressed());
    Up(-1, {50, 50});
    Tick();
    // An empty log rules out both a click on Top and a click that fell through to Under, which
    // also contains the point.
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(top.targetGraphic->tint(), top.disabledColor);

    top.SetInteractable(true);
    // Read without a Tick in between: the tint must already be back when SetInteractable returns.
    EXPECT_EQ(top.targetGraphic->tint(), top.normalColor);
    Click({50, 50});
    EXPECT_EQ(clicks, "Top;");
}

TEST_F(UiTest, ButtonTintsWhilePressedAndClicksOnlyWhenReleasedOverItself) {
    std::string clicks;
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton(canvas, "Go", {0, 0, 200, 200}, clicks);
    MakeButton(canvas, "Other", {400, 0, 200, 200}, clicks);

    Down(-1, {50, 50});
    Tick();
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(button.targetGraphic->tint(), button.pressedColor);
    Move(-1, {450, 50});
    Up(-1, {450, 50});  // let go over another button: neither clicks
    Tick();
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(button.targetGraphic->tint(), button.normalColor);
    EXPECT_EQ(clicks, "");

    // The whole gesture comes before a single Tick, so a quick tap must count even though no Tick
    // ran while the pointer was down.
    Down(-1, {50, 50});
    Move(-1, {150, 150});  // wandering within the button still clicks
    Up(-1, {150, 150});
    Tick();
    EXPECT_EQ(clicks, "Go;");
}

TEST_F(UiTest, PressedWidgetThatGoesAwayHearsNothingMore) {
    std::string clicks;
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton(canvas, "Go", {0, 0, 200, 200}, clicks);
    Down(0, {50, 50});
    Tick();
    button.gameObject().SetActive(false);
    Tick();
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(events->PressedObject(0), nullptr);
    // The pointer's state is separate from its target: the finger is still down although it no
    // longer presses an object.
    EXPECT_TRUE(events->IsPointerPressed(0));
    button.gameObject().SetActive(true);
    // The release lands on the reactivated button, but its press was dropped while it was
    // inactive, so no click may follow.
    Up(0, {50, 50});
    Tick();
    EXPECT_EQ(clicks, "");

    // Destroyed while pressed: the press is dropped before the object is freed.
    Down(0, {50, 50});
    Tick();
    Destroy(button.gameObject());
    Tick();
    // From here on, query only the event system and the log; the button reference no longer names
    // a live object.
    EXPECT_EQ(events->PressedObject(0), nullptr);
    Up(0, {50, 50});
    Tick();
    EXPECT_EQ(clicks, "");
}

TEST_F(UiTest, GroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    std::string clicks;
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton(canvas, "Under", {0, 0, 400, 400}, clicks);
    GameObject& overlay = MakeRect(canvas, "Overlay", {0, 0, 1920, 1080});
    overlay.AddComponent<Image>();  // a full-screen veil
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
    // Has no graphic of its own, so a click at (200, 200), inside the panel but outside its
    // button, meets the veil behind it.
    GameObject& panel = MakeRect(overlay, "Panel", {0, 0, 300, 300});
    MakeButton(panel, "OverlayButton", {0, 0, 100, 100}, clicks);

    Click({50, 50});
    Click({200, 200});
    EXPECT_EQ(clicks, "OverlayButton;");  // the veil swallows the second click

    clicks.clear();
    group.blocksRaycasts = false;  // the whole subtree, nested widgets included, lets the pointer pass
    Click({50, 50});
    Click({200, 200});
    EXPECT_EQ(clicks, "Under;Under;");

    clicks.clear();
    group.blocksRaycasts = true;
    group.interactable = false;  // still covers, but nothing in it acts
    Click({50, 50});
    Click({200, 200});
    EXPECT_EQ(clicks, "");
}

// A button held by one finger while another drags the stick.
class TwoPointerTest : public UiTest {
protected:
    TwoPointerTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        // Spans (100, 700) to (400, 1000), which puts its centre at (250, 850), the rest point
        // used by the tests. The knob is centred there too, so a press at the centre hits the knob
        // and has to reach the stick on its parent.
        GameObject& base = MakeRect(canvas, "StickBase", {100, 700, 300, 300});
        base.AddComponent<Image>();
        stick = &base.AddComponent<OnScreenStick>();
        // Pixels of travel for full deflection: a 50 pixel drag reads as 50 / 100 = 0.5.
        stick->movementRange = 100.f;
        GameObject& knob = MakeRect(base, "Knob", {100, 100, 100, 100});
        knob.AddComponent<Image>();
        pull = &MakeButton(canvas, "Pull", {1600, 800, 200, 200}, clicks);
    }
    // Reads the shared input state instead of the widget, so the tests also cover the stick's
    // hand-over to the gamepad.
    Vector2 leftStick() const { return InputDevices::Current().gamepad.leftStick; }

    OnScreenStick* stick = nullptr;
    Button* pull = nullptr;
    std::string clicks;
};

TEST_F(TwoPointerTest, StickAndButtonWorkAtTheSameTime) {
    const Vector2 centre{250, 850};
    Down(0, centre);
    Move(0, centre + Vector2{50, 0});
    Down(1, {1700, 900});
    Tick();
    EXPECT_TRUE(pull->isPressed());
    EXPECT_NEAR(leftStick().x, 0.5f, 1e-5f);

    Move(0, centre + Vector2{0, -80});  // the thumb keeps steering while the button is held
    Move(1, {1710, 905});
    Tick();
    EXPECT_TRUE(pull->isPressed());
    EXPECT_NEAR(leftStick().x, 0.f, 1e-5f);
    // Screen y grows downwards but stick y grows upwards, so a drag of -80 pixels gives +0.8.
    EXPECT_NEAR(leftStick().y, 0.8f, 1e-5f);

    Up(1, {1710, 905});
    Tick();
    EXPECT_FALSE(pull->isPressed());
    EXPECT_EQ(clicks, "Pull;");
    // Releasing pointer 1 must end only the button's press; pointer 0 still owns the stick and its
    // last deflection stays.
    EXPECT_TRUE(stick->isHeld());
    EXPECT_NEAR(leftStick().y, 0.8f, 1e-5f);

    Up(0, centre + Vector2{0, -80});
    Tick();
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(leftStick(), Vector2::Zero());
}

TEST_F(TwoPointerTest, ASecondFingerOnTheStickDoesNotTakeItOver) {
    const Vector2 centre{250, 850};
    // No Move follows this press, yet 0.6 is expected: deflection is measured from the centre of
    // the base, not from where the finger landed. Had the second finger taken over, x would be
    // negative.
    Down(0, centre + Vector2{60, 0});
    Down(1, centre + Vector2{-60, 0});
    Move(1, centre + Vector2{-90, 0});
    Tick();
    EXPECT_NEAR(leftStick().x, 0.6f, 1e-5f);
    Up(1, centre);
    Tick();
    EXPECT_TRUE(stick->isHeld());
    EXPECT_NEAR(leftStick().x, 0.6f, 1e-5f);
}

}  // namespace
}  // namespace engine::uitest
