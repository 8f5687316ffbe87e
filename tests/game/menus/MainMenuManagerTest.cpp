/*
 * Builds a small menu scene by hand and drives MainMenuManager through it, checking its start-up
 * draws, its two dialogs and the pages it opens. SetUp wires a main panel that stays inactive
 * until a test calls Open, which seeds the random generator, shows the panel and runs one frame.
 * Expected draws come from replaying the same seed, and the dialogs are watched by advancing the
 * world in steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/AppServices.h"
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/menus/KiteSelectionManager.h"
#include "game/menus/MainMenuManager.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

// The main panel with its two overlays (inactive, dialogs at scale 0) and a kite panel to go on to.
class MainMenuManagerTest : public engine::testing::ServicesTest {
protected:
    // The overlays and the background image have to exist before MakeMainPanel, which copies their
    // pointers into the manager.
    void SetUp() override {
        world.scenes().Register("Menu", nullptr);
        scene = world.scenes().LoadSceneNow("Menu");
        for (int i = 0; i < 3; ++i) sprites.push_back(std::make_unique<engine::Sprite>());
        kitePanel = &scene->CreateObject("KitePanel");
        kitePanel->SetActive(false);
        exitPanel = &Overlay("ExitPanel", exitDialog);
        rateUsPanel = &Overlay("RateUsPanel", rateUsDialog);
        background = &scene->CreateObject("Background").AddComponent<engine::Image>();
        MakeMainPanel();
    }

    // A new main panel, inactive, as a new load of the scene has it.
    void MakeMainPanel() {
        mainPanel = &scene->CreateObject("MainPanel");
        // Inactive before the component is added, so the manager's fields are filled before its
        // start step can run.
        mainPanel->SetActive(false);
        manager = &mainPanel->AddComponent<MainMenuManager>();
        manager->exitPanel = exitPanel;
        manager->exitDialog = exitDialog;
        manager->rateUsPanel = rateUsPanel;
        manager->rateUsDialog = rateUsDialog;
        manager->kiteSelectionMenu = kitePanel;
        manager->bgImage = background;
        for (auto& sprite : sprites) manager->backgrounds.push_back(sprite.get());
    }

    // Returns the panel and hands back the transform of its child box through dialog.
    engine::GameObject& Overlay(const char* name, engine::Transform*& dialog) {
        engine::GameObject& panel = scene->CreateObject(name);
        engine::GameObject& box = panel.CreateChild(std::string(name) + "Dialog");
        box.transform().SetLocalScale({0.f, 0.f, 0.f});
        dialog = &box.transform();
        panel.SetActive(false);
        return panel;
    }

    // Shows the main panel; its start step runs on the next frame.
    void Open(uint32_t seed) {
        engine::Random::Seed(seed);
        mainPanel->SetActive(true);
        Tick();
    }
    void Tick() { world.Tick(1.0 / 60.0); }
    void Run(double seconds) {
        // The small slack absorbs rounding in the summed steps: 0.25 s is 15 frames, and a sum a
        // hair short of 0.25 does not add a sixteenth.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) Tick();
    }
    // The seeds' first draws, as the start step makes them: the background index, then the roll.
    static std::pair<int, float> DrawsOf(uint32_t seed, int backgrounds) {
        // This reseeds the shared generator and uses up two draws, so Open has to seed it again
        // for the manager to see the same sequence.
        engine::Random::Seed(seed);
        const int index = engine::Random::Range(0, backgrounds);
        return {index, engine::Random::value()};
    }

    engine::Scene* scene = nullptr;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* kitePanel = nullptr;
    engine::GameObject* exitPanel = nullptr;
    engine::GameObject* rateUsPanel = nullptr;
    engine::Transform* exitDialog = nullptr;
    engine::Transform* rateUsDialog = nullptr;
    engine::Image* background = nullptr;
    MainMenuManager* manager = nullptr;
};

TEST(MainMenuRateUsRoll, OpensAtOrBelowThreeInTen) {
    EXPECT_TRUE(MainMenuManager::InvitesRating(0.f));
    EXPECT_TRUE(MainMenuManager::InvitesRating(0.3f));
    EXPECT_FALSE(MainMenuManager::InvitesRating(std::nextafter(0.3f, 1.f)));
    EXPECT_FALSE(MainMenuManager::InvitesRating(1.f));
}

TEST_F(MainMenuManagerTest, StartShowsTheDrawnBackgroundAndRollsForTheInvitation) {
    // Seeds on both sides of the threshold: each start does what its draws say.
    int invited = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The overlay is shared by all rounds, so an invitation left open by one seed would be
        // counted for the next.
        rateUsPanel->SetActive(false);
        // A manager that has started does not draw again, so each seed needs a new one.
        MakeMainPanel();
        const auto [index, roll] = DrawsOf(seed, 3);
        Open(seed);
        EXPECT_EQ(background->sprite, sprites[static_cast<size_t>(index)].get());
        EXPECT_EQ(rateUsPanel->activeSelf(), MainMenuManager::InvitesRating(roll));
        invited += rateUsPanel->activeSelf() ? 1 : 0;
    }
    // Both outcomes have to occur among the twelve seeds, or one side of the roll would go
    // untested.
    EXPECT_GT(invited, 0);
    EXPECT_LT(invited, 12);
}

TEST_F(MainMenuManagerTest, ASingleBackgroundIsAlwaysShown) {
    manager->backgrounds = {sprites[1].get()};
    Open(7);
    EXPECT_EQ(background->sprite, sprites[1].get());
}

TEST_F(MainMenuManagerTest, PlayOpensTheKitesAndComingBackDoesNotStartAgain) {
    Open(3);
    const engine::Sprite* shown = background->sprite;
    const bool invited = rateUsPanel->activeSelf();
    manager->Play();
    EXPECT_TRUE(kitePanel->activeSelf());
    EXPECT_FALSE(mainPanel->activeSelf());
    // Back from the kites, with other draws waiting: no new background, no new roll.
    engine::Random::Seed(99);
    mainPanel->SetActive(true);
    Run(0.1);
    EXPECT_EQ(background->sprite, shown);
    EXPECT_EQ(rateUsPanel->activeSelf(), invited);
}

// The shrink is bounded from both sides: unfinished after 0.45 s (27 frames), done after 0.55 s
// (33 frames). Growing is complete after 0.55 s as well.
TEST_F(MainMenuManagerTest, DialogsGrowInAndHideTheirPanelOnlyAfterShrinking) {
    Open(3);
    manager->ShowExitDialog();
    EXPECT_TRUE(exitPanel->activeSelf());
    Run(0.25);
    EXPECT_GT(exitDialog->localScale().x, 0.5f);
    Run(0.3);
    EXPECT_FLOAT_EQ(exitDialog->localScale().x, 1.f);

    manager->HideExitDialog();
    Run(0.45);
    EXPECT_TRUE(exitPanel->activeSelf()) << "still shrinking";
    EXPECT_GT(exitDialog->localScale().x, 0.f);
    Run(0.1);
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_FLOAT_EQ(exitDialog->localScale().x, 0.f);
}

TEST_F(MainMenuManagerTest, ReopeningDuringTheShrinkGrowsFromTheScaleReached) {
    Open(3);
    manager->ShowExitDialog();
    Run(0.6);
    manager->HideExitDialog();
    Run(0.2);
    const float reached = exitDialog->localScale().x;
    // The shrink has to be caught midway; at 0 or 1 the test would not show where the new growth
    // starts from.
    ASSERT_GT(reached, 0.05f);
    ASSERT_LT(reached, 0.95f);
    manager->ShowExitDialog();
    Tick();
    EXPECT_NEAR(exitDialog->localScale().x, reached, 0.15f);
    // Runs past the time the interrupted shrink would have ended, so a leftover step that hides
    // the panel would show here.
    Run(0.6);
    EXPECT_TRUE(exitPanel->activeSelf());
    EXPECT_FLOAT_EQ(exitDialog->localScale().x, 1.f);
}

TEST_F(MainMenuManagerTest, RateUsOpensTheStorePageOfTheRunningBuild) {
    std::vector<std::string> opened;
    engine::Application::SetUrlHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    manager->storeDetailsUrl = "https://store.example/details?id=";
    manager->moreGamesUrl = "https://store.example/developer?id=Us";
    Open(3);
    // Set after Open and changed between the two calls, so the identifier has to be read at the
    // moment of RateUs.
    engine::Application::SetIdentifier("org.other.build");
    manager->RateUs();
    // An identifier cannot end the parameter or add another one.
    engine::Application::SetIdentifier("com.kite fight&x=1/é");
    manager->RateUs();
    manager->More();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://store.example/details?id=org.other.build");
    // Reserved characters and non-ASCII bytes are percent-encoded: the space becomes %20, & %26, =
    // %3D, / %2F, and é, two bytes in UTF-8, %C3%A9.
    EXPECT_EQ(opened[1], "https://store.example/details?id=com.kite%20fight%26x%3D1%2F%C3%A9");
    EXPECT_EQ(opened[2], "https://store.example/developer?id=Us");
    EXPECT_TRUE(log.Contains("Opening https://store.example/details?id=org.other.build"));
}

TEST_F(MainMenuManagerTest, RateUsAndExitLeaveTheirPanelsOpen) {
    Open(3);
    manager->ShowExitDialog();
    Run(0.6);
    manager->ExitGame();
    EXPECT_TRUE(engine::Application::quitRequested());
    // Longer than a closing shrink takes, so a panel still up means that ExitGame did not start
    // one.
    Run(0.6);
    EXPECT_TRUE(exitPanel->activeSelf());
}

}  // namespace
}  // namespace kitefight
