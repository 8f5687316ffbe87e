/*
 * Walks through the kite and reel panels as a player would: step through the items, select one, go
 * on to the next panel or back. Both managers write their choice into one shared data object,
 * which the tests read together with the picture, the buttons and the active panels. A panel must
 * be active and have had a frame before its first item shows, so a Tick follows the first opening
 * of each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataControllerSO.h"
#include "game/core/KiteSO.h"
#include "game/core/ReelSO.h"
#include "game/menus/KiteSelectionManager.h"
#include "game/menus/ReelSelectionManager.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

// The kite and reel panels with three items each, laid out as the scene lays them out (Previous
// non-interactable), and the panels before and after them.
class CarouselTest : public engine::testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("Menu", nullptr);
        scene = world.scenes().LoadSceneNow("Menu");
        mainPanel = &scene->CreateObject("Main");
        kitePanel = &scene->CreateObject("Kites");
        reelPanel = &scene->CreateObject("Reels");
        envPanel = &scene->CreateObject("Environments");
        // Done before the managers are added, so their start steps wait until the items, buttons
        // and neighbouring panels below are assigned.
        for (engine::GameObject* panel : {kitePanel, reelPanel, envPanel}) panel->SetActive(false);

        kite = &kitePanel->AddComponent<KiteSelectionManager>();
        reel = &reelPanel->AddComponent<ReelSelectionManager>();
        for (int i = 0; i < 3; ++i) {
            sprites.push_back(std::make_unique<engine::Sprite>());
            // The fixture owns the assets and the managers get plain pointers. Growth of the
            // vector moves only the unique_ptr, not the object it owns, so the pointers handed out
            // stay valid.
            kites.push_back(std::make_unique<KiteSO>("kite-" + std::to_string(i)));
            kites.back()->sprite = sprites.back().get();
            kites.back()->displayName = "Kite " + std::to_string(i);
            kite->kites.push_back(kites.back().get());
            sprites.push_back(std::make_unique<engine::Sprite>());
            reels.push_back(std::make_unique<ReelSO>("reel-" + std::to_string(i)));
            reels.back()->reelSprite = sprites.back().get();
            // Red is 0.1, 0.2 and 0.3 for the three reels, which tells their colours apart; the
            // alpha below 1 lets a test notice if it is dropped.
            reels.back()->reelColor = {0.1f * static_cast<float>(i + 1), 0.25f, 0.5f, 0.35f};
            reel->reels.push_back(reels.back().get());
        }
        kite->kiteImage = &kitePanel->CreateChild("Image").AddComponent<engine::Image>();
        kite->kiteNameText = &kitePanel->CreateChild("Name").AddComponent<engine::Text>();
        kite->nextKiteButton = &kitePanel->CreateChild("Next").AddComponent<engine::Button>();
        kite->previousKiteButton = &kitePanel->CreateChild("Previous").AddComponent<engine::Button>();
        kite->previousKiteButton->SetInteractable(false);
        kite->dataController = &data;
        // Selecting a kite leads on to the reels and Back leads to the main panel. The reel
        // manager below is linked the same way, between the environments and the kites.
        kite->reelSelectionMenu = reelPanel;
        kite->mainMenu = mainPanel;

        reel->reelImage = &reelPanel->CreateChild("Image").AddComponent<engine::Image>();
        reel->nextReelButton = &reelPanel->CreateChild("Next").AddComponent<engine::Button>();
        reel->previousReelButton = &reelPanel->CreateChild("Previous").AddComponent<engine::Button>();
        reel->previousReelButton->SetInteractable(false);
        reel->dataController = &data;
        reel->envSelectionMenu = envPanel;
        reel->kiteSelectionMenu = kitePanel;
    }
    void Tick() { world.Tick(1.0 / 60.0); }
    // Mimics arriving from the main panel. The frame at the end runs the manager's start step,
    // which puts up the first kite.
    void OpenKites() {
        mainPanel->SetActive(false);
        kitePanel->SetActive(true);
        Tick();
    }

    engine::Scene* scene = nullptr;
    DataControllerSO data;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    std::vector<std::unique_ptr<KiteSO>> kites;
    std::vector<std::unique_ptr<ReelSO>> reels;
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* kitePanel = nullptr;
    engine::GameObject* reelPanel = nullptr;
    engine::GameObject* envPanel = nullptr;
    KiteSelectionManager* kite = nullptr;
    ReelSelectionManager* reel = nullptr;
};

TEST_F(CarouselTest, StartShowsTheFirstKiteWithItsName) {
    OpenKites();
    // Each item has a Sprite object of its own, so comparing addresses is enough to tell which one
    // is shown.
    EXPECT_EQ(kite->kiteImage->sprite, kites[0]->sprite);
    EXPECT_EQ(kite->kiteNameText->text, "Kite 0");
    EXPECT_EQ(kite->currentKiteIndex, 0);
}

TEST_F(CarouselTest, TheButtonsGuardBothEndsOfThreeKites) {
    OpenKites();
    kite->NextKite();
    // Two steps from index 0 reach index 2, the last of three, where Next must switch itself off.
    kite->NextKite();
    EXPECT_EQ(kite->kiteImage->sprite, kites[2]->sprite);
    EXPECT_EQ(kite->kiteNameText->text, "Kite 2");
    EXPECT_FALSE(kite->nextKiteButton->interactable());
    EXPECT_TRUE(kite->previousKiteButton->interactable());

    // At index 1 there is a neighbour on both sides, so both buttons must be usable, including the
    // one just switched off.
    kite->PreviousKite();
    EXPECT_TRUE(kite->nextKiteButton->interactable()) << "one step back from the end";
    EXPECT_TRUE(kite->previousKiteButton->interactable());
    kite->PreviousKite();
    EXPECT_EQ(kite->kiteImage->sprite, kites[0]->sprite);
    EXPECT_FALSE(kite->previousKiteButton->interactable());
    EXPECT_TRUE(kite->nextKiteButton->interactable());
}

TEST_F(CarouselTest, TheReelCarouselFollowsTheSameRules) {
    OpenKites();
    kite->SelectKite();
    // Selecting the kite has only activated the reel panel; its start step needs this frame before
    // the first reel's picture is up.
    Tick();
    EXPECT_EQ(reel->reelImage->sprite, reels[0]->reelSprite);
    reel->NextReel();
    reel->NextReel();
    EXPECT_EQ(reel->reelImage->sprite, reels[2]->reelSprite);
    EXPECT_FALSE(reel->nextReelButton->interactable());
    EXPECT_TRUE(reel->previousReelButton->interactable());
    reel->PreviousReel();
    reel->PreviousReel();
    EXPECT_FALSE(reel->previousReelButton->interactable());
    EXPECT_TRUE(reel->nextReelButton->interactable());
}

TEST_F(CarouselTest, SelectKiteStoresThePictureAndMovesOn) {
    OpenKites();
    // Moves to index 1 so that a manager which stored the first kite regardless would fail.
    kite->NextKite();
    kite->SelectKite();
    EXPECT_EQ(data.selectedKite, kites[1]->sprite) << "the kite's picture, not the asset";
    // No frame is run before these checks, so the panels must change over within SelectKite
    // itself.
    EXPECT_TRUE(reelPanel->activeSelf());
    EXPECT_FALSE(kitePanel->activeSelf());
}

TEST_F(CarouselTest, SelectReelCopiesTheColourExactlyAlphaIncluded) {
    OpenKites();
    kite->SelectKite();
    Tick();
    reel->NextReel();
    reel->SelectReel();
    const engine::Color expected = reels[1]->reelColor;
    // Exact comparison is right because the floats should be copied untouched. A detour through
    // 8-bit channels would show: 0.35 becomes 89 of 255, which is about 0.349.
    EXPECT_EQ(data.selectedReelColor.r, expected.r);
    EXPECT_EQ(data.selectedReelColor.g, expected.g);
    EXPECT_EQ(data.selectedReelColor.b, expected.b);
    EXPECT_EQ(data.selectedReelColor.a, 0.35f);
    EXPECT_TRUE(envPanel->activeSelf());
    EXPECT_FALSE(reelPanel->activeSelf());
}

TEST_F(CarouselTest, BackAndSelectAgainFindTheReelLastViewed) {
    OpenKites();
    kite->SelectKite();
    Tick();
    reel->NextReel();
    reel->NextReel();
    // Leaves the reel panel at index 2, the last one. Nothing is selected there, so what is found
    // later is the reel viewed and not a stored choice.
    reel->Back();
    EXPECT_TRUE(kitePanel->activeSelf());
    EXPECT_FALSE(reelPanel->activeSelf());
    Tick();
    kite->SelectKite();
    Tick();
    // Hiding and showing the panel again must not take the index back to 0, and Next must still be
    // off to match the last reel.
    EXPECT_EQ(reel->currentReelIndex, 2);
    EXPECT_EQ(reel->reelImage->sprite, reels[2]->reelSprite);
    EXPECT_FALSE(reel->nextReelButton->interactable());
    // The kite chosen first stays chosen through Back.
    EXPECT_EQ(data.selectedKite, kites[0]->sprite);

    // The kite panel was hidden again by the SelectKite above, and the main panel has been off
    // since OpenKites, so this call alone brings it back.
    kite->Back();
    EXPECT_TRUE(mainPanel->activeSelf());
}

}  // namespace
}  // namespace kitefight
