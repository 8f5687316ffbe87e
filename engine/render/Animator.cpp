/*
 * Drives a sprite sequence and transform offsets from one clock that OnEnable resets. Apply runs
 * at enable and on each Update; it takes off the offset it added last time before adding the new
 * one, so the stored _applied values must match what is on the transform at that moment. OnDisable
 * uses the same values to take the offsets off and puts the starting sprite back.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace engine {

SpriteRenderer* Animator::FindSpriteRenderer() const {
    if (auto* own = GetComponent<SpriteRenderer>()) return own;
    return gameObject().GetComponentInChildren<SpriteRenderer>(true);
}

void Animator::OnEnable() {
    _time = 0.f;
    _playing = true;
    _renderer = clip.frames.empty() ? nullptr : FindSpriteRenderer();
    _restSprite = _renderer != nullptr ? _renderer->sprite : nullptr;
    _appliedPosition = Vector3::Zero();
    _appliedRotation = Quaternion::Identity();
    Apply();
}

void Animator::Update() {
    _time += Time::deltaTime() * speed;
    Apply();
}

void Animator::OnDisable() {
    if (!_playing) return;
    _playing = false;
    Transform& t = transform();
    if (clip.positionOffset) t.SetLocalPosition(t.localPosition() - _appliedPosition);
    // The inverse goes on the right because Apply multiplied the offset in on that side.
    if (clip.rotationOffset) t.SetLocalRotation(t.localRotation() * _appliedRotation.Inverse());
    if (_renderer != nullptr) _renderer->sprite = _restSprite;
    _appliedPosition = Vector3::Zero();
    _appliedRotation = Quaternion::Identity();
    _renderer = nullptr;
}

void Animator::Apply() {
    if (_renderer != nullptr && !clip.frames.empty()) {
        const auto count = static_cast<long>(clip.frames.size());
        long index = std::max(0L, static_cast<long>(std::floor(std::max(_time, 0.f) * clip.frameRate)));
        // At time 0.5 and 12 frames per second the index is 6; of 4 frames, a loop shows 2 and a
        // single run stays on 3.
        index = clip.loop ? index % count : std::min(index, count - 1);
        _renderer->sprite = clip.frames[static_cast<size_t>(index)];
    }
    Transform& t = transform();
    if (clip.positionOffset) {
        const Vector3 offset = clip.positionOffset(_time);
        t.SetLocalPosition(t.localPosition() - _appliedPosition + offset);
        _appliedPosition = offset;
    }
    if (clip.rotationOffset) {
        const Quaternion offset = Quaternion::Euler(clip.rotationOffset(_time));
        // Current = rest * applied, so rest * offset replaces the old offset in the object's own axes.
        t.SetLocalRotation(t.localRotation() * _appliedRotation.Inverse() * offset);
        _appliedRotation = offset;
    }
}

}  // namespace engine
