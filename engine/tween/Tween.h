#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

// What a tween does after it reaches its end value, when it has more than one loop.
enum class LoopType {
    Restart,      // jump back to the start value and run again
    Yoyo,         // run back to the start value, then forward again, and so on
    Incremental,  // run again from where the last loop ended, adding the same change each loop
};

// A handle to a running tween. It is a small value (slot index and generation): copies refer to
// the same tween, and a handle whose tween has completed or been killed is dead — every call on
// it is a safe no-op, and IsActive() is false. A default-constructed handle is dead.
//
// Setters chain and are meant to be called right after the tween is created, before its first
// update (that is when the start value is captured):
//   DoScale(dialog, 1.f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ... });
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Number of loops in all; -1 (or any negative number) runs forever, 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once, after the last loop. Never for a tween that loops forever, unless it is killed
    // with completion. Replaces any earlier callback.
    Tween& OnComplete(std::function<void()> callback);
    // Seconds to wait before starting; the start value is captured when the wait is over.
    Tween& SetDelay(float seconds);
    // True: advance by real (unscaled) time, so the tween runs while the game is paused.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is taken as a change from the start value instead of an absolute value.
    // For rotations the given rotation is applied on top of the start rotation, in own axes.
    Tween& SetRelative(bool relative = true);
    // A paused tween keeps its place and does not advance until Play().
    Tween& Pause();
    Tween& Play();

    // Stops the tween. complete == false: it stays where it stands and its completion callback
    // does not run. complete == true: it jumps to its end value (for a forever loop, the end of
    // the current loop) and its completion callback runs.
    void Kill(bool complete = false);

    // True until the tween completes or is killed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    // Seconds played since the tween started, over all loops, not counting the delay.
    float Elapsed() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenService;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0 is never given to a live tween
};

}  // namespace engine
