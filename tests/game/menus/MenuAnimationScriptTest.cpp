/*
 * Checks how MenuAnimationScript fades and slides a panel and pops its items in one by one. The
 * fixture builds a panel under a canvas object, hands its group, rect and items to the script and
 * advances the world in frames of 1/60 s. Tests read the values right after a call, before a frame
 * has run, and again at chosen times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuAnimationScript.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

// A panel centred on its parent with three items and the default timing.
class MenuAnimationScriptTest : public engine::testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("Menu", nullptr);
        scene = world.scenes().LoadSceneNow("Menu");
        engine::GameObject& parent = scene->CreateObject("Canvas");
        parent.AddComponent<engine::RectTransform>();
        panel = &parent.CreateChild("Panel");
        rect = &panel->AddComponent<engine::RectTransform>();
        group = &panel->AddComponent<engine::CanvasGroup>();
        animation = &panel->AddComponent<MenuAnimationScript>();
        animation->canvasGroup = group;
        animation->rectTransform = rect;
        for (int i = 0; i < 3; ++i) items.push_back(&panel->CreateChild("Item"));
        // The fixture keeps its own list, so a test can clear the script's items and still read
        // the scales.
        animation->items = items;
    }
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) world.Tick(1.0 / 60.0);
    }
    float ScaleOf(size_t i) const { return items[i]->transform().localScale().x; }

    engine::Scene* scene = nullptr;
    engine::GameObject* panel = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::CanvasGroup* group = nullptr;
    MenuAnimationScript* animation = nullptr;
    std::vector<engine::GameObject*> items;
};

TEST_F(MenuAnimationScriptTest, FadeInSlidesUpFromBelowAndFadesIn) {
    animation->items.clear();
    animation->PanelFadeIn();
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_EQ(rect->anchoredPosition().y, 1000.f) << "starts below (y points down)";
    Run(0.5);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_LT(group->alpha, 1.f);
    // Brings the total to 1.05 s, just past the end of the fade and the slide.
    Run(0.55);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_NEAR(rect->anchoredPosition().y, 0.f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().x, 0.f, 1e-3f);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(ScaleOf(i), 1.f) << "no items, no pops";
}

// A pop lasts 1 s and is followed by a 0.25 s gap, so the three start at 0, 1.25 and 2.5 s and the
// last ends at 3.5 s.
TEST_F(MenuAnimationScriptTest, ItemsPopOneAfterAnotherWithAGap) {
    animation->PanelFadeIn();
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(ScaleOf(i), 0.f) << i;
    Run(1.1);  // the first pop is over; the second starts at 1.25 s
    EXPECT_FLOAT_EQ(ScaleOf(0), 1.f);
    EXPECT_EQ(ScaleOf(1), 0.f);
    Run(0.5);  // 1.6 s
    EXPECT_GT(ScaleOf(1), 0.f);
    EXPECT_EQ(ScaleOf(2), 0.f);
    Run(1.9);  // 3.5 s: the third started at 2.5 s and lasted 1 s
    EXPECT_FLOAT_EQ(ScaleOf(1), 1.f);
    EXPECT_FLOAT_EQ(ScaleOf(2), 1.f);
}

TEST_F(MenuAnimationScriptTest, ASecondFadeInStartsItsOwnPopsFromNothing) {
    animation->PanelFadeIn();
    // At 1.6 s the first item is done, the second is growing and the third still waits, so the
    // restart meets an item in each state.
    Run(1.6);
    ASSERT_FLOAT_EQ(ScaleOf(0), 1.f);
    animation->PanelFadeIn();
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(ScaleOf(i), 0.f) << i;
    // Longer than the 3.5 s a full run takes.
    Run(4.0);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_FLOAT_EQ(ScaleOf(i), 1.f) << i;
}

TEST_F(MenuAnimationScriptTest, FadeOutSinksAndFadesButLeavesThePanelUp) {
    // No frame runs between the call and the next two checks: the way out has to begin from the
    // fully shown state.
    animation->PanelFadeOut();
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_EQ(rect->anchoredPosition().y, 0.f);
    Run(1.05);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_NEAR(rect->anchoredPosition().y, 1000.f, 1e-3f);
    EXPECT_TRUE(panel->activeSelf());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(ScaleOf(i), 1.f) << "no pops on the way out";
}

}  // namespace
}  // namespace kitefight
