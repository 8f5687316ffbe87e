/*
 * Sets up a small world in which a real SceneLoader can be driven frame by frame and watched from
 * outside. The constructor creates the channels and scene descriptors, registers the scenes, wires
 * the loader and then listens on the channels the loader sends on. A test raises loadMenu or
 * loadGameplay, advances time with Tick, Run or RunUntilIdle, and reads the outcome from the
 * recorded messages, the scene queries and the SceneMarker counts. The markers tell a reloaded
 * scene from one that merely stayed, which a scene's name cannot do.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/time/Time.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatVariableSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/scenes/SceneLoader.h"
#include "tests/support/FreshServices.h"

namespace kitefight::sceneflowtest {

inline constexpr double kFrame = 1.0 / 60.0;

// Marks a content scene's instance: it counts itself in and out, so a test sees a scene that was
// unloaded and a fresh one that came in its place.
struct SceneMarker : engine::Component {
    static inline int alive = 0;
    static inline int made = 0;
    int serial = 0;
    void Awake() override {
        ++alive;
        // Numbered from 1 in order of creation, so a second instance of the same scene gets a
        // higher number than the first.
        serial = ++made;
    }
    void OnDestroy() override { --alive; }
};

// A persistent-managers scene with a scene loader wired to the fixture's own assets, two content
// scenes ("Menu", "Gameplay") and a descriptor for a scene the build does not have. Every message the
// loader sends is recorded with the real time it was sent at.
class SceneLoaderTest : public engine::testing::ServicesTest {
protected:
    struct Message {
        std::string what;
        double realTime;
    };

    SceneLoaderTest() {
        // The counters are static and outlive a fixture; without the reset a test would start with
        // the counts of the one before it.
        SceneMarker::alive = 0;
        SceneMarker::made = 0;
        auto& reg = world.assets();
        progress = &reg.Create<FloatVariableSO>("SceneLoadProgress");
        loadMenu = &reg.Create<LoadEventChannelSO>("LoadMenu");
        loadGameplay = &reg.Create<LoadEventChannelSO>("LoadGameplay");
        toggle = &reg.Create<BoolEventChannelSO>("ToggleLoadingScreen");
        ready = &reg.Create<VoidEventChannelSO>("SceneReady");
        fade = &reg.Create<FadeEventChannelSO>("Fade");
        menu = &Descriptor("MenuScene", "Menu");
        gameplay = &Descriptor("GameplayScene", "Gameplay");
        // Missing because no scene is registered under this name below; the descriptor itself is a
        // valid asset.
        missing = &Descriptor("MissingScene", "NotInTheBuild");

        // Builds the content of both scenes. Each load that runs it makes a new marker, so
        // SceneMarker::made counts loads.
        auto content = [](engine::Scene& scene) { scene.CreateObject("Marker").AddComponent<SceneMarker>(); };
        world.scenes().Register("Managers", nullptr);
        world.scenes().Register("Menu", content);
        world.scenes().Register("Gameplay", content);
        managers = world.scenes().LoadSceneNow("Managers");

        engine::GameObject& object = managers->CreateObject("SceneLoader");
        // Inactive until the fields are set, so the loader first becomes active with its channels
        // in place.
        object.SetActive(false);
        loader = &object.AddComponent<SceneLoader>();
        loader->sceneLoadProgress = progress;
        loader->loadMenu = loadMenu;
        loader->loadGameplay = loadGameplay;
        loader->toggleLoadingScreen = toggle;
        loader->onSceneReady = ready;
        loader->fadeRequestChannel = fade;
        object.SetActive(true);

        toggle->OnEventRaised.Add(
            this, [this](bool on) { Record(on ? "loading screen on" : "loading screen off"); });
        ready->OnEventRaised.Add(this, [this] { Record("scene ready"); });
        fade->OnEventRaised.Add(this, [this](bool fadeIn, float duration, engine::Color color) {
            // The text is what tests compare. std::to_string(0.5f) gives "0.500000", cut to "0.5";
            // a duration of 10 or more would lose its decimals. An alpha of exactly 0 reads as
            // transparent, and every other alpha as opaque.
            Record(std::string(fadeIn ? "fade in " : "fade out ") + std::to_string(duration).substr(0, 3) +
                   (color.a == 0.f ? " transparent" : " opaque"));
        });
    }

    ~SceneLoaderTest() override {
        // The listeners capture this fixture, while the channels belong to the base's world and
        // outlive it. They go before the scenes are unloaded, so nothing raised during the unload
        // is recorded.
        toggle->OnEventRaised.Remove(this);
        ready->OnEventRaised.Remove(this);
        fade->OnEventRaised.Remove(this);
        world.scenes().UnloadAll();
    }

    GameSceneSO& Descriptor(const char* asset, const char* sceneName) {
        auto& scene = world.assets().Create<GameSceneSO>(asset);
        scene.sceneName = sceneName;
        return scene;
    }

    void Record(std::string what) {
        messages.push_back({std::move(what), engine::Time::realtimeSinceStartup()});
    }

    // Drops the times, so a test can compare the whole sequence of texts and thereby also prove
    // that nothing else was sent.
    std::vector<std::string> Said() const {
        std::vector<std::string> said;
        for (const Message& m : messages) said.push_back(m.what);
        return said;
    }
    // Gives the first match, or null if the message was not sent. The pointer is into the vector:
    // a later message or a clear can invalidate it, so look it up again after ticking.
    const Message* Find(const std::string& what) const {
        for (const Message& m : messages)
            if (m.what == what) return &m;
        return nullptr;
    }

    void Tick() { world.Tick(kFrame); }
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Tick();
    }
    // Frames until the loader is idle again (at most `seconds`).
    void RunUntilIdle(double seconds = 10.0) {
        // Stops at the limit without failing, so the caller has to check the outcome. Returns at
        // once if no load is running, hence the request must be raised first.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && loader->isLoading; ++i) Tick();
    }
    std::string ActiveScene() const {
        engine::Scene* active = world.scenes().GetActiveScene();
        return active ? active->name() : std::string();
    }
    bool Loaded(const char* name) const { return world.scenes().GetSceneByName(name) != nullptr; }

    FloatVariableSO* progress = nullptr;
    LoadEventChannelSO* loadMenu = nullptr;
    LoadEventChannelSO* loadGameplay = nullptr;
    BoolEventChannelSO* toggle = nullptr;
    VoidEventChannelSO* ready = nullptr;
    FadeEventChannelSO* fade = nullptr;
    GameSceneSO* menu = nullptr;
    GameSceneSO* gameplay = nullptr;
    GameSceneSO* missing = nullptr;
    engine::Scene* managers = nullptr;
    SceneLoader* loader = nullptr;
    std::vector<Message> messages;
};

}  // namespace kitefight::sceneflowtest
