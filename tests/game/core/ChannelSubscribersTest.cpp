/*
 * Checks that six subscriptions reach their component only while it is enabled, and that the
 * channel drops its entry otherwise. Each make function builds one component in the fixture's
 * scene and returns a Subscriber, whose closures raise the channel and turn the component's
 * reaction into a number. The one parameterised test takes those closures through the enabled,
 * ended and restored states, for every pairing of component and way of ending. The closures refer
 * to the fixture and to objects in its world, so they are usable only inside the test that made
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioPlayer.h"
#include "game/core/DataControllerSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/InputReader.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/sandbox/SandboxPivot.h"
#include "tests/support/FreshServices.h"

namespace kitefight {
namespace {

// One of the game's components that subscribes to a channel in OnEnable, as its scene sets it up.
struct Subscriber {
    engine::Component* component = nullptr;
    // Raises the channel once; returns how many times that raise reached the component.
    std::function<int()> raise;
    // True while the channel's list holds an entry of the component.
    std::function<bool()> listed;
};

// Declared early to break a cycle: SubscriberCase names the fixture in a function signature, while
// the fixture's base class takes SubscriberCase as a parameter.
class ChannelSubscribersTest;

struct SubscriberCase {
    const char* name;
    Subscriber (*make)(ChannelSubscribersTest&);
};

// How the component stops being enabled, and how it comes back.
struct EndCase {
    // restore has to reverse the same switch that end flipped, the component's own or its
    // object's. Both are plain function pointers, so the lambdas given for them cannot capture
    // anything.
    const char* name;
    void (*end)(engine::Component&);
    void (*restore)(engine::Component&);
};

// The shared assets the subscribers listen on, fresh process services (with a data folder of its own
// for the save manager), and a live scene to put each subscriber in. Every subscriber's object is built
// inactive and woken once its settings are in place.
class ChannelSubscribersTest : public ::testing::TestWithParam<std::tuple<SubscriberCase, EndCase>> {
public:
    ChannelSubscribersTest() {
        auto& assets = world.assets();
        data = &assets.Create<DataControllerSO>("PlayerData");
        input = &assets.Create<InputReader>("InputReader");
        winChannel = &assets.Create<VoidEventChannelSO>("PeechaWin");
        loseChannel = &assets.Create<VoidEventChannelSO>("PeechaLose");
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
    }
    // Unloads in the destructor body, before any member is destroyed, so components can still
    // reach the channels and services while they shut down.
    ~ChannelSubscribersTest() override { world.scenes().UnloadAll(); }

    // On an active object, a component would be enabled as soon as it was added, and OnEnable
    // would run while its channel fields were still unset.
    engine::GameObject& Inactive(const char* name) {
        engine::GameObject& object = scene->CreateObject(name);
        object.SetActive(false);
        return object;
    }
    engine::Text& Label(const char* name) { return scene->CreateObject(name).AddComponent<engine::Text>(); }
    std::string Read(const char* name) const {
        // A file that cannot be opened reads as an empty string, which SaveRequests then counts as
        // a save not heard.
        std::ifstream in(process.dataFolder() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Declared before the world so that the services exist when the world is built and outlast it;
    // members are destroyed in reverse order.
    engine::testing::FreshProcessServices process;
    engine::World world;
    engine::InputSystem inputSystem;
    engine::CaptureSink log;
    engine::Scene* scene = nullptr;
    DataControllerSO* data = nullptr;
    InputReader* input = nullptr;
    VoidEventChannelSO* winChannel = nullptr;
    VoidEventChannelSO* loseChannel = nullptr;
    // Gains one entry per play request on the music channel. Its address also serves as the owner
    // key of the listener that SceneMusic adds.
    std::vector<int> musicRequests;
};

// The level flow, with only what its fight-result handlers touch. Five kites to cut, so a win only
// moves the count.
GameManager& LevelFlow(ChannelSubscribersTest& t) {
    engine::GameObject& object = t.Inactive("Level");
    auto& game = object.AddComponent<GameManager>();
    game.dataController = t.data;
    game.inputReader = t.input;
    game.PeechaWinChannel = t.winChannel;
    game.PeechaLoseChannel = t.loseChannel;
    game.remainingEnemiesText = &t.Label("Count");
    game.gameEndTitleText = &t.Label("Title");
    game.gameEndTitleImage = &t.scene->CreateObject("TitleImage");
    game.gameWinKitesCountText = &t.Label("WinCount");
    game.gameLoseKitesCountText = &t.Label("LoseCount");
    // The test raises three times, so the count stays below five even if the raise made while
    // disabled were to get through.
    game.enemiesForThisLevel = 5;
    object.SetActive(true);
    return game;
}

Subscriber GameManagerWins(ChannelSubscribersTest& t) {
    GameManager& game = LevelFlow(t);
    // Returns the growth of enemiesKilled, so a component subscribed twice would give 2 and fail.
    // game is itself a reference, and capturing it by reference binds to the component, which is
    // why the closures stay valid after this function returns.
    return {&game,
            [&t, &game] {
                const int before = game.enemiesKilled;
                t.winChannel->RaiseEvent();
                return game.enemiesKilled - before;
            },
            [&t, &game] { return t.winChannel->OnEventRaised.HasOwner(&game); }};
}

Subscriber GameManagerLosses(ChannelSubscribersTest& t) {
    GameManager& game = LevelFlow(t);
    // Each loss heard schedules its lose panel; no frame runs, so none is taken back.
    return {&game,
            [&t] {
                // Both readings are taken right around the raise, so invokes left from earlier
                // raises do not count: 1 pending before and 2 after gives 1.
                const size_t before = t.world.routines().pendingInvokeCount();
                t.loseChannel->RaiseEvent();
                return static_cast<int>(t.world.routines().pendingInvokeCount() - before);
            },
            [&t, &game] { return t.loseChannel->OnEventRaised.HasOwner(&game); }};
}

// The move vector reaches the component when it holds exactly the vector just raised.
template <class Mover>
std::function<int()> RaiseMove(InputReader& input, Mover& mover, engine::Vector2 Mover::*field) {
    // A vector holds a state and not a tally, so the result is 0 or 1 at most, and a double
    // delivery would look like a single one.
    return [&input, &mover, field] {
        // Without this reset, the vector left by the previous raise would still match, and a
        // disabled component would seem to have heard the new one.
        mover.*field = {0.f, 0.f};
        input.MoveEvent.Invoke({0.25f, -0.5f});
        return mover.*field == engine::Vector2{0.25f, -0.5f} ? 1 : 0;
    };
}

Subscriber PlayerKite(ChannelSubscribersTest& t) {
    engine::GameObject& object = t.Inactive("Pivot");
    auto& manager = object.AddComponent<PlayerKiteManager>();
    manager.inputReader = t.input;
    object.SetActive(true);
    // The member pointer tells RaiseMove where this component keeps the vector, since SandboxPivot
    // stores its own under another name.
    return {&manager, RaiseMove(*t.input, manager, &PlayerKiteManager::inputVector),
            [&t, &manager] { return t.input->MoveEvent.HasOwner(&manager); }};
}

Subscriber SandboxSwing(ChannelSubscribersTest& t) {
    engine::GameObject& object = t.Inactive("SandboxPivot");
    auto& pivot = object.AddComponent<SandboxPivot>();
    pivot.inputReader = t.input;
    object.SetActive(true);
    return {&pivot, RaiseMove(*t.input, pivot, &SandboxPivot::move),
            [&t, &pivot] { return t.input->MoveEvent.HasOwner(&pivot); }};
}

Subscriber SceneMusic(ChannelSubscribersTest& t) {
    auto& assets = t.world.assets();
    auto* ready = &assets.Create<VoidEventChannelSO>("SceneReady");
    auto* music = &assets.Create<AudioCueEventChannelSO>("Music");
    auto* theme = &assets.Create<AudioCueSO>("Theme");
    theme->audioClipsGroup.audioClips.push_back(&assets.Create<engine::AudioClip>("ThemeClip"));
    auto* sceneSO = &assets.Create<GameSceneSO>("Menu");
    sceneSO->musicTrack = theme;
    // The channel under test is ready; music only makes the reaction visible. Raising ready leads
    // the player to request its scene's track on music, and this listener records the request. It
    // returns Invalid because it plays nothing.
    music->OnAudioCuePlayRequested.Add(&t.musicRequests,
                                       [&t](AudioCueSO*, AudioConfigurationSO*, engine::Vector3) {
                                           t.musicRequests.push_back(1);
                                           return AudioCueKey::Invalid;
                                       });

    engine::GameObject& object = t.Inactive("AudioPlayer");
    auto& player = object.AddComponent<AudioPlayer>();
    player._thisSceneSO = sceneSO;
    player._musicAudioConfig = &assets.Create<AudioConfigurationSO>("MusicConfig");
    player._onSceneReady = ready;
    player._playMusicOn = music;
    object.SetActive(true);
    // ready is a local pointer and is captured by value, as a reference to it would dangle once
    // this function returns. t and player are references already, so capturing them binds to the
    // objects themselves.
    return {&player,
            [&t, ready] {
                const size_t before = t.musicRequests.size();
                ready->RaiseEvent();
                return static_cast<int>(t.musicRequests.size() - before);
            },
            [ready, &player] { return ready->OnEventRaised.HasOwner(&player); }};
}

Subscriber SaveRequests(ChannelSubscribersTest& t) {
    auto& assets = t.world.assets();
    auto* save = &assets.Create<VoidEventChannelSO>("SaveData");
    auto* saveSystem = &assets.Create<SaveSystem>("SaveSystem");
    saveSystem->_playerData = t.data;

    engine::GameObject& object = t.Inactive("SaveManager");
    auto& manager = object.AddComponent<SaveManager>();
    manager.SaveDataEvent = save;
    manager._dataController = t.data;
    manager._saveSystem = saveSystem;
    manager._changeMusicVolumeEventChannel = &assets.Create<FloatEventChannelSO>("MusicVolume");
    manager._changeSFXVolumeEventChannel = &assets.Create<FloatEventChannelSO>("SfxVolume");
    object.SetActive(true);  // a first run: the new-game file is written
    // A save heard writes the level opened just before the raise.
    return {&manager,
            [&t, save] {
                // Moving the level first makes each save recognisable. If it stood at 1, the raise
                // looks for 2, a number no earlier write put in the file. While the manager is
                // disabled the level still goes up, but the file keeps its older number and the
                // result is 0.
                t.data->SetUnlockedLevels(t.data->UnlockedLevels() + 1);
                save->RaiseEvent();
                const std::string written = "\"_unlockedLevels\":" + std::to_string(t.data->UnlockedLevels());
                return t.Read("save.fash").find(written) != std::string::npos ? 1 : 0;
            },
            [save, &manager] { return save->OnEventRaised.HasOwner(&manager); }};
}

TEST_P(ChannelSubscribersTest, AComponentHearsItsChannelOnlyWhileEnabled) {
    const auto& [subscriber, end] = GetParam();
    const Subscriber s = subscriber.make(*this);
    // Stops the test here on failure, because a component that never subscribed would pass the two
    // checks that follow.
    ASSERT_EQ(s.raise(), 1) << "enabled, it hears each raise once";

    end.end(*s.component);
    EXPECT_EQ(s.raise(), 0) << "no longer enabled, it hears nothing";
    // Checked apart from the raise: a handler that returned early while disabled would also give
    // 0, yet leave its entry in the list.
    EXPECT_FALSE(s.listed()) << "nor does the channel still list it";

    end.restore(*s.component);
    // For the components measured by a count, this also catches a second subscription added on
    // return, which would give 2.
    EXPECT_EQ(s.raise(), 1) << "enabled again, it hears each raise once";
}

// Six subscribers by two endings make twelve tests. Disabled flips the component's own switch,
// while Deactivated leaves that alone and switches off the object that carries it.
INSTANTIATE_TEST_SUITE_P(
    Subscribers, ChannelSubscribersTest,
    ::testing::Combine(
        ::testing::Values(SubscriberCase{"GameManagerWins", GameManagerWins},
                          SubscriberCase{"GameManagerLosses", GameManagerLosses},
                          SubscriberCase{"PlayerKiteManager", PlayerKite},
                          SubscriberCase{"SandboxPivot", SandboxSwing},
                          SubscriberCase{"AudioPlayer", SceneMusic},
                          SubscriberCase{"SaveManager", SaveRequests}),
        ::testing::Values(EndCase{"Disabled", [](engine::Component& c) { c.SetEnabled(false); },
                                  [](engine::Component& c) { c.SetEnabled(true); }},
                          EndCase{"Deactivated",
                                  [](engine::Component& c) { c.gameObject().SetActive(false); },
                                  [](engine::Component& c) { c.gameObject().SetActive(true); }})),
    [](const auto& info) {
        // Gives names such as SaveManager_Disabled. GoogleTest takes only letters, digits and
        // underscores here and needs each name to be unique, so new cases must keep to that.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace kitefight
