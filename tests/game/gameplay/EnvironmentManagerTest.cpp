/*
 * Checks how an EnvironmentManager applies the chosen environment's sky, ground colour and texture
 * on its first frame. The fixture creates the materials and two environments in the world's
 * assets, and StartScene() adds a manager to the current scene and runs one frame. The skybox
 * setting is static and the materials outlive a scene, so a look stays until something overwrites
 * it.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/core/EnvironmentSO.h"
#include "game/gameplay/EnvironmentManager.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace kitefight::gameplaytest {
namespace {

class EnvironmentManagerTest : public GameplayTest {
protected:
    EnvironmentManagerTest() {
        auto& assets = world.assets();
        ground = &assets.Create<engine::Material>("Ground", engine::Color{0.1f, 0.2f, 0.3f, 1.f});
        surroundings = &assets.Create<engine::Material>("Surroundings");
        sceneSky = &assets.Create<engine::Material>("SceneSky");
        // A static setting shared by the whole test program, which is why the destructor clears
        // it: otherwise it would keep pointing at a material from a finished test.
        engine::RenderSettings::skybox = sceneSky;
        dusk = &MakeEnvironment("Dusk", {0.5f, 0.3f, 0.2f, 1.f});
        meadow = &MakeEnvironment("Meadow", {0.2f, 0.7f, 0.3f, 1.f});
    }
    ~EnvironmentManagerTest() override { engine::RenderSettings::skybox = nullptr; }

    EnvironmentSO& MakeEnvironment(const std::string& name, engine::Color groundColor) {
        auto& assets = world.assets();
        auto& env = assets.Create<EnvironmentSO>(name);
        env.skyboxMaterial = &assets.Create<engine::Material>(name + "Sky");
        // The size does not matter here; the tests compare only the texture's address.
        env.envTexture = &assets.Create<engine::Texture>(name + "Texture", 4, 4);
        env.groundColor = groundColor;
        return env;
    }

    // A gameplay scene start: the manager's first frame.
    void StartScene() {
        engine::GameObject& object = scene->CreateObject("Environment");
        // Kept inactive while the fields are filled in, so the manager already has its data and
        // materials when it is switched on.
        object.SetActive(false);
        auto& manager = object.AddComponent<EnvironmentManager>();
        manager.dataController = data;
        manager.envMat = surroundings;
        manager.groundMat = ground;
        object.SetActive(true);
        Tick();
    }

    engine::Material* ground = nullptr;
    engine::Material* surroundings = nullptr;
    engine::Material* sceneSky = nullptr;
    EnvironmentSO* dusk = nullptr;
    EnvironmentSO* meadow = nullptr;
};

TEST_F(EnvironmentManagerTest, TheChosenEnvironmentDressesTheSceneFromItsFirstFrame) {
    data->selectedEnvironment = dusk;
    StartScene();
    EXPECT_EQ(engine::RenderSettings::skybox, dusk->skyboxMaterial);
    EXPECT_EQ(ground->color, dusk->groundColor);
    EXPECT_EQ(surroundings->mainTexture, dusk->envTexture);

    // Another choice, the level played again.
    data->selectedEnvironment = meadow;
    // The ground and surroundings materials survive the unload still dressed as Dusk, so the
    // checks below show that Meadow really overwrites them.
    world.scenes().UnloadAll();
    // StartScene() builds in `scene`, which has to point at the new scene before the call.
    scene = world.scenes().LoadSceneNow("Gameplay");
    StartScene();
    EXPECT_EQ(engine::RenderSettings::skybox, meadow->skyboxMaterial);
    EXPECT_EQ(ground->color, meadow->groundColor);
    EXPECT_EQ(surroundings->mainTexture, meadow->envTexture);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EnvironmentManagerTest, WithNoEnvironmentChosenTheSceneKeepsItsOwnLookAndSaysSo) {
    data->selectedEnvironment = nullptr;
    StartScene();
    // A second frame, to show that the warning is given once and not on each frame.
    Tick();
    EXPECT_EQ(engine::RenderSettings::skybox, sceneSky);
    EXPECT_EQ(ground->color, (engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_EQ(surroundings->mainTexture, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, EnvironmentManager::kNoEnvironmentWarning), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace kitefight::gameplaytest
