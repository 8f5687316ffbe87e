#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
class GameObject;

// Runs timed routines and delayed calls. Routines are resumed once per frame, in start order,
// when their wait is over; delayed calls fire once their game-time delay has passed.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    void StopAllOf(const GameObject& owner);
    size_t runningCount() const;

    void Invoke(Component& owner, std::function<void()> call, double delaySeconds);
    void CancelInvokesOf(const Component& owner);
    void CancelInvokesOf(const GameObject& owner);
    size_t pendingInvokeCount() const { return _invokes.size(); }

    // Frame steps, in this order.
    void ResumeRoutines();
    void RunDelayedCalls();

    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        const GameObject* object;
        uint64_t id;
        double startedAt;  // game or real time at the moment of the wait
        int64_t waitFrame;
        bool running = false;
        bool stopped = false;
    };
    struct DelayedCall {
        Component* owner;
        const GameObject* object;
        std::function<void()> call;
        double due;
        bool cancelled = false;
    };

    void Resume(size_t index);
    void BeginWait(Entry& entry);
    bool WaitOver(const Entry& entry) const;
    void Compact();
    template <class Matches>
    void StopWhere(Matches matches);

    std::vector<Entry> _entries;
    std::vector<DelayedCall> _invokes;
    uint64_t _nextId = 1;
    int _tickDepth = 0;
    int _invokeDepth = 0;
};

}  // namespace engine
