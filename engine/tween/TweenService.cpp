/*
 * Runs tweens kept in reusable slots, each found through a handle of slot index and generation.
 * Advance walks the slots in the tween stage and calls Step, which uses up the delay, lets
 * StartSlot capture the start value, and turns elapsed time into a loop number and fraction for
 * ApplyAt to write. A tween whose time is up goes through Finish, which writes the end value,
 * kills the slot and then runs the callback. Getters, setters and callbacks may call back into the
 * service, so they run under a UserCall, and code that still needs the slot afterwards checks its
 * generation again.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The reverse of Pack. The general form has no body, so a type without a specialisation below
// fails to link.
template <class T>
T Unpack(const TweenValue& value);
template <>
float Unpack<float>(const TweenValue& value) {
    return value.v[0];
}
template <>
Vector2 Unpack<Vector2>(const TweenValue& value) {
    return {value.v[0], value.v[1]};
}
template <>
Vector3 Unpack<Vector3>(const TweenValue& value) {
    return {value.v[0], value.v[1], value.v[2]};
}
template <>
Color Unpack<Color>(const TweenValue& value) {
    return {value.v[0], value.v[1], value.v[2], value.v[3]};
}

using tween_detail::Pack;

// Works on all four components whatever the type; those that Pack leaves at 0 stay 0, and Unpack
// ignores them.
TweenValue Add(const TweenValue& a, const TweenValue& b) {
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
TweenValue Subtract(const TweenValue& a, const TweenValue& b) {
    return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}

// start + change * amount, landing exactly on the end points.
TweenValue Interpolate(const TweenValue& start, const TweenValue& end, const TweenValue& change,
                       float amount) {
    // start + (end - start) can miss end by a rounding error, hence the two exact returns. Other
    // amounts may lie outside 0 to 1: with start 10 and change 20, an amount of 2.5 gives 60.
    if (amount == 0.f) return start;
    if (amount == 1.f) return end;
    TweenValue result;
    for (int i = 0; i < 4; ++i) result.v[i] = start.v[i] + change.v[i] * amount;
    return result;
}

// A mark on any ancestor counts too, so a child of a marked parent is refused new tweens.
bool IsBeingDestroyed(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (o->isPendingDestroy()) return true;
    return false;
}

// NaN fails the comparison and infinity fails isfinite; both become 0, which Step finishes on the
// tween's first run.
float SanitizedDuration(float duration) { return duration > 0.f && std::isfinite(duration) ? duration : 0.f; }

}  // namespace

namespace tween_detail {

RotationArc::RotationArc(const Quaternion& a, const Quaternion& b) : _a(a), _b(b) {
    const double d = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                     static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
    // q and -q are the same rotation, so flipping one end picks the shorter way: a cosine of -0.5
    // (120 degrees) becomes 0.5 (60 degrees).
    if (d < 0.0) _a = {-a.x, -a.y, -a.z, -a.w};
    const double cosTheta = std::fabs(d);
    // As QuaternionArc decides: nearly the same rotation is interpolated linearly.
    _linear = cosTheta > 1.0 - 1e-12;
    // The sine would be close to 0 here and is divided by below. The three factors stay 0, as At
    // does not read them for a linear arc.
    if (_linear) return;
    const double theta = std::acos(std::min(cosTheta, 1.0));
    const double sinTheta = std::sin(theta);
    _theta = static_cast<float>(theta);
    _inverseSinTheta = static_cast<float>(1.0 / sinTheta);
    _cotTheta = static_cast<float>(cosTheta / sinTheta);
}

// The weights need just one sine and one cosine per point. With theta 60 degrees and t 0.5, wa =
// 0.866 - 0.5 * 0.577 = 0.577 and wb = 0.5 * 1.155 = 0.577, the even mix expected halfway.
Quaternion RotationArc::At(float t) const {
    float wa = 1.f - t;
    float wb = t;
    if (!_linear) {
        // sin((1 - t) theta) / sin theta = cos(t theta) - sin(t theta) cot theta.
        const float angle = t * _theta;
        const float s = std::sin(angle);
        const float c = std::cos(angle);
        wa = c - s * _cotTheta;
        wb = s * _inverseSinTheta;
    }
    return {_a.x * wa + _b.x * wb, _a.y * wa + _b.y * wb, _a.z * wa + _b.z * wb, _a.w * wa + _b.w * wb};
}

}  // namespace tween_detail

// Marks user code (getters, setters, completion callbacks) on the stack; slot storage killed meanwhile
// is released once the outermost call returns, so a setter may kill its own tween.
class TweenService::UserCall {
public:
    explicit UserCall(TweenService& service) : _service(service) { ++_service._userDepth; }
    ~UserCall() {
        // Nested calls only lower the count. Releasing at an inner level could destroy a
        // std::function that an outer level is still executing.
        if (--_service._userDepth == 0) _service.FlushReleases();
    }
    UserCall(const UserCall&) = delete;
    UserCall& operator=(const UserCall&) = delete;

private:
    TweenService& _service;
};

TweenService::TweenService() {
    assert(!_current && "a second TweenService was registered; unregister the first");
    _current = this;
    _reportedMissing = false;
    _free.reserve(256);
    _pendingRelease.reserve(256);
    if (World::HasCurrent()) {
        // Remembered so that the destructor unregisters from this same world.
        _world = &World::Current();
        _world->AddService(this);
    } else {
        Log::Error("Tweens: the tween service was created without a world; tweens advance only when asked");
    }
}

TweenService::~TweenService() {
    // Compares addresses without touching _world, which may already be gone if the current world
    // is another one or none.
    if (_world != nullptr && World::HasCurrent() && &World::Current() == _world) _world->RemoveService(this);
    if (_current == this) {
        _current = nullptr;
        _reportedMissing = false;  // the next time without a service is reported again
    }
}

TweenService& TweenService::Current() {
    assert(_current != nullptr && "no tween service exists: create one after the world");
    return *_current;
}

// Logs once, then stays quiet until a service has been created or destroyed, so calls made every
// frame do not flood the log.
TweenService* TweenService::CurrentOrReport() {
    if (_current == nullptr && !_reportedMissing) {
        _reportedMissing = true;
        Log::Error("Tweens: no tween service exists; tweens are ignored");
    }
    return _current;
}

void TweenService::OnStage(FrameStage stage) {
    if (stage == FrameStage::Tweens) Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenService::OnObjectDestroyed(GameObject& object) { KillTweensOf(object, false); }

void TweenService::Advance(float gameSeconds, float realSeconds) {
    // A nested call from a callback would advance some tweens twice in one frame.
    if (_advancing) return;
    _advancing = true;
    // _pass starts at 1 and is raised before the walk, so a bornPass of 0 never equals a running
    // pass.
    ++_pass;
    // Written as a negated test so that NaN becomes 0 along with negative values; time never runs
    // backwards.
    if (!(gameSeconds > 0.f)) gameSeconds = 0.f;
    if (!(realSeconds > 0.f)) realSeconds = 0.f;
    {
        // Keeps the user depth above 0 for the whole pass, so slots killed during it are not
        // reused until the walk is over.
        UserCall hold(*this);
        // Tweens created during the pass get a slot beyond `count` or a reused one marked with
        // this pass; both wait for the next frame.
        const uint32_t count = _slotCount;
        for (uint32_t i = 0; i < count; ++i) {
            const Slot& slot = At(i);
            // A step of 0 seconds is still taken: it can start a tween, finish one of zero
            // duration, or write the same value again.
            if (!slot.alive || slot.paused || slot.bornPass == _pass) continue;
            Step(i, slot.unscaled ? realSeconds : gameSeconds);
        }
    }
    _advancing = false;
}

int TweenService::KillTweensOf(const GameObject& target, bool complete) {
    int killed = 0;
    // With completion, callbacks run inside the loop and may add tweens. The fixed count leaves
    // appended slots alone, and indexing stays valid when _targets reallocates.
    const uint32_t count = _slotCount;
    for (uint32_t i = 0; i < count; ++i) {
        if (_targets[i] != &target) continue;
        KillSlot(i, complete);
        ++killed;
    }
    return killed;
}

void TweenService::KillAll(bool complete) {
    const uint32_t count = _slotCount;
    for (uint32_t i = 0; i < count; ++i)
        if (_targets[i] != nullptr) KillSlot(i, complete);
}

TweenService::Slot* TweenService::Find(Tween handle) {
    // Generations are shared by all services, so a handle from an earlier one can carry an index
    // beyond this service's slots.
    if (handle._generation == 0 || handle._index >= _slotCount) return nullptr;
    Slot& slot = At(handle._index);
    // Both tests are needed: a dead slot keeps its generation until it is reused, and a reused
    // slot is alive under a new one.
    return slot.alive && slot.generation == handle._generation ? &slot : nullptr;
}

Tween TweenService::NewSlot(GameObject& target, Kind kind, float duration) {
    if (IsBeingDestroyed(target)) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
        // Clears everything the previous tween left behind, such as elapsed time, flags and the
        // loop angle.
        At(index) = Slot{};
    } else {
        // A chunk is added at slot 0, 256, 512 and so on. Growing _chunks moves only the pointers,
        // not the slots.
        if (_slotCount % kChunkSize == 0) _chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
        index = _slotCount++;
        _targets.push_back(nullptr);
    }
    // Skips 0 when the counter wraps, since 0 marks a dead handle.
    if (++_nextGeneration == 0) ++_nextGeneration;
    Slot& slot = At(index);
    _targets[index] = &target;
    slot.generation = _nextGeneration;
    slot.alive = true;
    slot.kind = kind;
    slot.duration = SanitizedDuration(duration);
    // Born during a pass: the pass skips it. Born outside one: the coming pass runs it.
    slot.bornPass = _advancing ? _pass : 0;
    ++_activeCount;
    return {index, slot.generation};
}

Tween TweenService::CreateTransformTween(Kind kind, Transform& transform, TweenValue end, float duration) {
    assert(kind != Kind::Value && kind != Kind::BlendableValue && kind != Kind::LocalRotation &&
           kind != Kind::Rotation && "CreateTransformTween takes position, scale and own-axis turns");
    Tween handle = NewSlot(transform.gameObject(), kind, duration);
    // Find returns null when NewSlot refused the target; the dead handle is then passed on as it
    // is.
    if (Slot* slot = Find(handle)) {
        slot->transform = &transform;
        slot->end = end;
    }
    return handle;
}

Tween TweenService::CreateRotationTween(Kind kind, Transform& transform, Quaternion end, float duration) {
    assert((kind == Kind::LocalRotation || kind == Kind::Rotation) && "CreateRotationTween takes rotations");
    Tween handle = NewSlot(transform.gameObject(), kind, duration);
    if (Slot* slot = Find(handle)) {
        slot->transform = &transform;
        // The arc takes its cosine from a plain dot product, which holds only for unit
        // quaternions.
        slot->endRotation = end.Normalized();
    }
    return handle;
}

Tween TweenService::CreateValueTween(GameObject& target, TweenValueAccess access, TweenValue end,
                                     float duration, bool blendable) {
    // Checks whichever type the variant holds; calling an empty std::function later would throw.
    const bool complete = std::visit([](const auto& a) { return a.get && a.set; }, access);
    if (!complete) {
        Log::Error("Tweens: a value tween needs both a getter and a setter; it is ignored");
        return {};
    }
    Tween handle = NewSlot(target, blendable ? Kind::BlendableValue : Kind::Value, duration);
    if (Slot* slot = Find(handle)) {
        slot->access = std::move(access);
        slot->end = end;
    }
    return handle;
}

bool TweenService::StartSlot(uint32_t index) {
    Slot& slot = At(index);
    const uint32_t generation = slot.generation;
    // Set before the getter runs, so a getter that completes this tween does not make Finish start
    // it again.
    slot.started = true;
    switch (slot.kind) {
        case Kind::Value:
        case Kind::BlendableValue: {
            TweenValue current;
            {
                UserCall call(*this);
                current = std::visit([](const auto& a) { return Pack(a.get()); }, slot.access);
            }
            // The getter may have killed the tween, and the slot may even hold a new one by now;
            // writing the start value would then corrupt that one.
            if (!slot.alive || slot.generation != generation) return false;
            slot.start = current;
            slot.applied = current;
            break;
        }
        case Kind::LocalMove:
            slot.start = Pack(slot.transform->localPosition());
            break;
        case Kind::Move:
            slot.start = Pack(slot.transform->position());
            break;
        case Kind::MoveY:
            // Only y is captured. ApplyAt reads x and z afresh at each step, so other code can
            // move the object along them meanwhile.
            slot.start = Pack(slot.transform->position().y);
            break;
        case Kind::LocalScale:
            slot.start = Pack(slot.transform->localScale());
            break;
        case Kind::LocalRotation:
        case Kind::Rotation:
        case Kind::LocalAxisZ:
            slot.startRotation =
                slot.kind == Kind::Rotation ? slot.transform->rotation() : slot.transform->localRotation();
            break;
    }
    if (slot.kind == Kind::LocalRotation || slot.kind == Kind::Rotation) {
        // Multiplying on the right applies the given turn in the object's own axes. This must come
        // before the arc and the loop turn are measured, as both use the final end rotation.
        if (slot.relative) slot.endRotation = (slot.startRotation * slot.endRotation).Normalized();
        slot.arc = tween_detail::RotationArc(slot.startRotation, slot.endRotation);
        // The turn of one loop, start to end along the shortest path, as an angle about an axis.
        Quaternion delta = (slot.endRotation * slot.startRotation.Inverse()).Normalized();
        // Keeps the angle at 180 degrees or less: w = -0.5 would read as a 240 degree turn, and
        // flipped it is 120 degrees the other way.
        if (delta.w < 0.f) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
        const float sinHalf = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        // Below this the axis cannot be worked out reliably; loopAngle stays 0, so the loops add
        // no turn.
        if (sinHalf > 1e-7f) {
            // The quaternion holds half the angle: for a quarter turn sinHalf and w are both
            // 0.707, atan2 gives 45 degrees, and doubling gives 90.
            slot.loopAngle = 2.f * std::atan2(sinHalf, delta.w) * Mathf::Rad2Deg;
            slot.loopAxis = Vector3{delta.x, delta.y, delta.z} / sinHalf;
        }
    } else if (slot.kind != Kind::LocalAxisZ) {
        // With start 10 and a relative end of 5, end becomes 15 and change 5. LocalAxisZ skips
        // this because its end is already an angle counted from the start rotation.
        if (slot.relative) slot.end = Add(slot.start, slot.end);
        slot.change = Subtract(slot.end, slot.start);
    }
    return true;
}

bool TweenService::Step(uint32_t index, float seconds) {
    Slot& slot = At(index);
    if (slot.delayLeft > 0.f) {
        // With 0.05 s of delay left and a frame of 0.08 s, this gives -0.03, and the tween runs
        // its first 0.03 s in the same frame.
        slot.delayLeft -= seconds;
        if (slot.delayLeft > 0.f) return true;
        // What is left of the frame after the delay runs the tween.
        seconds = -slot.delayLeft;
        slot.delayLeft = 0.f;
    }
    if (!slot.started && !StartSlot(index)) return false;
    slot.elapsed += seconds;
    // The zero duration test comes first and also guards the divisions below, so such a tween
    // finishes even if set to loop forever. With duration 0.5 and 3 loops the end is at 1.5 s.
    if (slot.duration <= 0.f ||
        (slot.loops > 0 && slot.elapsed >= static_cast<double>(slot.duration) * slot.loops)) {
        Finish(index);
        return false;
    }
    // Elapsed 1.3 s with duration 0.5 gives loop 2 and fraction (1.3 - 1.0) / 0.5 = 0.6.
    const double loops = std::floor(slot.elapsed / slot.duration);
    const float fraction = static_cast<float>((slot.elapsed - loops * slot.duration) / slot.duration);
    return ApplyAt(index, static_cast<int64_t>(loops), fraction);
}

bool TweenService::ApplyAt(uint32_t index, int64_t loop, float fraction) {
    Slot& slot = At(index);
    const uint32_t generation = slot.generation;
    // Loops count from 0, so the odd ones run back: fraction 0.25 is evaluated at 0.75, retracing
    // the forward curve.
    const bool backwards = slot.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float eased = Easing::Evaluate(slot.ease, backwards ? 1.f - fraction : fraction);
    // Each finished incremental loop adds one whole change: loop 2 with eased 0.5 gives an amount
    // of 2.5.
    const float repeats = slot.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
    const float amount = repeats + eased;

    switch (slot.kind) {
        case Kind::Value: {
            const TweenValue value = Interpolate(slot.start, slot.end, slot.change, amount);
            // Without this, a setter that kills its own tween would destroy the function object it
            // is running in.
            UserCall call(*this);
            // The getter is not called here; decltype only uses it to learn the type to unpack.
            std::visit([&](const auto& a) { a.set(Unpack<std::decay_t<decltype(a.get())>>(value)); },
                       slot.access);
            break;
        }
        case Kind::BlendableValue: {
            const TweenValue value = Interpolate(slot.start, slot.end, slot.change, amount);
            const TweenValue delta = Subtract(value, slot.applied);
            // Stored before user code runs. If this tween goes from 4 to 6 while the current value
            // is 10, it sets 12, so several blendable tweens on one value add up.
            slot.applied = value;
            UserCall call(*this);
            std::visit(
                [&](const auto& a) {
                    using T = std::decay_t<decltype(a.get())>;
                    const TweenValue current = Pack(a.get());
                    // The getter may have killed the tween, in which case the setter must not run.
                    if (!slot.alive || slot.generation != generation) return;
                    a.set(Unpack<T>(Add(current, delta)));
                },
                slot.access);
            break;
        }
        case Kind::LocalMove:
            slot.transform->SetLocalPosition(
                Unpack<Vector3>(Interpolate(slot.start, slot.end, slot.change, amount)));
            break;
        case Kind::Move:
            slot.transform->SetPosition(
                Unpack<Vector3>(Interpolate(slot.start, slot.end, slot.change, amount)));
            break;
        case Kind::MoveY: {
            Vector3 position = slot.transform->position();
            position.y = Interpolate(slot.start, slot.end, slot.change, amount).v[0];
            slot.transform->SetPosition(position);
            break;
        }
        case Kind::LocalScale:
            slot.transform->SetLocalScale(
                Unpack<Vector3>(Interpolate(slot.start, slot.end, slot.change, amount)));
            break;
        case Kind::LocalRotation:
        case Kind::Rotation: {
            // Uses the exact rotations at both ends, as the arc's weights carry rounding errors.
            Quaternion rotation = eased == 0.f   ? slot.startRotation
                                  : eased == 1.f ? slot.endRotation
                                                 : slot.arc.At(eased);
            // loopAxis was measured from end * inverse(start), a turn applied on the left, so it
            // has to be multiplied on the left here too. With 90 degrees per loop, loop 2 adds
            // 180.
            if (repeats != 0.f)
                rotation = Quaternion::AngleAxis(slot.loopAngle * repeats, slot.loopAxis) * rotation;
            if (slot.kind == Kind::Rotation)
                slot.transform->SetRotation(rotation);
            else
                slot.transform->SetLocalRotation(rotation);
            break;
        }
        case Kind::LocalAxisZ:
            // Multiplying on the right turns about the object's own z axis. The angle is not cut
            // to one turn: an end of 90 and amount 2.5 give 225 degrees.
            slot.transform->SetLocalRotation(
                slot.startRotation * Quaternion::AngleAxis(slot.end.v[0] * amount, Vector3::Forward()));
            break;
    }
    return slot.alive && slot.generation == generation;
}

void TweenService::Finish(uint32_t index) {
    Slot& slot = At(index);
    // A setter that completes its own tween must not finish it twice.
    if (slot.finishing) return;
    slot.finishing = true;
    const uint32_t generation = slot.generation;
    // A tween completed before its first step has no start value yet, and the last write may need
    // it, as when a yoyo ends on its start.
    if (!slot.started && !StartSlot(index)) return;
    // The end of the last loop; for a forever loop, the end of the current one.
    int64_t lastLoop = 0;
    // Three loops end on loop 2. A yoyo of two loops ends on loop 1, which runs back, so fraction
    // 1 leaves it at the start value.
    if (slot.loops > 0)
        lastLoop = slot.loops - 1;
    else if (slot.duration > 0.f)
        lastLoop = static_cast<int64_t>(std::floor(slot.elapsed / slot.duration));
    if (!ApplyAt(index, lastLoop, 1.f)) return;
    if (!slot.alive || slot.generation != generation) return;
    // Taken out of the slot first, because KillSlot may release the slot at once and clear the
    // callback.
    std::function<void()> onComplete = std::move(slot.onComplete);
    slot.onComplete = nullptr;
    // Killed before the callback runs, so the callback sees a dead handle and may reuse the slot.
    // Passing false avoids coming back into Finish.
    KillSlot(index, false);
    if (onComplete) {
        UserCall call(*this);
        onComplete();
    }
}

void TweenService::KillSlot(uint32_t index, bool complete) {
    if (complete) {
        Finish(index);
        return;
    }
    Slot& slot = At(index);
    // A second kill does nothing; otherwise the index would enter the free list twice and two
    // tweens would share one slot.
    if (!slot.alive) return;
    // The handle is dead from here on, even when the release of the storage has to wait for user
    // code to return.
    slot.alive = false;
    _targets[index] = nullptr;
    --_activeCount;
    if (_userDepth > 0)
        _pendingRelease.push_back(index);
    else
        Release(index);
}

void TweenService::Release(uint32_t index) {
    Slot& slot = At(index);
    // Drops the captured objects now instead of holding them until the slot is reused.
    slot.access = TweenValueAccess{};
    slot.onComplete = nullptr;
    slot.transform = nullptr;
    // Comes last, so a tween created by a captured object's destructor cannot be given this slot
    // while it is being cleared.
    _free.push_back(index);
}

void TweenService::FlushReleases() {
    // Release may not run user code, but a captured object's destructor could; index loop stays safe.
    for (size_t i = 0; i < _pendingRelease.size(); ++i) Release(_pendingRelease[i]);
    _pendingRelease.clear();
}

// --- handle ---

TweenService::Slot* TweenService::SlotOf(Tween handle) {
    return _current != nullptr ? _current->Find(handle) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    // Also works on a running tween; the next step reads the new curve at the same elapsed time,
    // so the value can jump.
    if (auto* slot = TweenService::SlotOf(*this)) slot->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* slot = TweenService::SlotOf(*this)) {
        // Step and Finish test loops > 0, so -1 stands for running forever.
        slot->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        slot->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* slot = TweenService::SlotOf(*this)) slot->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the start value is captured. Negative, NaN and infinite delays become 0.
    if (auto* slot = TweenService::SlotOf(*this); slot && !slot->started)
        slot->delayLeft = seconds > 0.f && std::isfinite(seconds) ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* slot = TweenService::SlotOf(*this)) slot->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // StartSlot reads this flag once to work out the end value, so a later change is ignored.
    if (auto* slot = TweenService::SlotOf(*this); slot && !slot->started) slot->relative = relative;
    return *this;
}

Tween& Tween::Pause() {
    // Advance skips paused slots altogether, so a remaining delay stands still as well.
    if (auto* slot = TweenService::SlotOf(*this)) slot->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (auto* slot = TweenService::SlotOf(*this)) slot->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    // KillSlot checks no generation, so the handle must be matched first; a stale one could
    // otherwise kill the slot's new tween.
    if (TweenService::SlotOf(*this) != nullptr) TweenService::_current->KillSlot(_index, complete);
}

bool Tween::IsActive() const { return TweenService::SlotOf(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* slot = TweenService::SlotOf(*this);
    return slot != nullptr && !slot->paused;
}

float Tween::Elapsed() const {
    // Gives 0 for a dead handle and also during the delay, which Step does not add to elapsed.
    const auto* slot = TweenService::SlotOf(*this);
    return slot != nullptr ? static_cast<float>(slot->elapsed) : 0.f;
}

}  // namespace engine
