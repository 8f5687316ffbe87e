/*
 * Checks when the menu's jukebox asks for music, which cue it asks for, and how its dialog opens
 * and closes. A handler on the music channel takes the place of an audio manager: it appends the
 * requested cue to a vector, so the tests compare requests rather than sound. They load a scene,
 * clear the requests that loading may have caused, then click a button or raise the scene-ready
 * channel. One test leaves the channel aside and counts button presses over many jukeboxes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/Jukebox.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {
namespace {

// The menu's jukebox as the content builds it, with the music channel recorded.
class JukeboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        auto& reg = world.assets();
        // This asset belongs to the registry and not to a scene, so it keeps its state when
        // LoadMenu unloads and rebuilds the menu.
        data = &reg.Create<DataControllerSO>(assets::DataController);
        CreateAudioAssets(reg);
        sceneReady = &reg.Get<VoidEventChannelSO>(assets::SceneReadyChannel);
        reg.Get<AudioCueEventChannelSO>(assets::MusicChannel)
            .OnAudioCuePlayRequested.Add(this,
                                         [this](AudioCueSO* cue, AudioConfigurationSO*, engine::Vector3) {
                                             requests.push_back(cue);
                                             // No emitter stands behind a request here, so there
                                             // is no valid key to hand back.
                                             return AudioCueKey::Invalid;
                                         });
        // The builder runs again on each load, so parts points into the newest menu. A pointer
        // copied out of it before a LoadMenu must not be used afterwards.
        world.scenes().Register("MainMenu", [this](engine::Scene& scene) {
            engine::GameObject& canvas = scene.CreateObject("Canvas");
            AudioPlayer& player = BuildAudioPlayer(canvas, world.assets(), nullptr);
            parts = BuildJukebox(canvas, world.assets(), player);
        });
        theme = &reg.Get<AudioCueSO>(assets::MenuThemeMusic);
    }
    // The handler is removed while requests still exists. Members are destroyed in reverse order,
    // so requests goes before world, and a handler left on the channel would refer to a dead
    // vector.
    void TearDown() override {
        world.scenes().UnloadAll();
        world.assets().Get<AudioCueEventChannelSO>(assets::MusicChannel).OnAudioCuePlayRequested.Remove(this);
    }

    // Unloading first leaves a single menu however often this is called. The music button may be
    // clicked during the tick, so tests that check requests clear them after this call.
    void LoadMenu() {
        world.scenes().UnloadAll();
        world.scenes().LoadSceneNow("MainMenu");
        world.Tick(1.0 / 60.0);  // Start
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) world.Tick(1.0 / 60.0);
    }

    engine::World world;
    engine::TweenService tweens;
    DataControllerSO* data = nullptr;
    VoidEventChannelSO* sceneReady = nullptr;
    AudioCueSO* theme = nullptr;
    JukeboxParts parts;
    std::vector<AudioCueSO*> requests;
};

TEST_F(JukeboxTest, TheThemeIsRequestedOncePerRunWhenTheMenuIsFirstReady) {
    // Whether the music button is clicked at start is drawn at random, so a fixed seed makes the
    // run repeatable.
    engine::Random::Seed(1);
    LoadMenu();
    requests.clear();  // whatever the music button asked for at start
    sceneReady->RaiseEvent();
    EXPECT_EQ(requests, std::vector<AudioCueSO*>{theme});
    EXPECT_TRUE(data->isMusicPlaying);
    // The menu is rebuilt with new components, so what holds back a second request has to live
    // outside the scene.
    LoadMenu();
    requests.clear();
    sceneReady->RaiseEvent();
    EXPECT_TRUE(requests.empty()) << "a second visit of the menu does not ask again";
}

TEST_F(JukeboxTest, TheMusicButtonIsPressedInAboutFourStartsOutOfFive) {
    engine::Random::Seed(42);
    constexpr int kStarts = 1000;
    int pressed = 0;
    world.scenes().Register("Jukeboxes", [&pressed](engine::Scene& scene) {
        for (int i = 0; i < kStarts; ++i) {
            engine::GameObject& object = scene.CreateObject("Jukebox");
            auto& button = object.AddComponent<engine::Button>();
            button.onClick.Add(&button, [&pressed] { ++pressed; });
            // The button is assigned before the first tick, in which the jukebox may click it.
            object.AddComponent<Jukebox>().MusicButton = &button;
        }
    });
    world.scenes().LoadSceneNow("Jukeboxes");
    world.Tick(1.0 / 60.0);
    // Accepts 760 to 840 presses out of 1000. With a chance of 0.8 the standard deviation is about
    // 0.013, so the tolerance is roughly three of them.
    EXPECT_NEAR(static_cast<double>(pressed) / kStarts, 0.8, 0.04);
}

TEST_F(JukeboxTest, TheMenusMusicButtonAsksForTheTheme) {
    requests.clear();
    LoadMenu();
    // Drops what the load itself asked for, so that the vector holds only the result of the click
    // below.
    requests.clear();
    parts.jukebox->MusicButton->onClick.Invoke();
    EXPECT_EQ(requests, std::vector<AudioCueSO*>{theme});
}

TEST_F(JukeboxTest, TheDialogScalesInAndOutAndItsButtonsPlayTheirTracks) {
    LoadMenu();
    EXPECT_FALSE(parts.panel->activeSelf());
    parts.openButton->onClick.Invoke();
    EXPECT_TRUE(parts.panel->activeSelf());
    Run(0.25);
    EXPECT_GT(parts.dialog->localScale().x, 0.5f);
    Run(0.3);
    // The two runs add up to 33 ticks, or 0.55 s, by which time the opening tween has reached full
    // scale.
    EXPECT_NEAR(parts.dialog->localScale().x, 1.f, 1e-4f);

    requests.clear();
    parts.trackButtons[2]->onClick.Invoke();
    // An ASSERT stops the test here, because front() on an empty vector is undefined.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front(), &world.assets().Get<AudioCueSO>(assets::SummerBreezeMusic));

    parts.closeButton->onClick.Invoke();
    // Closing is caught on both sides of its end: after 0.4 s the panel is still shown, and after
    // 0.55 s in all it is hidden.
    Run(0.4);
    EXPECT_TRUE(parts.panel->activeSelf()) << "hidden only when the scale tween is done";
    Run(0.15);
    EXPECT_FALSE(parts.panel->activeSelf());
    EXPECT_NEAR(parts.dialog->localScale().x, 0.f, 1e-4f);
}

}  // namespace
}  // namespace kitefight
