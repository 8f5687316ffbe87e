#pragma once

namespace engine {
class AssetRegistry;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace kitefight {

class Ad_Ids;
class AdmobAdsController;
class DataControllerSO;
class GAInitializer;
class GameAnalytics;
class HouseAdProvider;
class HouseAdSettingsSO;
class VoidEventChannelSO;

namespace assets {
inline constexpr const char* AdIds = "Ad_Ids";
inline constexpr const char* HouseAdSettings = "HouseAdSettings";
inline constexpr const char* GameAnalyticsAsset = "GameAnalytics";
}  // namespace assets

// The data assets the rewarded ad service refers to.
struct AdServiceAssets {
    DataControllerSO* dataController = nullptr;
    Ad_Ids* adIds = nullptr;
    const HouseAdSettingsSO* houseAdSettings = nullptr;
    VoidEventChannelSO* rewardedAdLoadedChannel = nullptr;
    VoidEventChannelSO* rewardedAdCompleteChannel = nullptr;
    VoidEventChannelSO* showRewardedAdChannel = nullptr;
};

// The run's assets; the ad identifiers and the house-ad settings are created with their authored
// values on the first call when the content has not made them.
AdServiceAssets AdServiceAssetsOf(engine::AssetRegistry& registry);

// The rewarded ad service served by the house-ad provider, and the provider's full-screen card.
struct AdServiceParts {
    engine::GameObject* root = nullptr;  // "AdService"
    AdmobAdsController* controller = nullptr;
    HouseAdProvider* provider = nullptr;
    engine::GameObject* card = nullptr;  // "HouseAdCard", over everything while an ad is shown
    engine::Text* countdown = nullptr;   // "HouseAdCountdownText"
    engine::Button* close = nullptr;     // "CloseAdButton", once the reward is granted
    engine::Button* offer = nullptr;     // "HouseAdOffer", a tap on the ad itself
};

// Builds and wires the service under `parent`, an object of the persistent-managers scene, so it
// lives for the whole run. `pictures` is the registry the card's pictures are made in.
AdServiceParts BuildAdService(engine::GameObject& parent, engine::AssetRegistry& pictures,
                              const AdServiceAssets& assets);
// The same with the run's assets.
AdServiceParts BuildAdService(engine::GameObject& parent, engine::AssetRegistry& registry);

// The run's analytics SDK: it wraps the content's analytics sink (AnalyticsOf) and sends nothing until
// the analytics start-up has run. Made on the first call and kept in the registry for the run.
GameAnalytics& GameAnalyticsOf(engine::AssetRegistry& registry);
// The analytics start-up under `parent`, for the scene that starts after the privacy consent and
// before the first level (the main menu).
GAInitializer& BuildAnalyticsStart(engine::GameObject& parent, engine::AssetRegistry& registry);

}  // namespace kitefight
