#pragma once

namespace engine {
class AssetRegistry;
}

// Stable names of the game's channel assets in the asset registry. A raiser and its listeners meet
// by looking up the same name.
namespace kitefight::assets {

// VoidEventChannelSO
inline constexpr const char* PeechaWinChannel = "PeechaWinChannel";
inline constexpr const char* PeechaLoseChannel = "PeechaLoseChannel";
inline constexpr const char* SaveDataChannel = "SaveDataChannel";
inline constexpr const char* SceneReadyChannel = "SceneReadyChannel";
inline constexpr const char* RewardedAdLoadedChannel = "RewardedAdLoadedChannel";
inline constexpr const char* RewardedAdCompleteChannel = "RewardedAdCompleteChannel";
inline constexpr const char* ShowRewardedAdChannel = "ShowRewardedAdChannel";
// BoolEventChannelSO
inline constexpr const char* ToggleLoadingScreenChannel = "ToggleLoadingScreenChannel";
// FloatEventChannelSO
inline constexpr const char* MusicVolumeChannel = "MusicVolumeChannel";
inline constexpr const char* SFXVolumeChannel = "SFXVolumeChannel";
// The audio manager has a master-volume channel field; nothing raises it, but the asset exists so
// the reference is never empty.
inline constexpr const char* MasterVolumeChannel = "MasterVolumeChannel";
// LoadEventChannelSO
inline constexpr const char* LoadMenuChannel = "LoadMenuChannel";
inline constexpr const char* LoadGameplayChannel = "LoadGameplayChannel";
// FadeEventChannelSO
inline constexpr const char* FadeChannel = "FadeChannel";
// AudioCueEventChannelSO
inline constexpr const char* MusicChannel = "MusicChannel";
inline constexpr const char* SFXChannel = "SFXChannel";

}  // namespace kitefight::assets

namespace kitefight {

// Creates every channel asset the game uses under its name above. Assets that already exist under
// a name are kept, so calling it again changes nothing.
void CreateChannelAssets(engine::AssetRegistry& registry);

}  // namespace kitefight
