/*
 * Builds the scissor power-up and connects it to the ad and win channels. ScissorAssetsOf looks up
 * the shared assets, BuildScissor creates the button, the hidden widget and the power-up
 * component, and WireScissor joins them once the hints exist as well. A click travels from the
 * button to the power-up, and the widget's Scissor component points back to that same power-up.
 */
#include "game/content/scenes/GameplayScissor.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/scenes/UiKit.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/ReelCuttingScissor.h"
#include "game/gameplay/Scissor.h"

namespace kitefight {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace P = Pictures;
namespace ui = uikit;

namespace {

const Color kScissorFill{0.55f, 0.22f, 0.62f, 1.f};

}  // namespace

ScissorAssets ScissorAssetsOf(engine::AssetRegistry& reg) {
    ScissorAssets a;
    a.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    a.showRewardedAdChannel = &reg.Get<VoidEventChannelSO>(assets::ShowRewardedAdChannel);
    a.rewardedAdCompleteChannel = &reg.Get<VoidEventChannelSO>(assets::RewardedAdCompleteChannel);
    a.rewardedAdLoadedChannel = &reg.Get<VoidEventChannelSO>(assets::RewardedAdLoadedChannel);
    a.peechaWinChannel = &reg.Get<VoidEventChannelSO>(assets::PeechaWinChannel);
    return a;
}

// Button and widget become children of the in-play controls, so the HUD must be built first.
ScissorParts BuildScissor(engine::AssetRegistry& reg, engine::Scene& scene, const Hud& hud) {
    ScissorParts parts;
    GameObject& controls = *hud.gameplayUI;

    // The button says what it gives; it is pressable only while an ad is ready.
    const Vector2 buttonSize{520.f, 120.f};
    // The face is drawn at the button's own 520 by 120, so it is not stretched. The corner radius
    // is half the height, 60, which makes the ends fully round.
    parts.button = &ui::Button(controls, "ScissorButton",
                               P::Panel(reg, static_cast<int>(buttonSize.x), static_cast<int>(buttonSize.y),
                                        buttonSize.y * 0.5f, kScissorFill, Color{1.f, 1.f, 1.f, 0.9f}, 4.f),
                               ui::kTopRight, {-280.f, 290.f}, buttonSize, {},
                               P::IconPicture(reg, P::Icon::Scissor, 96), "Watch an ad: one scissor", 26.f);

    // The scissor rests below the button; its centre is the cutting point.
    GameObject& widget = ui::Node(controls, "Scissor", ui::kTopRight, {-270.f, 480.f}, {190.f, 190.f});
    // Drawn at the widget's 190 by 190; the fill is mostly transparent, so the fight stays visible
    // through it.
    ui::Picture(widget, P::RoundButton(reg, 190, Color{1.f, 1.f, 1.f, 0.35f}, Color::White()));
    GameObject& blades = ui::Node(widget, "ScissorBlades", ui::kCentre, {0.f, 0.f}, {150.f, 150.f});
    // The blades ignore touches, so a finger on them reaches the round picture of the widget,
    // where the Scissor component sits.
    ui::Picture(blades, P::IconPicture(reg, P::Icon::Scissor, 160, Color::White())).raycastTarget = false;
    parts.scissor = &widget.AddComponent<Scissor>();
    widget.SetActive(false);
    parts.widget = &widget;

    // Kept off the widget, which has just been switched off: the power-up deals with the ad
    // channels while the scissor is still hidden.
    parts.powerUp = &scene.CreateObject("ScissorPowerUp").AddComponent<ReelCuttingScissor>();
    return parts;
}

// Expects the pointers in `parts` to be set, as BuildScissor leaves them, and replaces whatever
// the power-up's fields held before.
void WireScissor(const ScissorParts& parts, const Hints& hints, const ScissorAssets& assets) {
    ReelCuttingScissor& powerUp = *parts.powerUp;
    powerUp.dataController = assets.dataController;
    powerUp.scissorRect = parts.widget->GetComponent<engine::RectTransform>();
    // The same mask the player's string gets in BuildPlayerRig, so both look for enemy strings on
    // one layer.
    powerUp.enemyStringLayer = engine::Layers::GetMask({EnemyKiteString::kLayerName});
    powerUp.scissorButton = parts.button;
    powerUp.showRewardedAdChannel = assets.showRewardedAdChannel;
    powerUp.peechaWinChannel = assets.peechaWinChannel;
    powerUp.rewardedAdCompleteChannel = assets.rewardedAdCompleteChannel;
    powerUp.rewardedAdLoadedChannel = assets.rewardedAdLoadedChannel;
    powerUp.scissorTip = hints.scissor;
    parts.scissor->reelCutting = &powerUp;
    // `powerUp` is a reference to the component, so the capture still names that component after
    // this function has returned.
    parts.button->onClick.Add(&powerUp, [&powerUp] { powerUp.ShowRewardedForScissor(); });
}

}  // namespace kitefight
