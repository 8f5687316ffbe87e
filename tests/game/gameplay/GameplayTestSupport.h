#pragma once

#include <gtest/gtest.h>

#include <cmath>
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
// gameplay scene and the shared player data, input reader and fight channels.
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
        world.scenes().Register("Gameplay", nullptr);
        scene = world.scenes().LoadSceneNow("Gameplay");
        enemyTemplate =
            engine::ObjectTemplate("Enemy", [this](engine::GameObject& root) { BuildEnemy(root); });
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

    bool GameplayInputOn() const { return input->gameInput && input->gameInput->Gameplay().enabled(); }

    // An enemy as the level places it: the kite at `kite`, its string anchored at `anchor`.
    EnemyKite& PlaceEnemy(engine::Vector3 kite, engine::Vector3 anchor) {
        engine::GameObject& root = enemyTemplate.Instantiate(kite, engine::Quaternion::Identity(), scene);
        root.GetComponent<EnemyKiteString>()->SetStringStartPosition(anchor);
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
    engine::ObjectTemplate enemyTemplate;

private:
    // Root: string line, EnemyKiteString, EnemyKite; children "Kite" (the string's end) and "Anchor".
    void BuildEnemy(engine::GameObject& root) {
        auto& line = root.AddComponent<engine::LineRenderer>();
        engine::GameObject& kite = root.CreateChild("Kite");
        auto& look = kite.AddComponent<engine::SpriteRenderer>();
        engine::GameObject& anchor = root.CreateChild("Anchor");
        auto& string = root.AddComponent<EnemyKiteString>();
        string.lineRenderer = &line;
        string.stringStartPoint = &anchor.transform();
        string.stringEndPoint = &kite.transform();
        auto& enemy = root.AddComponent<EnemyKite>();
        enemy.kiteTransform = &kite.transform();
        enemy.kiteRenderer = &look;
        enemy.availableKites = {enemyLook};
    }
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

// The player's side: the pivot at the origin looking along +z with the manager, the string and its
// line; the hand at the pivot; the kite `startLength` ahead; the fight's announcement picture, hint
// and progress bar hidden; effect cues recorded in `sounds`.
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

        pivot = &scene->CreateObject("Pivot");
        pivot->SetActive(false);  // wired first, then woken like a loaded scene
        engine::GameObject& hand = pivot->CreateChild("Hand");
        kite = &pivot->CreateChild("Kite");
        kite->transform().SetLocalPosition({0.f, 0.f, kStartLength});
        auto& look = kite->AddComponent<engine::SpriteRenderer>();
        animator = &kite->AddComponent<engine::Animator>();
        animator->SetEnabled(false);
        engine::GameObject& sfx = scene->CreateObject("AudioPlayer");
        auto& player = sfx.AddComponent<AudioPlayer>();
        player.playSfxOn = sfxChannel;
        announce = &scene->CreateObject("PeechaStartImage");
        announce->SetActive(false);
        hint = &scene->CreateObject("PeechaTutorial");
        hint->SetActive(false);
        engine::GameObject& bar = scene->CreateObject("PeechaProgress");
        slider = &bar.AddComponent<engine::Slider>();
        bar.SetActive(false);

        line = &pivot->AddComponent<engine::LineRenderer>();
        manager = &pivot->AddComponent<PlayerKiteManager>();
        manager->dataController = data;
        manager->inputReader = input;
        manager->kiteRenderer = &look;
        manager->reelMat = reelMat;
        manager->audioPlayer = &player;
        manager->duringPeechaSFX = duringCue;
        manager->peechaWonSFX = wonCue;
        manager->peechaLostSFX = lostCue;
        manager->kiteAnimator = animator;
        manager->peechaTutorial = hint;
        manager->PeechaStartImage = announce;
        manager->peechaProgressSlider = slider;
        manager->kite = &kite->transform();
        manager->movementSpeed = 40.f;
        manager->rotationSpeed = 180.f;
        manager->releaseSpeed = 8.f;
        manager->speedMultiplier = 1.f;
        manager->PeechaWinChannel = winChannel;
        manager->PeechaLoseChannel = loseChannel;
        string = &pivot->AddComponent<PlayerKiteString>();
        string->lineRenderer = line;
        string->stringStartPoint = &hand.transform();
        string->stringEndPoint = &kite->transform();
        string->enemyStringLayer = engine::Layers::GetMask({EnemyKiteString::kLayerName});
        pivot->SetActive(true);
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
};

}  // namespace kitefight::gameplaytest
