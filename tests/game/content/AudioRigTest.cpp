/*
 * Runs the audio manager together with the audio players and the jukebox that ask it for music,
 * with their scenes loaded side by side. A scene-ready event or a click on a track button leads to
 * a request, the manager plays the cue on its music emitter, and the tests read the clip back from
 * there. The manager's scene is loaded in SetUp, so it is already there when a content scene sends
 * a request. No output device is set, so sounds are timed but their samples are not needed.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/Jukebox.h"
#include "game/audio/SoundEmitter.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {
namespace {

// The builders as the scenes use them: the manager in the persistent scene answers the audio
// players and the jukebox of the content scenes.
class AudioRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        auto& reg = world.assets();
        reg.Create<DataControllerSO>(assets::DataController);
        CreateSounds(reg);
        world.scenes().Register("PersistentManagers", [this](engine::Scene& scene) {
            manager = &BuildAudioManager(scene.CreateObject("Managers"), world.assets());
        });
        world.scenes().Register("MainMenu", [this](engine::Scene& scene) {
            engine::GameObject& canvas = scene.CreateObject("Canvas");
            // The player is built as an argument, so it exists before the jukebox that is given
            // it.
            jukebox = BuildJukebox(canvas, world.assets(), BuildAudioPlayer(canvas, world.assets(), nullptr));
        });
        world.scenes().LoadSceneNow("PersistentManagers");
    }
    // Unloads the scenes while the audio system and the tweens still exist. Members are destroyed
    // in reverse order, so both would be gone by the time the world is destroyed.
    void TearDown() override { world.scenes().UnloadAll(); }

    // Null stands both for no music emitter and for one that has stopped, so a comparison with a
    // clip fails in either case.
    engine::AudioClip* Playing() const {
        SoundEmitter* music = manager->musicSoundEmitter();
        return music && music->IsPlaying() ? music->GetClip() : nullptr;
    }
    // The cue must have at least one clip, as front() on an empty list is undefined.
    engine::AudioClip* FirstClip(const char* cue) {
        return world.assets().Get<AudioCueSO>(cue).audioClipsGroup.audioClips.front();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) world.Tick(1.0 / 60.0);
    }

    engine::World world;
    engine::AudioSystem audio;
    engine::TweenService tweens;
    AudioManager* manager = nullptr;
    JukeboxParts jukebox;
};

TEST_F(AudioRigTest, TheMenuThemePlaysWhenTheMenuIsReadyAndTheJukeboxChangesTrack) {
    world.scenes().LoadSceneNow("MainMenu");
    // Six ticks let the menu's components start before the event is raised.
    Run(0.1);
    world.assets().Get<VoidEventChannelSO>(assets::SceneReadyChannel).RaiseEvent();
    // Checked without a tick in between, so the request has to reach the manager within the
    // RaiseEvent call.
    EXPECT_EQ(Playing(), FirstClip(assets::MenuThemeMusic));

    jukebox.openButton->onClick.Invoke();
    jukebox.trackButtons[3]->onClick.Invoke();
    EXPECT_EQ(Playing(), FirstClip(assets::KiteFestivalMusic));
    Run(2.1);
    // The music is still playing here, so an empty vault also shows that the music emitter is not
    // kept in it.
    EXPECT_EQ(manager->soundEmitterVault().size(), 0u) << "the button clicks' sounds ended and were let go";
    // With no output (a headless run) nothing reads a sample: timing needs only the lengths.
    for (const engine::AudioClip* clip : world.assets().All<engine::AudioClip>())
        EXPECT_TRUE(clip->pending()) << clip->name() << " was synthesised though nothing sounds it";
}

TEST_F(AudioRigTest, TheGameplaySceneMusicComesThroughItsAudioPlayer) {
    auto& gameplay = world.assets().Create<GameSceneSO>("GameplayScene");
    // The track is set on the scene asset, and the player finds it through the pointer it is built
    // with. The menu's player gets null there.
    gameplay.musicTrack = &world.assets().Get<AudioCueSO>(assets::GameplayMusic);
    world.scenes().Register("Gameplay", [this, &gameplay](engine::Scene& scene) {
        BuildAudioPlayer(scene.CreateObject("Audio"), world.assets(), &gameplay);
    });
    world.scenes().LoadSceneNow("Gameplay");
    // No tick comes between the load and this event, so the player has to be listening as soon as
    // its scene is loaded.
    world.assets().Get<VoidEventChannelSO>(assets::SceneReadyChannel).RaiseEvent();
    EXPECT_EQ(Playing(), FirstClip(assets::GameplayMusic));
    EXPECT_TRUE(manager->musicSoundEmitter()->audioSource()->unscaledTime) << "music goes on in a pause";
}

}  // namespace
}  // namespace kitefight
