/*
 * Checks the event channel assets from the listener's side: a test registers a callback under an
 * owner pointer, raises the channel and compares what arrived. Delivery is immediate, since the
 * expectations follow the raise with no frame or update in between. A raise that finds nobody
 * registered is lost rather than queued; the void channel stays silent about it, while the load
 * channel logs a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/IntEventChannelSO.h"
#include "game/core/KiteSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/SendPurchasableItemChannelSO.h"
#include "game/core/StringEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {
namespace {

// The adjacent literals join into one string without added gaps. The load test counts log lines by
// this text, so rewording the message in the channel means rewording it here too.
constexpr const char* kNobodyLoads =
    "A Scene loading was requested, but nobody picked it up. Check why there is no SceneLoader already "
    "present, "
    "and make sure it's listening on this Load Event channel.";

// All channels write into one list as text, so the single comparison at the end checks both the
// values and the order of delivery.
TEST(EventChannelsTest, EveryKindPassesItsPayloadThroughUnchanged) {
    int owner = 0;
    std::vector<std::string> got;

    BoolEventChannelSO boolChannel;
    boolChannel.OnEventRaised.Add(&owner, [&](bool v) { got.push_back(v ? "true" : "false"); });
    boolChannel.RaiseEvent(true);

    IntEventChannelSO intChannel;
    intChannel.OnEventRaised.Add(&owner, [&](int32_t v) { got.push_back(std::to_string(v)); });
    // The smallest int32_t has to be computed: in -2147483648 the minus would apply to 2147483648,
    // which does not fit an int.
    intChannel.RaiseEvent(-2147483647 - 1);

    FloatEventChannelSO floatChannel;
    floatChannel.OnEventRaised.Add(&owner, [&](float v) { got.push_back(std::to_string(v)); });
    // 0.25 is exact in binary, and std::to_string prints six decimals, hence "0.250000".
    floatChannel.RaiseEvent(0.25f);

    StringEventChannelSO stringChannel;
    stringChannel.OnEventRaised.Add(&owner, [&](const std::string& v) { got.push_back(v); });
    stringChannel.RaiseEvent("Level 1");

    KiteSO kite("kite-guid");
    SendPurchasableItemChannelSO itemChannel;
    itemChannel.OnEventRaised.Add(&owner, [&](PurchasableItemSO* item) { got.push_back(item->Guid()); });
    itemChannel.RaiseEvent(&kite);

    GameSceneSO gameplay;
    gameplay.sceneName = "Gameplay";
    LoadEventChannelSO loadChannel;
    loadChannel.OnLoadingRequested.Add(&owner, [&](GameSceneSO* scene, bool loading, bool fade) {
        got.push_back(scene->sceneName + (loading ? "+loading" : "") + (fade ? "+fade" : ""));
    });
    // The two flags differ on purpose: if they were swapped on the way, the result would read
    // "Gameplay+loading" instead of "Gameplay+fade".
    loadChannel.RaiseEvent(&gameplay, false, true);

    EXPECT_EQ(got, (std::vector<std::string>{"true", "-2147483648", "0.250000", "Level 1", "kite-guid",
                                             "Gameplay+fade"}));
}

TEST(EventChannelsTest, RaiseWithoutListenersDoesNothingAndIsNotRemembered) {
    engine::CaptureSink log;
    VoidEventChannelSO channel;
    channel.RaiseEvent();
    int calls = 0;
    channel.OnEventRaised.Add(&calls, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    channel.RaiseEvent();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(EventChannelsTest, LoadRequestWithoutListenerLogsExactlyOneMessagePerRaise) {
    engine::CaptureSink log;
    LoadEventChannelSO channel;
    GameSceneSO menu;
    channel.RaiseEvent(&menu, true, true);
    channel.RaiseEvent(&menu, false, false);
    EXPECT_EQ(log.lines().size(), 2u);
    // Together with the total of two lines, this shows that nothing else was logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNobodyLoads), 2);

    log.Clear();
    int picked = 0;
    channel.OnLoadingRequested.Add(&picked, [&](GameSceneSO*, bool, bool) { ++picked; });
    channel.RaiseEvent(&menu, true, false);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(EventChannelsTest, FadeInAndFadeOutDeliverDirectionDurationAndBlack) {
    struct Case {
        bool fadeIn;
        float duration;
        engine::Color color;
    };
    FadeEventChannelSO channel;
    std::vector<Case> got;
    channel.OnEventRaised.Add(&got, [&](bool in, float d, engine::Color c) { got.push_back({in, d, c}); });
    // Fading out ends in opaque black, alpha 1, and fading in ends in the same black with alpha 0.
    channel.FadeOut(0.5f);
    channel.FadeIn(0.5f);
    // A duration of zero is still delivered, not dropped as a fade with nothing to do.
    channel.FadeIn(0.f);
    ASSERT_EQ(got.size(), 3u);
    const std::vector<Case> expected = {
        {false, 0.5f, {0, 0, 0, 1}}, {true, 0.5f, {0, 0, 0, 0}}, {true, 0.f, {0, 0, 0, 0}}};
    // Case has no equality operator, so the fields are compared one by one, and the index in the
    // message names the failing fade.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].fadeIn, expected[i].fadeIn) << i;
        EXPECT_EQ(got[i].duration, expected[i].duration) << i;
        EXPECT_EQ(got[i].color, expected[i].color) << i;
    }
}

// A listener that follows the subscription convention: in when enabled, out when disabled.
class WinCounter {
public:
    explicit WinCounter(VoidEventChannelSO& channel) : _channel(&channel) {}
    void OnEnable() { _channel->OnEventRaised.Add(this, &WinCounter::OnPeechaWin); }
    void OnDisable() { _channel->OnEventRaised.Remove(this, &WinCounter::OnPeechaWin); }
    void OnPeechaWin() { ++wins; }
    int wins = 0;

private:
    // Not owned: the channel has to outlive the enabling and disabling of the counter.
    VoidEventChannelSO* _channel;
};

// If OnDisable left its entry behind, the second OnEnable would make two and one raise would count
// 2 wins.
TEST(EventChannelsTest, ListenerEnabledAgainHoldsExactlyOneEntry) {
    VoidEventChannelSO channel;
    WinCounter counter(channel);
    counter.OnEnable();
    counter.OnDisable();
    counter.OnEnable();
    channel.RaiseEvent();
    EXPECT_EQ(counter.wins, 1);
    counter.OnDisable();
    EXPECT_TRUE(channel.OnEventRaised.empty());
}

}  // namespace
}  // namespace kitefight
