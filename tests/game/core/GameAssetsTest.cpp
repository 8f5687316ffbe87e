/*
 * Checks that CreateChannelAssets fills a registry with each listed channel under its name and
 * type, and that a second call changes nothing. The first test walks a table of names and type
 * checks, then compares sizes; the second compares the size and one channel's address before and
 * after the repeated call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/GameAssets.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {
namespace {

// Looks the asset up by name and type together. Each instantiation is an ordinary function, so a
// table row can store the type it expects as a std::function.
template <class T>
bool IsA(const engine::AssetRegistry& registry, const char* name) {
    return registry.Find<T>(name) != nullptr;
}

TEST(GameAssetsTest, CreatesEveryChannelUnderItsNameAndKind) {
    engine::AssetRegistry registry;
    CreateChannelAssets(registry);
    struct Case {
        const char* name;
        std::function<bool(const engine::AssetRegistry&, const char*)> isExpectedKind;
    };
    const std::vector<Case> cases = {
        {assets::PeechaWinChannel, IsA<VoidEventChannelSO>},
        {assets::PeechaLoseChannel, IsA<VoidEventChannelSO>},
        {assets::SaveDataChannel, IsA<VoidEventChannelSO>},
        {assets::SceneReadyChannel, IsA<VoidEventChannelSO>},
        {assets::RewardedAdLoadedChannel, IsA<VoidEventChannelSO>},
        {assets::RewardedAdCompleteChannel, IsA<VoidEventChannelSO>},
        {assets::ShowRewardedAdChannel, IsA<VoidEventChannelSO>},
        {assets::ToggleLoadingScreenChannel, IsA<BoolEventChannelSO>},
        {assets::MusicVolumeChannel, IsA<FloatEventChannelSO>},
        {assets::SFXVolumeChannel, IsA<FloatEventChannelSO>},
        {assets::MasterVolumeChannel, IsA<FloatEventChannelSO>},
        {assets::LoadMenuChannel, IsA<LoadEventChannelSO>},
        {assets::LoadGameplayChannel, IsA<LoadEventChannelSO>},
        {assets::FadeChannel, IsA<FadeEventChannelSO>},
        {assets::MusicChannel, IsA<AudioCueEventChannelSO>},
        {assets::SFXChannel, IsA<AudioCueEventChannelSO>},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.isExpectedKind(registry, c.name)) << c.name;
    // Closes the other direction: a channel that is created but has no row above makes the
    // registry larger than the table, so a new channel needs a new row.
    EXPECT_EQ(registry.size(), cases.size());
}

TEST(GameAssetsTest, CallingAgainKeepsTheExistingAssets) {
    engine::AssetRegistry registry;
    CreateChannelAssets(registry);
    auto* win = registry.Find<VoidEventChannelSO>(assets::PeechaWinChannel);
    const size_t count = registry.size();
    CreateChannelAssets(registry);
    EXPECT_EQ(registry.size(), count);
    // The count alone would not notice an asset replaced under its old name. The same address
    // means pointers taken before the second call still lead to the registered channel.
    EXPECT_EQ(registry.Find<VoidEventChannelSO>(assets::PeechaWinChannel), win);
}

}  // namespace
}  // namespace kitefight
