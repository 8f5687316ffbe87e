/*
 * Puts together the rewarded-ad service as a tree of game objects, with the shared data it needs
 * taken from the asset registry. The assets are gathered first, then the provider, the controller
 * and the ad card are built under an inactive root, wired to one another and woken together.
 * Button clicks on the card go to the provider, which also serves as the controller's sdk, while
 * the controller is given the event channels and the game data. Analytics has its own start
 * object, and its single instance per registry is found again by name.
 */
#include "game/content/scenes/AdService.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/GAInitializer.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/HouseAdProvider.h"
#include "game/ads/HouseAdSettingsSO.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace P = Pictures;
namespace ui = uikit;

namespace {

// Over every other canvas of the game: an ad on screen takes every touch.
constexpr int kCardSortingOrder = 1000;
// The house ad's own ad unit: any identifier does for it.
constexpr const char* kHouseRewardedUnit = "house-ad/rewarded-scissor";

const Color kCardFill{0.08f, 0.30f, 0.36f, 0.98f};
const Color kCardBorder{1.f, 1.f, 1.f, 0.9f};
// Colours both the tag's panel and the countdown text, so a change here shows in two places.
const Color kTagFill{1.f, 0.82f, 0.30f, 1.f};
const Color kCloseFill{0.20f, 0.62f, 0.32f, 1.f};

// Wraps the analytics value in an Asset so that the registry can keep it under a name and hand the
// same instance to later callers.
struct GameAnalyticsHolder : engine::Asset {
    GameAnalytics value;
};

// A second call with the same name returns the first call's asset, changes included; a newly
// created one is left with its default values.
template <class T>
T& FindOrCreate(engine::AssetRegistry& registry, const char* name) {
    if (T* found = registry.Find<T>(name)) return *found;
    return registry.Create<T>(name);
}

}  // namespace

AdServiceAssets AdServiceAssetsOf(engine::AssetRegistry& registry) {
    AdServiceAssets a;
    a.dataController = &registry.Get<DataControllerSO>(assets::DataController);
    // The unit id is written only when the asset is created here, so an Ad_Ids already registered
    // keeps its own. FindOrCreate would not tell the two cases apart.
    if (!registry.Find<Ad_Ids>(assets::AdIds))
        registry.Create<Ad_Ids>(assets::AdIds).admobRewardedVideoId = kHouseRewardedUnit;
    a.adIds = registry.Find<Ad_Ids>(assets::AdIds);
    a.houseAdSettings = &FindOrCreate<HouseAdSettingsSO>(registry, assets::HouseAdSettings);
    a.rewardedAdLoadedChannel = &registry.Get<VoidEventChannelSO>(assets::RewardedAdLoadedChannel);
    a.rewardedAdCompleteChannel = &registry.Get<VoidEventChannelSO>(assets::RewardedAdCompleteChannel);
    a.showRewardedAdChannel = &registry.Get<VoidEventChannelSO>(assets::ShowRewardedAdChannel);
    return a;
}

// The sink is set once, on the call that creates the holder; later calls return the same object
// untouched. The reference points inside the holder, so it is good only while that asset exists.
GameAnalytics& GameAnalyticsOf(engine::AssetRegistry& registry) {
    auto* holder = registry.Find<GameAnalyticsHolder>(assets::GameAnalyticsAsset);
    if (!holder) {
        holder = &registry.Create<GameAnalyticsHolder>(assets::GameAnalyticsAsset);
        holder->value.sink = AnalyticsOf(registry);
    }
    return holder->value;
}

GAInitializer& BuildAnalyticsStart(GameObject& parent, engine::AssetRegistry& registry) {
    GameObject& object = parent.CreateChild("GAInitializer");
    // Inactive until analytics is assigned, so the component cannot wake with the pointer unset.
    object.SetActive(false);
    auto& start = object.AddComponent<GAInitializer>();
    start.analytics = &GameAnalyticsOf(registry);
    object.SetActive(true);
    return start;
}

AdServiceParts BuildAdService(GameObject& parent, engine::AssetRegistry& registry) {
    return BuildAdService(parent, registry, AdServiceAssetsOf(registry));
}

// Each call adds another child tree to the parent. The returned parts are plain pointers into that
// tree and must not be used after it is destroyed. The registry is still needed beside the assets,
// for the panel and icon pictures.
AdServiceParts BuildAdService(GameObject& parent, engine::AssetRegistry& reg, const AdServiceAssets& assets) {
    AdServiceParts parts;
    GameObject& root = parent.CreateChild("AdService");
    // Kept inactive while it is put together, so that it wakes wired even in a scene already running.
    root.SetActive(false);
    parts.root = &root;
    parts.provider = &root.AddComponent<HouseAdProvider>();
    parts.controller = &root.AddComponent<AdmobAdsController>();

    // The card: a full-screen cover that takes every touch, the offer, the countdown and the close.
    GameObject& canvas = root.CreateChild("HouseAdCanvas");
    canvas.AddComponent<engine::RectTransform>().StretchToParent();
    canvas.AddComponent<engine::Canvas>().sortingOrder = kCardSortingOrder;
    GameObject& card = ui::Fill(canvas, "HouseAdCard");
    ui::Picture(card, nullptr, Color{0.f, 0.f, 0.f, 0.88f});
    parts.card = &card;

    // One size feeds both the panel picture and the button's rectangle, so the picture is not
    // stretched; the headline and body widths derive from it too, 1160 - 120 = 1040 and 1160 - 140
    // = 1020.
    const Vector2 boxSize{1160.f, 760.f};
    parts.offer = &ui::Button(card, "HouseAdOffer",
                              P::Panel(reg, static_cast<int>(boxSize.x), static_cast<int>(boxSize.y), 40.f,
                                       kCardFill, kCardBorder, 5.f),
                              ui::kCentre, {0.f, -20.f}, boxSize);
    GameObject& box = parts.offer->gameObject();
    GameObject& tag = ui::Node(box, "HouseAdTag", ui::kTopLeft, {110.f, 50.f}, {150.f, 56.f});
    // Decorations inside the box give up raycasts, so that a touch on them is left to the offer
    // button behind.
    ui::Picture(tag, P::Panel(reg, 150, 56, 14.f, kTagFill, kTagFill, 0.f)).raycastTarget = false;
    ui::Label(tag, "HouseAdTagText", "AD", ui::kCentre, {0.f, 0.f}, {150.f, 56.f}, 34.f,
              Color{0.15f, 0.12f, 0.25f, 1.f}, true)
        .raycastTarget = false;
    // Offsets run downward from the anchor to the element's centre. In the 760 high box the
    // headline sits at 150, the art at 380 - 30 = 350, the body at 380 + 140 = 520 and the bottom
    // row at 760 - 80 = 680. The art thus ends at 470 and the body starts at 475, so neither can
    // grow much without an overlap.
    ui::Label(box, "HouseAdHeadline", "Sharp blades, clear skies", ui::kTop, {0.f, 150.f},
              {boxSize.x - 120.f, 100.f}, 70.f, Color::White(), true)
        .raycastTarget = false;
    GameObject& art = ui::Node(box, "HouseAdArt", ui::kCentre, {0.f, -30.f}, {240.f, 240.f});
    ui::Picture(art, P::IconPicture(reg, P::Icon::Scissor, 256, Color::White())).raycastTarget = false;
    ui::Label(box, "HouseAdBody", "Watch to the end: your scissor cuts one enemy string, no fight needed.",
              ui::kCentre, {0.f, 140.f}, {boxSize.x - 140.f, 90.f}, 38.f, Color::White())
        .raycastTarget = false;
    parts.countdown = &ui::Label(box, "HouseAdCountdownText", "", ui::kBottom, {-150.f, -80.f}, {600.f, 80.f},
                                 44.f, kTagFill, true);
    parts.countdown->raycastTarget = false;
    // The close button shares the bottom row with the countdown: the text spans 130 to 730 across
    // the 1160 wide box, the button 810 to 1110.
    const Vector2 closeSize{300.f, 100.f};
    parts.close = &ui::Button(box, "CloseAdButton",
                              P::Panel(reg, static_cast<int>(closeSize.x), static_cast<int>(closeSize.y),
                                       closeSize.y * 0.5f, kCloseFill, Color{1.f, 1.f, 1.f, 0.9f}, 4.f),
                              ui::kBottomRight, {-200.f, -80.f}, closeSize, {}, nullptr, "Close", 44.f);
    // The keys are the card's while it is up: Escape or Enter close it once the reward is granted, and
    // before that reach nothing under it (the pause panel of the level it covers, say).
    auto& keys = card.AddComponent<DialogKeys>();
    keys.submit = keys.cancel = parts.close;
    // The card has its own inactive state, so activating the root at the end does not bring it up.
    card.SetActive(false);

    HouseAdProvider& provider = *parts.provider;
    provider.settings = assets.houseAdSettings;
    provider.card = &card;
    provider.countdownText = parts.countdown;
    provider.closeButton = &parts.close->gameObject();
    // Both lambdas refer to the provider component itself, not to this function's local name, so
    // they stay usable after the return for as long as the component lives.
    parts.close->onClick.Add(&provider, [&provider] { provider.CloseCard(); });
    parts.offer->onClick.Add(&provider, [&provider] { provider.ClickCard(); });

    AdmobAdsController& controller = *parts.controller;
    controller.dataController = assets.dataController;
    controller.ad_Ids = assets.adIds;
    controller.rewardedAdLoadedChannel = assets.rewardedAdLoadedChannel;
    controller.rewardedAdCompleteChannel = assets.rewardedAdCompleteChannel;
    controller.showRewardedAdChannel = assets.showRewardedAdChannel;
    // The controller reaches the ad through this pointer. Both components sit on the same root, so
    // they share its lifetime.
    controller.sdk = &provider;
    // Must stay after all the wiring above: the components wake here, and a field assigned later
    // would still be unset at that moment.
    root.SetActive(true);
    return parts;
}

}  // namespace kitefight
