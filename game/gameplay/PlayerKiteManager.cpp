/*
 * Steers the player's kite, lets its string out or in, and runs the fight against one enemy. Stick
 * input and button flags are stored as they arrive, and Update turns them into rotation and
 * distance once a frame. AnouncePeechaStart opens a fight, the StartPeecha routine begins it after
 * the announcement, and FightStep then moves the progress bar until one end decides the result.
 * Win and loss leave through the event channels, which GameManager listens to.
 */
#include "game/gameplay/PlayerKiteManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioPlayer.h"
#include "game/core/DataControllerSO.h"
#include "game/core/InputReader.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/PlayerKiteString.h"

namespace kitefight {

using engine::Quaternion;
using engine::Vector3;

void PlayerKiteManager::OnEnable() { inputReader->MoveEvent.Add(this, &PlayerKiteManager::OnMove); }

// The input reader outlives the scene, so the subscription must not stay behind in it.
void PlayerKiteManager::OnDisable() { inputReader->MoveEvent.Remove(this, &PlayerKiteManager::OnMove); }

// The value is kept until the next event, so a stick held still goes on steering each frame.
void PlayerKiteManager::OnMove(engine::Vector2 input) { inputVector = input; }

void PlayerKiteManager::Start() {
    kiteString = GetComponent<PlayerKiteString>();
    kiteRenderer->sprite = dataController->selectedKite;
    reelMat->color = dataController->selectedReelColor;
}

// Letting go ends the animation even if the other button is still held; the next Update then
// starts it again, because the flag is clear.
void PlayerKiteManager::SetIsReleasing(bool value) {
    isReleasing = value;
    if (!value) EndHoldAnimation();
}

void PlayerKiteManager::SetIsGathering(bool value) {
    isPulling = value;
    if (!value) EndHoldAnimation();
}

void PlayerKiteManager::EndHoldAnimation() {
    isAnimating = false;
    // The roll tween is stopped before the animator is switched off, so that an unfinished roll
    // does not go on after the hold.
    _holdTween.Kill();
    kiteAnimator->SetEnabled(false);
}

void PlayerKiteManager::StartHoldAnimation() {
    // Update calls this every frame of a hold, so the flag lets only the first call through.
    // During a fight the roll would compete with the spin.
    if (isAnimating || isInPeecha) return;
    isAnimating = true;
    engine::Animator* animator = kiteAnimator;
    _holdTween = engine::DoLocalRotate(*kite, {0.f, 0.f, 0.f}, kHoldRollResetSeconds).OnComplete([animator] {
        animator->SetEnabled(true);
    });
}

void PlayerKiteManager::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::Vector2 v = inputVector;
    const bool holding = isReleasing || isPulling;

    if (v.Magnitude() > kDeadZone) {
        if (!holding) {
            // The stick's angle is measured from the right, while roll 0 stands for up, hence the
            // 90 taken off: stick up gives 90 - 90 = 0, stick right gives 0 - 90 = -90.
            const float a = std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
            const Vector3 euler = kite->localEulerAngles();
            const Quaternion target = Quaternion::Euler(euler.x, euler.y, a - 90.f);
            kite->SetLocalRotation(
                Quaternion::RotateTowards(kite->localRotation(), target, rotationSpeed * dt));
        }
        const float z = kite->localPosition().z;
        // t runs from 0 at maxZPos to 1 at minZPos. With limits 10 and 50, z 20 gives -30 / -40 =
        // 0.75, so three quarters of kShortStringBoost is added. Equal limits would divide by zero
        // and are caught first.
        const float t =
            maxZPos == minZPos ? 0.f : engine::Mathf::Clamp01((z - maxZPos) / (minZPos - maxZPos));
        currentMovementSpeed = movementSpeed * (speedMultiplier + kShortStringBoost * t);
        // The vertical stick turns the pivot about x, with its sign reversed, and the horizontal
        // stick turns it about y.
        pivotDeltaRotForMovement = {-v.y * currentMovementSpeed * dt, v.x * currentMovementSpeed * dt};

        const Vector3 euler = transform().eulerAngles();
        float pitch = GetSignedEulerAngles(euler.x + pivotDeltaRotForMovement.x);
        float yaw = GetSignedEulerAngles(euler.y + pivotDeltaRotForMovement.y);
        // The limits apply to the signed angles, after this frame's turn is added, so one long
        // frame cannot carry the pivot past them.
        pitch = pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch);
        yaw = yaw < kMinYaw ? kMinYaw : (yaw > kMaxYaw ? kMaxYaw : yaw);
        transform().SetRotation(Quaternion::Euler(pitch, yaw, 0.f));
    } else if (!holding) {
        kite->SetLocalRotation(
            Quaternion::RotateTowards(kite->localRotation(), Quaternion::Identity(), rotationSpeed * dt));
    }

    if (isReleasing || isPulling) {
        StartHoldAnimation();
        const float direction = isReleasing ? 1.f : -1.f;  // release wins when both are held
        Vector3 local = kite->localPosition();
        // Reeling moves the kite along the pivot's own z axis and stops at the limits, however
        // long a button is held.
        local.z = engine::Mathf::Clamp(local.z + direction * releaseSpeed * dt, minZPos, maxZPos);
        kite->SetLocalPosition(local);
    }

    if (isInPeecha) FightStep(dt);
}

void PlayerKiteManager::AnouncePeechaStart(EnemyKite* enemy) {
    // Stored first, because StartPeecha and FightStep both reach the enemy through this field.
    enemyKite = enemy;
    PeechaStartImage->SetActive(true);
    // The bar still holds the last fight's end; this fight starts in the middle.
    peechaProgressSlider->SetValue(kStartProgress);
    peechaProgressSlider->gameObject().SetActive(true);
    if (dataController->showTutorial) _hintRoutine = StartCoroutine(Tutorial());
    // Within this class only a win in FightStep switches input on again; a loss leaves it off.
    inputReader->DisableAllInput();
    StartCoroutine(StartPeecha());
}

void PlayerKiteManager::EndFightTexts() {
    // Stopped too, so a hint still counting down cannot hide the next fight's hint.
    StopCoroutine(_hintRoutine);
    // Fights without a hint store no new routine, so the old handle is cleared here.
    _hintRoutine = {};
    peechaTutorial->SetActive(false);
}

engine::Routine PlayerKiteManager::Tutorial() {
    peechaTutorial->SetActive(true);
    co_await engine::WaitForSeconds{kHintSeconds};
    peechaTutorial->SetActive(false);
}

engine::Routine PlayerKiteManager::StartPeecha() {
    // isInPeecha stays false during this wait, so the bar does not move until the announcement has
    // gone.
    co_await engine::WaitForSeconds{kAnnounceSeconds};
    PeechaStartImage->SetActive(false);
    isInPeecha = true;
    audioPlayer->PlaySfx(duringPeechaSFX);
    peechaProgressSlider->SetValue(kStartProgress);
    // The spin has no end of its own; FightStep stops it when the fight is decided.
    peechaTween = engine::DoLocalRotateAroundZ(*kite, kSpinDegrees, kSpinSeconds)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Incremental);
    enemyKite->StartPeecha();
}

void PlayerKiteManager::FightStep(float dt) {
    // The bar falls unless a button is held, and either button raises it at the same rate.
    float rate = -kProgressRate;
    if (isReleasing || isPulling) {
        // A hold begun before the fight may still be animating; ending it leaves the kite's
        // rotation to the spin.
        EndHoldAnimation();
        rate = kProgressRate;
    }
    peechaProgressSlider->SetValue(peechaProgressSlider->value() + rate * dt);
    // Read back from the slider instead of using the sum: the exact tests below rely on the slider
    // stopping at 0 and 1.
    const float progress = peechaProgressSlider->value();

    if (progress == 0.f) {
        // Cleared at once, so the next Update does not decide the same fight again.
        isInPeecha = false;
        peechaTween.Kill();
        kiteString->PeechaLost();
        EndFightTexts();
        // The bar and its call to hold a button leave with the fight; the title tells the rest.
        peechaProgressSlider->gameObject().SetActive(false);
        audioPlayer->PlaySfx(peechaLostSFX);
        PeechaLoseChannel->RaiseEvent();
        // The completion callback needs only the kite's object, which it hides once the fall is
        // over.
        engine::GameObject* kiteObject = &kite->gameObject();
        engine::DoMoveY(*kite, 0.f, kFallSeconds).SetEase(engine::Ease::Linear).OnComplete([kiteObject] {
            kiteObject->SetActive(false);
        });
        return;
    }
    if (progress == 1.f) {
        isInPeecha = false;
        peechaTween.Kill();
        // Input returns even after the level's last cut; GameManager switches it off again when
        // the win panel shows.
        inputReader->EnableGameplayInput();
        audioPlayer->PlaySfx(peechaWonSFX);
        peechaProgressSlider->gameObject().SetActive(false);
        EndFightTexts();
        enemyKite->CutKite();
        kiteString->PeechaWon();
        PeechaWinChannel->RaiseEvent();
    }
}

}  // namespace kitefight
