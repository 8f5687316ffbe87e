/*
 * Checks the component that asks for a scene's music when the scene is ready, and plays music or
 * effects on demand. The fixture wires a player to one music and one effects channel, and records
 * what arrives on each instead of playing it. Every test switches the player's object on itself,
 * because subscribing to the scene-ready event follows the object's active state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioPlayer.h"
#include "game/core/GameSceneSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {
namespace {

// Keeps the arguments of one play request, so tests can check which cue, settings and position
// were sent.
struct Request {
    AudioCueSO* cue;
    AudioConfigurationSO* config;
    engine::Vector3 position;
};

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& assets = world.assets();
        sceneReady = &assets.Create<VoidEventChannelSO>("SceneReady");
        musicChannel = &assets.Create<AudioCueEventChannelSO>("Music");
        sfxChannel = &assets.Create<AudioCueEventChannelSO>("SFX");
        musicConfig = &assets.Create<AudioConfigurationSO>("MusicConfig");
        sfxConfig = &assets.Create<AudioConfigurationSO>("SfxConfig");
        theme = &assets.Create<AudioCueSO>("Theme");
        hit = &assets.Create<AudioCueSO>("Hit");
        auto* clip = &assets.Create<engine::AudioClip>("Clip");
        // Both cues need a clip, since the channel refuses a cue without any before its handlers
        // see it. One clip can serve both.
        theme->audioClipsGroup.audioClips.push_back(clip);
        hit->audioClipsGroup.audioClips.push_back(clip);
        menuScene = &assets.Create<GameSceneSO>("Menu");
        menuScene->musicTrack = theme;
        Listen(*musicChannel, musicRequests);
        Listen(*sfxChannel, sfxRequests);

        world.scenes().Register("Menu", [](engine::Scene&) {});
        scene = world.scenes().LoadSceneNow("Menu");
        object = &scene->CreateObject("AudioPlayer");
        // The object is switched off before the component is added, so the player does not become
        // enabled until its fields are set and a test activates it.
        object->SetActive(false);
        player = &object->AddComponent<AudioPlayer>();
        player->_musicAudioConfig = musicConfig;
        player->_sfxAudioConfig = sfxConfig;
        // The scene descriptor is left unset here; tests that want scene music assign it before
        // activation.
        player->_onSceneReady = sceneReady;
        player->_playMusicOn = musicChannel;
        player->playSfxOn = sfxChannel;
    }

    void Listen(AudioCueEventChannelSO& channel, std::vector<Request>& into) {
        // The address of the vector identifies the subscriber. The lambda writes through a
        // reference, so the vector must live for as long as the channel may raise events.
        channel.OnAudioCuePlayRequested.Add(
            &into, [&into](AudioCueSO* c, AudioConfigurationSO* s, engine::Vector3 p) {
                into.push_back({c, s, p});
                // The size is read after the push, so the first request gets key 1, which cannot
                // be mistaken for Invalid.
                return AudioCueKey(static_cast<int32_t>(into.size()), c);
            });
    }

    engine::World world;
    engine::CaptureSink log;
    VoidEventChannelSO* sceneReady = nullptr;
    AudioCueEventChannelSO* musicChannel = nullptr;
    AudioCueEventChannelSO* sfxChannel = nullptr;
    AudioConfigurationSO* musicConfig = nullptr;
    AudioConfigurationSO* sfxConfig = nullptr;
    AudioCueSO* theme = nullptr;
    AudioCueSO* hit = nullptr;
    GameSceneSO* menuScene = nullptr;
    engine::Scene* scene = nullptr;
    engine::GameObject* object = nullptr;
    AudioPlayer* player = nullptr;
    std::vector<Request> musicRequests, sfxRequests;
};

TEST_F(AudioPlayerTest, SceneReadyRequestsTheSceneMusicWithTheMusicSettings) {
    player->_thisSceneSO = menuScene;
    object->SetActive(true);
    sceneReady->RaiseEvent();
    ASSERT_EQ(musicRequests.size(), 1u);
    EXPECT_EQ(musicRequests[0].cue, theme);
    EXPECT_EQ(musicRequests[0].config, musicConfig);
    // The player sends the origin as the position.
    EXPECT_EQ(musicRequests[0].position, (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(sfxRequests.empty());
}

TEST_F(AudioPlayerTest, PlayerWithoutSceneDescriptorIgnoresSceneReady) {
    object->SetActive(true);
    sceneReady->RaiseEvent();
    EXPECT_TRUE(musicRequests.empty());
    // A missing scene descriptor is a normal setup, so nothing is logged either.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioPlayerTest, SubscribedOnlyWhileEnabledAndOnceAfterReenabling) {
    player->_thisSceneSO = menuScene;
    object->SetActive(true);
    object->SetActive(false);
    // The event is raised while the object is off. It must neither start music now nor be made up
    // for later, so the one request counted below comes from the second raise.
    sceneReady->RaiseEvent();
    EXPECT_TRUE(musicRequests.empty());
    object->SetActive(true);
    sceneReady->RaiseEvent();
    EXPECT_EQ(musicRequests.size(), 1u);
    // Checks the list directly, since a handler left over from the first activation would make
    // this 2.
    EXPECT_EQ(sceneReady->OnEventRaised.size(), 1u);
}

TEST_F(AudioPlayerTest, OnDemandRequestsGoToTheirChannelsWithTheirSettings) {
    object->SetActive(true);
    // The cue passed in is not the scene's theme, and no scene-ready event is raised, so both
    // requests come from these direct calls.
    player->PlayMusic(hit);
    player->PlaySfx(hit);
    ASSERT_EQ(musicRequests.size(), 1u);
    ASSERT_EQ(sfxRequests.size(), 1u);
    EXPECT_EQ(musicRequests[0].config, musicConfig);
    EXPECT_EQ(sfxRequests[0].cue, hit);
    EXPECT_EQ(sfxRequests[0].config, sfxConfig);
    EXPECT_EQ(sfxRequests[0].position, (engine::Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace kitefight
