#pragma once

namespace engine {
class AssetRegistry;
class Button;
class GameObject;
class Scene;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class ReelCuttingScissor;
class Scissor;
class VoidEventChannelSO;
struct Hints;
struct Hud;

// The data assets the scissor power-up refers to.
struct ScissorAssets {
    DataControllerSO* dataController = nullptr;
    VoidEventChannelSO* showRewardedAdChannel = nullptr;
    VoidEventChannelSO* rewardedAdCompleteChannel = nullptr;
    VoidEventChannelSO* rewardedAdLoadedChannel = nullptr;
    VoidEventChannelSO* peechaWinChannel = nullptr;  // the fight's win channel
};
ScissorAssets ScissorAssetsOf(engine::AssetRegistry& registry);

// The scissor power-up: its button in the in-play controls, the scissor widget (hidden until a reward
// is earned) and the component that owns both, on "ScissorPowerUp", a scene root that stays active.
struct ScissorParts {
    ReelCuttingScissor* powerUp = nullptr;
    engine::Button* button = nullptr;      // "ScissorButton"
    engine::GameObject* widget = nullptr;  // "Scissor"
    Scissor* scissor = nullptr;
};
ScissorParts BuildScissor(engine::AssetRegistry& pictures, engine::Scene& scene, const Hud& hud);

// The power-up to its widget, button, tip and channels; the button's click to the power-up.
void WireScissor(const ScissorParts& scissor, const Hints& hints, const ScissorAssets& assets);

}  // namespace kitefight
