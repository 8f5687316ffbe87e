#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Transform;

// Getter and setter of a value that a generic tween animates.
template <class T>
struct TweenAccess {
    std::function<T()> get;
    std::function<void(const T&)> set;
};
using TweenValueAccess =
    std::variant<TweenAccess<float>, TweenAccess<Vector2>, TweenAccess<Vector3>, TweenAccess<Color>>;

// Up to four floats: the common form of every tweened value (float, Vector2, Vector3, Color).
struct TweenValue {
    float v[4] = {0.f, 0.f, 0.f, 0.f};
};

namespace tween_detail {
// The shorter arc between two rotations as a rotation tween steps along it: the exact slerp's arc
// (QuaternionArc) measured once in double, each point worked out in float. A point is within float
// rounding of SlerpUnclamped(a, b, t) for t in [0, 1], for half the cost of the double evaluation; the
// transform it is written to normalises it.
class RotationArc {
public:
    RotationArc() = default;
    RotationArc(const Quaternion& a, const Quaternion& b);
    Quaternion At(float t) const;

private:
    Quaternion _a, _b;  // the start flipped onto the shorter path, and the end
    float _theta = 0.f;
    float _inverseSinTheta = 0.f;
    float _cotTheta = 0.f;
    bool _linear = true;  // the two are (nearly) the same rotation
};

inline TweenValue Pack(float v) { return {{v, 0.f, 0.f, 0.f}}; }
inline TweenValue Pack(Vector2 v) { return {{v.x, v.y, 0.f, 0.f}}; }
inline TweenValue Pack(Vector3 v) { return {{v.x, v.y, v.z, 0.f}}; }
inline TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
}  // namespace tween_detail

// Owns and advances every tween of the world. Constructed after the world (by the app or a test)
// and registered with it for its lifetime; one exists at a time (a second one is a programmer
// error, see engine/app/EngineServices.h); tweens advance in the frame's tween stage, after
// routines and delayed calls, by game time (or real time for tweens set to unscaled time).
//
// Every tween belongs to a target object. Destroying the object kills its tweens without
// completion; deactivating it does not stop them. A tween asked for on an object that is already
// being destroyed is refused (a dead handle), as it could only outlive its object.
//
// Storage is reused: once warm, a frame of running tweens allocates nothing. Completion
// callbacks and setters may create, kill or destroy anything, including their own tween.
class TweenService final : public WorldService {
public:
    TweenService();
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    static TweenService& Current();
    static bool HasCurrent() { return _current != nullptr; }
    // The current service, or null (and one error in the log) when there is none.
    static TweenService* CurrentOrReport();

    void OnStage(FrameStage stage) override;
    void OnObjectDestroyed(GameObject& object) override;

    // Advances every tween by `gameSeconds` (tweens on unscaled time by `realSeconds`).
    // The tween stage calls this with the frame's delta times.
    void Advance(float gameSeconds, float realSeconds);

    // Kills every tween of `target` (with or without completion); returns how many.
    int KillTweensOf(const GameObject& target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens that are still active.
    int ActiveCount() const { return _activeCount; }

    // Creation. Other modules build their typed tweens on the Tweens.h functions.
    enum class Kind : uint8_t {
        Value,           // through a getter and setter
        BlendableValue,  // adds its own change since its previous step to the current value
        LocalMove,
        Move,
        MoveY,
        LocalScale,
        LocalRotation,  // shortest path between start and end rotation
        Rotation,       // the same in world space
        LocalAxisZ,     // relative turn about the object's own z axis
    };
    Tween CreateTransformTween(Kind kind, Transform& transform, TweenValue end, float duration);
    Tween CreateRotationTween(Kind kind, Transform& transform, Quaternion end, float duration);
    Tween CreateValueTween(GameObject& target, TweenValueAccess access, TweenValue end, float duration,
                           bool blendable);

private:
    friend class Tween;

    struct Slot {
        uint32_t generation = 0;
        bool alive = false;
        bool started = false;
        bool paused = false;
        bool relative = false;
        bool unscaled = false;
        bool finishing = false;
        Kind kind = Kind::Value;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        uint64_t bornPass = 0;  // a tween born during a pass waits for the next one
        float duration = 0.f;
        float delayLeft = 0.f;
        double elapsed = 0.0;
        Transform* transform = nullptr;
        // Next to what every step reads, so a rotation's step reads few cache lines.
        tween_detail::RotationArc arc;  // from startRotation to endRotation, once they are known
        Quaternion startRotation, endRotation;
        // Values: start, end and change (end - start) once started; `applied` is the blendable
        // tween's own value at its previous step.
        TweenValue start, end, change, applied;
        // Incremental rotation loops: each loop turns by `loopAngle` degrees about `loopAxis` more.
        Vector3 loopAxis;
        float loopAngle = 0.f;
        TweenValueAccess access;
        std::function<void()> onComplete;
    };

    // Holds user code on the stack: slot storage is released only when no user code runs, so a
    // setter may kill its own tween.
    class UserCall;

    Slot* Find(Tween handle);
    // The live slot of `handle` in the current service, or null.
    static Slot* SlotOf(Tween handle);
    Tween NewSlot(GameObject& target, Kind kind, float duration);
    // Each returns false if user code killed the tween meanwhile.
    bool StartSlot(uint32_t index);
    bool Step(uint32_t index, float seconds);
    bool ApplyAt(uint32_t index, int64_t loop, float fraction);
    void Finish(uint32_t index);
    void KillSlot(uint32_t index, bool complete);
    void Release(uint32_t index);
    void FlushReleases();

    static inline TweenService* _current = nullptr;
    static inline uint32_t _nextGeneration = 0;  // shared by all services: old handles never match
    static inline bool _reportedMissing = false;

    World* _world = nullptr;
    static constexpr uint32_t kChunkSize = 256;
    Slot& At(uint32_t index) { return _chunks[index / kChunkSize][index % kChunkSize]; }

    // Slots live in fixed-size chunks, so a slot reference stays valid while callbacks add tweens.
    std::vector<std::unique_ptr<Slot[]>> _chunks;
    uint32_t _slotCount = 0;
    // The target of every live slot, null for a free one: a compact list to scan when objects die.
    std::vector<const GameObject*> _targets;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pendingRelease;
    int _userDepth = 0;
    int _activeCount = 0;
    uint64_t _pass = 1;
    bool _advancing = false;
};

}  // namespace engine
