/*
 * Tests looking up widgets by path or bare name, and listing the ones on screen with their state.
 * The fixture builds one small menu before each test, so both tests read the same tree: nested
 * buttons and labels, a group that is not interactable, a slider, a stick and an inactive button.
 * One test runs a table of lookups, including those that must fail with a reason; the other
 * compares the listing entry by entry, in order.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

class WidgetQueryTest : public UiTest {
protected:
    WidgetQueryTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& menu = MakeRect(canvas, "Menu", {0, 0, 1920, 1080});
        Button& play = MakeButton(menu, "PlayButton", {100, 100, 300, 100}, clicks);
        Text& caption = MakeRect(play.gameObject(), "Label", {0, 0, 300, 100}).AddComponent<Text>();
        caption.text = "Play";
        // Children are placed relative to this group, so its 300 down adds to theirs: on screen
        // the shop button starts at y 300 and the label at 300 + 200 = 500.
        GameObject& locked = MakeRect(menu, "Locked", {0, 300, 400, 400});
        locked.AddComponent<CanvasGroup>().interactable = false;
        MakeButton(locked, "ShopButton", {0, 0, 200, 100}, clicks);
        // Shares its name with the label under the play button, which makes the bare name "Label"
        // ambiguous while "PlayButton/Label" still finds one object.
        Text& title = MakeRect(locked, "Label", {0, 200, 400, 100}).AddComponent<Text>();
        title.text = "Shop";
        GameObject& bar = MakeRect(menu, "Progress", {500, 100, 400, 40});
        bar.AddComponent<Image>();
        bar.AddComponent<Slider>().SetInteractable(false);
        GameObject& stickBase = MakeRect(menu, "Stick", {100, 700, 300, 300});
        stickBase.AddComponent<Image>();
        MakeRect(stickBase, "Knob", {100, 100, 100, 100});
        stickBase.AddComponent<OnScreenStick>();
        MakeButton(menu, "HiddenButton", {0, 0, 50, 50}, clicks).gameObject().SetActive(false);
    }
    // The click callbacks hold a reference to this string, so it is a member that outlives the
    // constructor.
    std::string clicks;
};

TEST_F(WidgetQueryTest, FindsWidgetsByPathOrUniqueName) {
    struct Case {
        const char* path;
        const char* expectedPath;  // nullptr: not found
        const char* why;           // part of the reason when not found
    };
    const Case cases[] = {
        {"Canvas/Menu/PlayButton", "Canvas/Menu/PlayButton", ""},
        {"PlayButton", "Canvas/Menu/PlayButton", ""},
        {"HiddenButton", "Canvas/Menu/HiddenButton", ""},  // inactive objects are found too
        {"Locked/ShopButton", "Canvas/Menu/Locked/ShopButton", ""},
        {"PlayButton/Label", "Canvas/Menu/PlayButton/Label", ""},
        {"Label", nullptr, "2 objects are named \"Label\""},
        {"Nowhere", nullptr, "no object named \"Nowhere\""},
        {"Menu/Nowhere", nullptr, "no object at \"Menu/Nowhere\""},
        {"", nullptr, "empty"},
    };
    for (const Case& c : cases) {
        std::string why;
        GameObject* found = ui::FindWidgetByPath(c.path, &why);
        if (c.expectedPath) {
            // A fatal check, because the next line dereferences the result.
            ASSERT_NE(found, nullptr) << c.path << ": " << why;
            EXPECT_EQ(found->Path(), c.expectedPath);
        } else {
            EXPECT_EQ(found, nullptr) << c.path;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        }
    }
}

TEST_F(WidgetQueryTest, ListsActiveLabelsAndTouchableWidgetsWithTheirState) {
    std::vector<ui::WidgetInfo> widgets;
    ui::CollectWidgets(widgets);
    struct Expected {
        const char* path;
        const char* kind;
        const char* text;
        bool interactable;
    };
    // In hierarchy order, a parent before its children. The inactive button, the plain containers
    // and the stick's knob must not appear.
    const Expected expected[] = {
        {"Canvas/Menu/PlayButton", "Button", "", true},
        {"Canvas/Menu/PlayButton/Label", "Text", "Play", false},
        {"Canvas/Menu/Locked/ShopButton", "Button", "", false},  // its group is not interactable
        {"Canvas/Menu/Locked/Label", "Text", "Shop", false},
        {"Canvas/Menu/Progress", "Slider", "", false},
        {"Canvas/Menu/Stick", "Stick", "", true},
    };
    // Stops here on a different count, since the loop uses one index for both lists.
    ASSERT_EQ(widgets.size(), std::size(expected));
    for (size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_EQ(widgets[i].path, expected[i].path);
        EXPECT_EQ(widgets[i].kind, expected[i].kind) << widgets[i].path;
        EXPECT_EQ(widgets[i].text, expected[i].text) << widgets[i].path;
        EXPECT_EQ(widgets[i].interactable, expected[i].interactable) << widgets[i].path;
    }
    ExpectRectNear(widgets[0].rect, {100, 100, 300, 100});
    ExpectRectNear(widgets[3].rect, {0, 500, 400, 100});
    ExpectRectNear(ui::ScreenRectOf(*ui::FindWidgetByPath("ShopButton")), {0, 300, 200, 100});
}

}  // namespace
}  // namespace engine::uitest
