#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class GameObject;
class Material;
class Slider;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace kitefight {

class AudioCueSO;
class AudioPlayer;
class DataControllerSO;
class EnemyKite;
class InputReader;
class PlayerKiteString;
class VoidEventChannelSO;

// The player's kite on its pivot: the move vector swings the pivot, the kite rolls toward the stick,
// the string buttons change the string length, and the kite fight (peecha) is run from here.
class PlayerKiteManager : public engine::Component {
public:
    static constexpr float kDeadZone = 0.01f;
    static constexpr float kMinPitch = -45.f;
    static constexpr float kMaxPitch = 2.f;
    static constexpr float kMinYaw = -90.f;
    static constexpr float kMaxYaw = 90.f;
    static constexpr float kShortStringBoost = 0.5f;
    static constexpr float kHoldRollResetSeconds = 0.25f;
    // Fight.
    static constexpr float kAnnounceSeconds = 1.f;
    static constexpr float kHintSeconds = 5.f;
    static constexpr float kStartProgress = 0.5f;
    static constexpr float kProgressRate = 0.15f;
    static constexpr float kSpinDegrees = -360.f;
    static constexpr float kSpinSeconds = 2.f;
    static constexpr float kFallSeconds = 1.5f;

    DataControllerSO* dataController = nullptr;
    InputReader* inputReader = nullptr;
    engine::SpriteRenderer* kiteRenderer = nullptr;
    engine::Material* reelMat = nullptr;
    AudioPlayer* audioPlayer = nullptr;
    AudioCueSO* duringPeechaSFX = nullptr;
    AudioCueSO* peechaWonSFX = nullptr;
    AudioCueSO* peechaLostSFX = nullptr;
    engine::Animator* kiteAnimator = nullptr;
    engine::GameObject* peechaTutorial = nullptr;
    engine::GameObject* PeechaStartImage = nullptr;
    engine::Slider* peechaProgressSlider = nullptr;
    engine::Transform* kite = nullptr;
    float movementSpeed = 40.f;
    float rotationSpeed = 180.f;
    float releaseSpeed = 8.f;
    float speedMultiplier = 1.f;
    VoidEventChannelSO* PeechaWinChannel = nullptr;
    VoidEventChannelSO* PeechaLoseChannel = nullptr;

    engine::Vector2 inputVector{};
    engine::Vector2 pivotDeltaRotForMovement{};
    bool isReleasing = false;
    bool isPulling = false;
    const float minZPos = 10.f;
    const float maxZPos = 65.f;
    float currentMovementSpeed = 0.f;
    bool isAnimating = false;
    bool isInPeecha = false;
    EnemyKite* enemyKite = nullptr;
    PlayerKiteString* kiteString = nullptr;
    engine::Tween peechaTween;

    // Bound to the release button: true when pressed, false when let go. Letting go ends the hold
    // animation at once, also when its roll reset is still running.
    void SetIsReleasing(bool value);
    // Bound to the pull button.
    void SetIsGathering(bool value);
    // The string crossed an enemy string: announce the fight and start it a second later. The bar shows
    // the starting progress from the announcement on.
    void AnouncePeechaStart(EnemyKite* enemy);

    static float GetSignedEulerAngles(float angle) { return angle > 180.f ? angle - 360.f : angle; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnMove(engine::Vector2 input);
    void EndHoldAnimation();
    void StartHoldAnimation();
    void FightStep(float dt);
    // The fight is over, won or lost: its hint goes with it.
    void EndFightTexts();
    engine::Routine Tutorial();
    engine::Routine StartPeecha();

    // The roll reset that starts the hold animation; killed when the button is let go, so a short tap
    // never switches the animator on after the fact.
    engine::Tween _holdTween;
    engine::RoutineHandle _hintRoutine;
};

}  // namespace kitefight
