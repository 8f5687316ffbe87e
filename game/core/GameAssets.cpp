/*
 * Fills the asset registry with one channel object per name, so that code sharing a name shares
 * the object. Each group of names goes through the same helper with its own channel type, and the
 * helper creates only what is absent.
 */
#include "game/core/GameAssets.h"

#include "engine/core/Asset.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

namespace {
template <class T>
void Ensure(engine::AssetRegistry& registry, const char* name) {
    // The lookup uses the base type, so an asset of whatever type already holding the name
    // prevents creation; a second call finds FadeChannel and skips it.
    if (!registry.Find<engine::Asset>(name)) registry.Create<T>(name);
}
}  // namespace

void CreateChannelAssets(engine::AssetRegistry& registry) {
    using namespace assets;
    for (const char* name : {PeechaWinChannel, PeechaLoseChannel, SaveDataChannel, SceneReadyChannel,
                             RewardedAdLoadedChannel, RewardedAdCompleteChannel, ShowRewardedAdChannel})
        Ensure<VoidEventChannelSO>(registry, name);
    Ensure<BoolEventChannelSO>(registry, ToggleLoadingScreenChannel);
    for (const char* name : {MusicVolumeChannel, SFXVolumeChannel, MasterVolumeChannel})
        Ensure<FloatEventChannelSO>(registry, name);
    for (const char* name : {LoadMenuChannel, LoadGameplayChannel})
        Ensure<LoadEventChannelSO>(registry, name);
    Ensure<FadeEventChannelSO>(registry, FadeChannel);
    for (const char* name : {MusicChannel, SFXChannel}) Ensure<AudioCueEventChannelSO>(registry, name);
}

}  // namespace kitefight
