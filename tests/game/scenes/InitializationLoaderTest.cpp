/*
 * Plays the start-up scene frame by frame and records the requests it makes on the load-menu and
 * save channels. After Boot the loader brings in the managers scene and waits for `isDataLoaded`;
 * then it either requests a scene at once or shows the consent panel and waits for a button. The
 * start-up scene goes away after the request, so panel and loader may be used only while it is
 * loaded. Anything the scene builder reads, such as `developerScene`, has to be set before Boot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/AppServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/content/scenes/ConsentPanel.h"
#include "game/content/scenes/StartupScene.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/persistence/SaveSystem.h"
#include "game/scenes/InitializationLoader.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshServices.h"

namespace kitefight {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The start-up scene as the content builds it (consent panel and start-up component, wired the same
// way), beside a persistent-managers scene with nothing in it: the test plays the save manager by
// setting the player data itself, and listens on the load-menu and save channels in their place.
class StartupTest : public engine::testing::ServicesTest {
protected:
    StartupTest() {
        auto& reg = world.assets();
        assets.dataController = &reg.Create<DataControllerSO>("PlayerData");
        assets.loadMenuChannel = &reg.Create<LoadEventChannelSO>("LoadMenu");
        assets.saveDataChannel = &reg.Create<VoidEventChannelSO>("SaveData");
        assets.saveSystem = &reg.Create<SaveSystem>("SaveSystem");
        // The save system is linked to the same player data the loader watches, as the wiring of
        // the start-up scene expects complete assets.
        assets.saveSystem->_playerData = assets.dataController;
        assets.persistentManagersScene = &reg.Create<GameSceneSO>("ManagersScene");
        assets.persistentManagersScene->sceneName = "PersistentManagers";
        assets.menuScene = &reg.Create<GameSceneSO>("MenuScene");
        assets.menuScene->sceneName = "MainMenu";
        gameplay = &reg.Create<GameSceneSO>("GameplayScene");
        gameplay->sceneName = "Gameplay";

        // This builder runs when Boot loads the scene, not here. That is why a test can still set
        // `developerScene` in its body and have it reach the loader.
        world.scenes().Register("Startup", [this](engine::Scene& scene) {
            engine::GameObject& canvas = uikit::Canvas(scene, "StartupCanvas");
            consent = BuildConsentPanel(world.assets(), canvas);
            loader = &BuildInitializationLoader(scene);
            // Done inside the builder, so the references are set before the loader runs its first
            // frame.
            WireStartup(assets, *loader, consent);
            loader->developerScene = developerScene;
        });
        world.scenes().Register("PersistentManagers", nullptr);
        world.scenes().Register("MainMenu", nullptr);

        assets.loadMenuChannel->OnLoadingRequested.Add(
            this, [this](GameSceneSO* scene, bool show, bool fade) {
                // Puts the scene and both flags into one line, such as "load MainMenu with loading
                // screen", so an unexpected fade would change the text and fail the comparison.
                said.push_back("load " + scene->sceneName + (show ? " with loading screen" : "") +
                               (fade ? " with fade" : ""));
            });
        assets.saveDataChannel->OnEventRaised.Add(this, [this] { said.push_back("save"); });
    }
    ~StartupTest() override {
        // The listeners capture `this`, so they are taken off before the fixture goes away.
        assets.loadMenuChannel->OnLoadingRequested.Remove(this);
        assets.saveDataChannel->OnEventRaised.Remove(this);
        world.scenes().UnloadAll();
    }

    void Boot() { world.scenes().LoadSceneNow("Startup"); }
    void Tick() { world.Tick(kFrame); }
    void Run(double seconds) {
        // Rounds to the nearest whole frame: 0.2 seconds become 12 and 1.0 becomes 60.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Tick();
    }
    bool Loaded(const char* name) const { return world.scenes().GetSceneByName(name) != nullptr; }
    // Asks for the scene first, because the panel belongs to it: once the scene is unloaded,
    // `consent.panel` must not be followed.
    bool PanelUp() const { return Loaded("Startup") && consent.panel->activeInHierarchy(); }

    StartupAssets assets;
    GameSceneSO* gameplay = nullptr;
    GameSceneSO* developerScene = nullptr;
    ConsentPanelParts consent;
    InitializationLoader* loader = nullptr;
    // Both channels write to this one list, which is what lets a test check the order of a save
    // and a load request.
    std::vector<std::string> said;
};

TEST_F(StartupTest, SetsTheFrameRateAndWaitsEachFrameForTheDataBeforeRequestingTheMenu) {
    // Sets a rate other than the expected 60, so the check below cannot pass on a value left from
    // before.
    engine::Application::SetTargetFrameRate(30);
    assets.dataController->SetPrivacyPolicyConsentStatus(true);
    Boot();
    Tick();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // Sixty frames with the data still not loaded: the managers scene must be up by then, but no
    // request may have gone out.
    Run(1.0);
    EXPECT_TRUE(Loaded("PersistentManagers"));
    EXPECT_TRUE(said.empty()) << "nothing happens before the data is loaded";

    assets.dataController->isDataLoaded = true;
    Tick();
    EXPECT_EQ(said, std::vector<std::string>{"load MainMenu with loading screen"});
    // Checked before the next frame, while the start-up scene and its panel still exist. The
    // request and the unloading are one frame apart.
    EXPECT_FALSE(consent.panel->activeSelf());
    Tick();
    EXPECT_FALSE(Loaded("Startup"));
    EXPECT_TRUE(Loaded("PersistentManagers"));
}

TEST_F(StartupTest, WithoutConsentThePanelAsksAndAcceptSavesBeforeTheMenuIsRequested) {
    assets.dataController->isDataLoaded = true;
    Boot();
    // Twelve frames, time enough for the loader to load the managers scene, see the data and bring
    // up the panel.
    Run(0.2);
    EXPECT_TRUE(PanelUp());
    EXPECT_TRUE(said.empty());

    consent.accept->onClick.Invoke();
    consent.accept->onClick.Invoke();  // a second press before the scene goes asks nothing more
    EXPECT_TRUE(assets.dataController->HasPrivacyPolicyConsent());
    // The save has to come before the load request, so that the consent is written before the menu
    // can take over. Exactly two entries show that the second press added nothing.
    EXPECT_EQ(said, (std::vector<std::string>{"save", "load MainMenu with loading screen"}));
    Tick();
    EXPECT_FALSE(Loaded("Startup"));
}

TEST_F(StartupTest, DeclineQuitsAndRecordsNothing) {
    assets.dataController->isDataLoaded = true;
    Boot();
    Run(0.2);
    consent.decline->onClick.Invoke();
    // The quit is a recorded request that the test can query, so the test process itself carries
    // on.
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_FALSE(assets.dataController->HasPrivacyPolicyConsent());
    EXPECT_TRUE(said.empty());
}

TEST_F(StartupTest, ThePrivacyPolicyButtonOpensTheSetAddressAndThePanelStays) {
    std::vector<std::string> opened;
    // The handler belongs to the application as a whole and holds a reference to the local
    // `opened`, so it must be cleared before this test returns.
    engine::Application::SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    assets.dataController->isDataLoaded = true;
    Boot();
    Run(0.2);
    // Changed after the scene was built, so the button has to read the address when it is pressed
    // and not keep a copy from the wiring.
    loader->privacyPolicyURL = "https://kitefight.example/other-policy";
    consent.privacyPolicy->onClick.Invoke();
    Run(0.2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://kitefight.example/other-policy"});
    EXPECT_TRUE(PanelUp());
    EXPECT_TRUE(said.empty());
    engine::Application::SetUrlHandler(nullptr);
}

TEST_F(StartupTest, ADeveloperStartSkipsTheQuestionAndGoesToItsScene) {
    // Has to be set before Boot, because the scene builder copies it into the loader. Consent is
    // left unset, which would otherwise bring up the panel.
    developerScene = gameplay;
    assets.dataController->isDataLoaded = true;
    Boot();
    // The panel never shows, in any frame before the start-up scene goes with it.
    for (int frame = 0; frame < 12; ++frame) {
        // Looks before each tick, so a panel shown for a single frame is caught too. PanelUp is
        // false once the scene has gone, which keeps the later rounds valid.
        EXPECT_FALSE(PanelUp()) << "frame " << frame;
        Tick();
    }
    EXPECT_EQ(said, std::vector<std::string>{"load Gameplay with loading screen"});
    EXPECT_FALSE(Loaded("Startup")) << "the start-up scene unloads itself";
}

// One starting state of the data folder, and whether Delete has something to report for it.
struct DeleteCase {
    const char* name;
    std::vector<std::string> present;  // files in the data folder before Delete
    bool logsDeleted;
};

class StartupDeleteTest : public StartupTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(StartupDeleteTest, DeleteRemovesTheSaveSystemsFilesAndSaysSoOnlyWhenThereWasOne) {
    // Names other than the defaults, so Delete passes only if it asks the save system for its file
    // names.
    assets.saveSystem->saveFilename = "progress.save";
    assets.saveSystem->backupSaveFilename = "progress.save.old";
    for (const std::string& name : GetParam().present) ASSERT_TRUE(engine::DataFolder::WriteText(name, "{}"));
    Boot();
    // Drops what the start logged, so the line count below covers Delete alone.
    log.Clear();

    loader->Delete();
    EXPECT_FALSE(engine::DataFolder::Exists("progress.save"));
    EXPECT_FALSE(engine::DataFolder::Exists("progress.save.old"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "deleted"), GetParam().logsDeleted ? 1 : 0);
    // The total rules out any other line as well, such as a complaint about a file that was not
    // there.
    EXPECT_EQ(log.lines().size(), GetParam().logsDeleted ? 1u : 0u);
    for (const std::string& name : GetParam().present) {
        // `rfind(prefix, 0) != 0` means the name does not begin with the prefix. "save.kite"
        // passes this filter and must still exist, although it looks much like a save file.
        if (name.rfind("progress.save", 0) != 0) {
            EXPECT_TRUE(engine::DataFolder::Exists(name)) << name;
        }
    }
}

// OnlyTheBackup is the row that fails if Delete reports on the main file alone; OtherFilesStay is
// the one that reaches the check for files that must survive.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupDeleteTest,
    ::testing::Values(DeleteCase{"NoSaveFiles", {}, false},
                      DeleteCase{"SaveAndBackup", {"progress.save", "progress.save.old"}, true},
                      DeleteCase{"OnlyTheBackup", {"progress.save.old"}, true},
                      DeleteCase{"OtherFilesStay", {"save.kite", "analytics.jsonl"}, false}),
    engine::testing::CaseName());

}  // namespace
}  // namespace kitefight
