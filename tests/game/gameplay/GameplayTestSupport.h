#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioPlayer.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/InputReader.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"

namespace kitefight::gameplaytest {

inline constexpr double kFrame = 1.0 / 60.0;

// A running world with the services gameplay needs (tweens, physics, input actions), one live
// gameplay scene and the shared player data, input reader, fight channels and tuning. The scene's parts
// come from the content's own builders and wiring, fed with `gameAssets`; the enemy template is the
// content's, with one look.
class GameplayTest : public ::testing::Test {
protected:
    GameplayTest() {
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
        engine::Random::Seed(7);
        engine::Layers::Define(EnemyKiteString::kLayerName);
        auto& assets = world.assets();
        data = &assets.Create<DataControllerSO>("PlayerData");
        input = &assets.Create<InputReader>("InputReader");
        winChannel = &assets.Create<VoidEventChannelSO>("PeechaWin");
        loseChannel = &assets.Create<VoidEventChannelSO>("PeechaLose");
        enemyLook = &assets.Create<engine::Sprite>("EnemyLook");
        tuning = &assets.Create<GameplayTuningSO>("Tuning");
        gameAssets.tuning = tuning;
        gameAssets.dataController = data;
        gameAssets.inputReader = input;
        gameAssets.PeechaWinChannel = winChannel;
        gameAssets.PeechaLoseChannel = loseChannel;
        gameAssets.enemyKiteSprites = {enemyLook};
        enemyTemplate = MakeEnemyTemplate(gameAssets);
        gameAssets.enemyTemplate = &enemyTemplate;
        world.scenes().Register("Gameplay", nullptr);
        scene = world.scenes().LoadSceneNow("Gameplay");
    }

    ~GameplayTest() override {
        world.scenes().UnloadAll();
        engine::Time::Reset();
        engine::InputDevices::Current().Reset();
    }

    void Tick() { world.Tick(kFrame); }
    // Whole frames covering `seconds` of real time (game time too, at time scale 1).
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Tick();
    }

    // Loads the gameplay scene afresh, built by `build` as the content's scene builder builds it: every
    // object wakes once the whole scene is built and wired.
    void LoadGameplay(std::function<void(engine::Scene&)> build) {
        world.scenes().UnloadAll();
        world.scenes().Register("Gameplay", std::move(build));
        scene = world.scenes().LoadSceneNow("Gameplay");
    }

    bool GameplayInputOn() const { return input->gameInput && input->gameInput->Gameplay().enabled(); }

    // An enemy as the level places it, moved so that its string runs from `anchor` to `kite` exactly.
    EnemyKite& PlaceEnemy(engine::Vector3 kite, engine::Vector3 anchor) {
        engine::GameObject& root = enemyTemplate.Instantiate(kite, engine::Quaternion::Identity(), scene);
        auto& string = *root.GetComponent<EnemyKiteString>();
        root.transform().SetPosition(kite + (kite - string.stringEndPoint->position()));
        string.SetStringStartPosition(anchor);
        return *root.GetComponent<EnemyKite>();
    }

    // Every enemy root of the scene, in placement order.
    std::vector<EnemyKite*> Enemies() const {
        std::vector<EnemyKite*> found;
        for (const auto& root : scene->roots())
            if (auto* enemy = root->GetComponent<EnemyKite>()) found.push_back(enemy);
        return found;
    }

    engine::World world;
    engine::TweenService tweens;
    engine::PhysicsWorld physics;
    engine::InputSystem inputSystem;
    engine::CaptureSink log;
    engine::Scene* scene = nullptr;
    DataControllerSO* data = nullptr;
    InputReader* input = nullptr;
    VoidEventChannelSO* winChannel = nullptr;
    VoidEventChannelSO* loseChannel = nullptr;
    engine::Sprite* enemyLook = nullptr;
    GameplayTuningSO* tuning = nullptr;
    GameplayAssets gameAssets;
    engine::ObjectTemplate enemyTemplate;
};

// Counts the raises of a channel while it lives.
class RaiseCounter {
public:
    explicit RaiseCounter(VoidEventChannelSO& channel) : _channel(&channel) {
        _channel->OnEventRaised.Add(this, [this] { ++count; });
    }
    ~RaiseCounter() { _channel->OnEventRaised.Remove(this); }
    RaiseCounter(const RaiseCounter&) = delete;
    RaiseCounter& operator=(const RaiseCounter&) = delete;

    int count = 0;

private:
    VoidEventChannelSO* _channel;
};

// The player's side, built by the content's rig and HUD builders and wired by its wiring: the pivot at
// the origin looking along +z with the manager, the string and its line; the hand at the pivot; the
// kite `startLength` ahead, its string tied at its centre; the fight's announcement picture, hint and
// progress bar hidden; effect cues recorded in `sounds`.
class PlayerKiteTest : public GameplayTest {
protected:
    static constexpr float kStartLength = 30.f;

    PlayerKiteTest() {
        auto& assets = world.assets();
        sfxChannel = &assets.Create<AudioCueEventChannelSO>("Sfx");
        sfxChannel->OnAudioCuePlayRequested.Add(
            this, [this](AudioCueSO* cue, AudioConfigurationSO*, engine::Vector3) {
                sounds.push_back(cue);
                return AudioCueKey(static_cast<int32_t>(sounds.size()), cue);
            });
        duringCue = &assets.Create<AudioCueSO>("DuringPeecha");
        wonCue = &assets.Create<AudioCueSO>("PeechaWon");
        lostCue = &assets.Create<AudioCueSO>("PeechaLost");
        reelMat = &assets.Create<engine::Material>("Reel");
        kiteLook = &assets.Create<engine::Sprite>("PlayerLook");
        data->selectedKite = kiteLook;
        data->selectedReelColor = {0.2f, 0.4f, 0.6f, 0.8f};
        data->showTutorial = false;

        // The geometry these tests measure in, and the handling they were written for.
        tuning->pivotPosition = {0.f, 0.f, 0.f};
        tuning->startPitch = 0.f;
        tuning->startStringLength = kStartLength;
        tuning->stringTie = 0.f;
        tuning->movementSpeed = 40.f;
        tuning->rotationSpeed = 180.f;
        tuning->releaseSpeed = 8.f;
        tuning->speedMultiplier = 1.f;
        gameAssets.reelMat = reelMat;
        gameAssets.sfxChannel = sfxChannel;
        gameAssets.duringPeechaSFX = duringCue;
        gameAssets.peechaWonSFX = wonCue;
        gameAssets.peechaLostSFX = lostCue;

        LoadGameplay([this](engine::Scene& built) {
            rig = BuildPlayerRig(built, gameAssets);
            AudioPlayer& player = BuildAudioPlayer(built);
            hud = BuildHud(world.assets(), BuildGameplayCanvas(built), gameAssets);
            WireAudioPlayer(player, gameAssets);
            WirePlayer(rig, hud, player, gameAssets);
        });
        pivot = rig.pivot;
        kite = rig.kite;
        announce = hud.peechaStartImage;
        hint = hud.peechaTutorial;
        animator = rig.kiteAnimator;
        slider = hud.progress;
        line = rig.line;
        manager = rig.manager;
        string = rig.string;
    }

    void Move(engine::Vector2 v) { input->MoveEvent.Invoke(v); }
    float Pitch() const {
        return PlayerKiteManager::GetSignedEulerAngles(pivot->transform().eulerAngles().x);
    }
    float Yaw() const { return PlayerKiteManager::GetSignedEulerAngles(pivot->transform().eulerAngles().y); }
    float Length() const { return kite->transform().localPosition().z; }
    float Roll() const {
        return PlayerKiteManager::GetSignedEulerAngles(kite->transform().localEulerAngles().z);
    }
    int SoundsOf(const AudioCueSO* cue) const {
        int n = 0;
        for (const AudioCueSO* s : sounds) n += s == cue ? 1 : 0;
        return n;
    }

    AudioCueEventChannelSO* sfxChannel = nullptr;
    AudioCueSO* duringCue = nullptr;
    AudioCueSO* wonCue = nullptr;
    AudioCueSO* lostCue = nullptr;
    engine::Material* reelMat = nullptr;
    engine::Sprite* kiteLook = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* kite = nullptr;
    engine::GameObject* announce = nullptr;
    engine::GameObject* hint = nullptr;
    engine::Animator* animator = nullptr;
    engine::Slider* slider = nullptr;
    engine::LineRenderer* line = nullptr;
    PlayerKiteManager* manager = nullptr;
    PlayerKiteString* string = nullptr;
    std::vector<AudioCueSO*> sounds;
    PlayerRig rig;
    Hud hud;
};

}  // namespace kitefight::gameplaytest
