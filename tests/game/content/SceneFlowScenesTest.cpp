/*
 * Runs the installed game content from its startup scene and checks what a first run shows, draws
 * and saves. The fixture loads that scene at once and leaves everything later to ticks, so a test
 * calls Run before it looks for what the flow brings in over time. Objects are found by path or
 * unique name across the loaded scenes, and clicks go straight to a button's onClick. Results are
 * read back from the scenes, the player data and the save file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/sdl/FontLocator.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/files/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/scenes/SceneLoader.h"
#include "tests/support/FreshServices.h"
#include "tests/support/LabelsAtEveryScale.h"

namespace kitefight {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The content's start-up, persistent-managers and menu scenes as a run has them, on an empty data
// folder of the test's own.
class SceneFlowScenesTest : public engine::testing::ServicesTest {
protected:
    SceneFlowScenesTest() {
        // Comes first: the player data and the startup scene looked up next belong to the
        // installed content.
        InstallContent(world, ContentOptions{});
        data = FindPlayerData(world);
        world.scenes().LoadSceneNow(scenes::Startup);
    }
    ~SceneFlowScenesTest() override { world.scenes().UnloadAll(); }

    void Run(double seconds) {
        // Rounded, because 0.2 / kFrame may land just under 12 and truncation would then lose a
        // frame.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // A path within a loaded scene, or a name only one object has.
    engine::GameObject* Find(const char* path) const {
        // Gathers name matches across all loaded scenes, so the same name in two scenes gives
        // null, not an arbitrary pick. A path match returns at once.
        std::vector<engine::GameObject*> named;
        for (const auto& scene : world.scenes().loadedScenes()) {
            if (engine::GameObject* found = scene->Find(path)) return found;
            scene->FindAllNamed(path, named);
        }
        return named.size() == 1 ? named.front() : nullptr;
    }
    std::string ActiveScene() const {
        engine::Scene* active = world.scenes().GetActiveScene();
        return active ? active->name() : std::string();
    }
    // The path must lead to an object with a Button, as neither lookup is checked. No pointer
    // input or raycast is involved.
    void Click(const char* path) { Find(path)->GetComponent<engine::Button>()->onClick.Invoke(); }

    DataControllerSO* data = nullptr;
};

TEST_F(SceneFlowScenesTest, ThePrivacyQuestionKeepsItsLinesAtEveryWindowSize) {
    if (engine::sdl::FindFontFile(true).empty()) GTEST_SKIP() << "no font installed";
    engine::GameObject* panel = Find("PrivacyPolicyPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::testing::LabelsThatChangeWithTheWindow(std::vector<engine::GameObject*>{panel}),
              std::vector<std::string>{});
}

TEST_F(SceneFlowScenesTest, TheManagersDrawTheFadeOverTheContentAndTheLoadingScreenOverTheFade) {
    Run(0.2);
    engine::GameObject* loading = Find("LoadingScreen");
    engine::GameObject* fade = Find("FadeCanvas");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(fade, nullptr);
    const int content = Find("StartupCanvas")->GetComponent<engine::Canvas>()->sortingOrder;
    EXPECT_GT(fade->GetComponent<engine::Canvas>()->sortingOrder, content);
    EXPECT_GT(loading->GetComponent<engine::Canvas>()->sortingOrder,
              fade->GetComponent<engine::Canvas>()->sortingOrder);

    auto* image = Find("FadeCanvas/FadeImage")->GetComponent<engine::Image>();
    EXPECT_EQ(image->color.a, 0.f) << "the start asks for no fade, so the image starts clear";
    // The fade is drawn above the content, so it must not be a target for clicks meant for the
    // buttons below.
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FALSE(Find("LoadingScreen/LoadingInterface")->activeSelf());
    EXPECT_NE(Find("SceneLoader")->GetComponent<SceneLoader>(), nullptr);
    EXPECT_TRUE(data->isDataLoaded);
}

TEST_F(SceneFlowScenesTest, AFirstRunAsksOnceAndAcceptWritesTheConsentAndOpensTheMenu) {
    Run(0.2);
    ASSERT_TRUE(Find("PrivacyPolicyPanel")->activeInHierarchy());
    Click("AcceptButton");
    Run(0.1);
    EXPECT_TRUE(data->HasPrivacyPolicyConsent());
    // Six frames are enough for the startup scene to go; the menu gets another 180 to become
    // active.
    EXPECT_EQ(world.scenes().GetSceneByName(scenes::Startup), nullptr);
    Run(3.0);
    EXPECT_EQ(ActiveScene(), scenes::MainMenu);

    std::string saved;
    ASSERT_TRUE(engine::DataFolder::ReadText("save.fash", saved));
    // Matches raw text, so it also relies on the file having no space after the colon.
    EXPECT_NE(saved.find("\"_hasPrivacyPolicyConsent\":true"), std::string::npos) << saved;
}

}  // namespace
}  // namespace kitefight
