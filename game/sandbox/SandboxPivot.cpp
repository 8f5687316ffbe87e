/*
 * Turns the object by the latest move vector, `speed` being degrees per second at full input.
 * OnMove only stores the vector and Update applies it, so a held direction keeps turning until
 * another value arrives.
 */
#include "game/sandbox/SandboxPivot.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "game/core/InputReader.h"

namespace kitefight {

using engine::Quaternion;
using engine::Vector3;

void SandboxPivot::OnEnable() { inputReader->MoveEvent.Add(this, &SandboxPivot::OnMove); }

void SandboxPivot::OnDisable() { inputReader->MoveEvent.Remove(this, &SandboxPivot::OnMove); }

void SandboxPivot::Start() { inputReader->EnableGameplayInput(); }

void SandboxPivot::Update() {
    const float dt = engine::Time::deltaTime();
    const Vector3 e = transform().eulerAngles();
    // Maps angles above 180 to negative ones, so 350 becomes -10. Unmapped, the pitch clamp would
    // make it 2.
    auto signedAngle = [](float a) { return a > 180.f ? a - 360.f : a; };
    const float pitch = engine::Mathf::Clamp(signedAngle(e.x) - move.y * speed * dt, -45.f, 2.f);
    const float yaw = engine::Mathf::Clamp(signedAngle(e.y) + move.x * speed * dt, -90.f, 90.f);
    transform().SetRotation(Quaternion::Euler(pitch, yaw, 0.f));
}

void SandboxPivot::OnMove(engine::Vector2 value) { move = value; }

}  // namespace kitefight
