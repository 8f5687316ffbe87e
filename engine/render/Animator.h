#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Sprite;
class SpriteRenderer;

// A small authored animation: sprite frames, a transform wobble, or both.
//   frames          shown one after another on the object's SpriteRenderer, frameRate per second
//   positionOffset  local position offset at time t (seconds since the animation started)
//   rotationOffset  local Euler-angle offset in degrees at time t, applied in the object's own axes
//   loop            frames wrap around; otherwise the last frame stays
struct AnimationClip {
    std::vector<Sprite*> frames;
    float frameRate = 12.f;
    std::function<Vector3(float)> positionOffset;
    std::function<Vector3(float)> rotationOffset;
    bool loop = true;

    bool empty() const { return frames.empty() && !positionOffset && !rotationOffset; }
};

// Plays its clip while enabled on an active object, from the start each time it is enabled, on
// game time (paused with the time scale) times `speed`. When it stops it takes back exactly what
// it added: the sprite shown when it started, and its own position and rotation offsets, so that
// whatever else moved the transform meanwhile (a script, a tween) is kept.
class Animator : public Component {
public:
    AnimationClip clip;
    float speed = 1.f;

    // Seconds of animation played since it was last enabled.
    float time() const { return _time; }
    bool isPlaying() const { return _playing; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    SpriteRenderer* FindSpriteRenderer() const;
    void Apply();

    float _time = 0.f;
    bool _playing = false;
    SpriteRenderer* _renderer = nullptr;
    Sprite* _restSprite = nullptr;
    Vector3 _appliedPosition{};
    Quaternion _appliedRotation{};
};

}  // namespace engine
