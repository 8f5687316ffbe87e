/*
 * Keeps suspended coroutines and delayed calls in two vectors, walked by index during a frame
 * because the code they run may add to them. Start runs a routine through Resume, which notes the
 * start of each new wait in BeginWait; on later frames ResumeRoutines asks WaitOver and resumes
 * the routines that are ready. Stopping or cancelling marks an entry, and erasing is put off while
 * a depth counter is above zero, since it would shift indexes still in use. Both passes read Time,
 * so the clocks must advance before them.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

RoutineScheduler::RoutineScheduler() {
    _entries.reserve(256);
    _invokes.reserve(64);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (Entry& entry : _entries)
        if (entry.handle && !entry.running) entry.handle.destroy();
    _entries.clear();
    _invokes.clear();
}

// An empty routine yields the zero handle. The entry is listed before the first run, so the
// routine can already be stopped by its owner from inside, and the returned id may belong to a
// routine that has already finished.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint64_t id = _nextId++;
    _entries.push_back(Entry{handle, &owner, &owner.gameObject(), id, 0.0, 0});
    Resume(_entries.size() - 1);
    return RoutineHandle{id};
}

void RoutineScheduler::BeginWait(Entry& entry) {
    const RoutineWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::GameSeconds:
            entry.startedAt = Time::time();
            break;
        case RoutineWait::Kind::RealSeconds:
            entry.startedAt = Time::realtimeSinceStartup();
            break;
        default:
            break;
    }
    // The frame is noted for every kind of wait: a routine that suspends in frame 7 is resumed in
    // frame 8 at the earliest, even after a wait of zero seconds.
    entry.waitFrame = Time::frameCount();
}

bool RoutineScheduler::WaitOver(const Entry& entry) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
            // The kind stays None when a routine suspends on something that sets no wait; it then
            // goes on in the next frame.
            return true;
        case RoutineWait::Kind::NextFrame:
            return Time::frameCount() > entry.waitFrame;
        case RoutineWait::Kind::GameSeconds:
            // The small tolerance absorbs rounding in the summed clock: a 0.5 s wait begun at 2.0
            // is over once time() reaches 2.5 less a billionth.
            return Time::frameCount() > entry.waitFrame &&
                   Time::time() - entry.startedAt >= wait.seconds - 1e-9;
        case RoutineWait::Kind::RealSeconds:
            return Time::frameCount() > entry.waitFrame &&
                   Time::realtimeSinceStartup() - entry.startedAt >= wait.seconds - 1e-9;
        case RoutineWait::Kind::Until:
            // An empty predicate counts as true, because calling an empty std::function throws.
            return !wait.until || wait.until();
    }
    return true;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle handle = _entries[index].handle;
    // Drops the finished wait, including any predicate it held, so that BeginWait sees only what
    // this run sets.
    handle.promise().wait = RoutineWait{};
    _entries[index].running = true;
    // Holds off Compact while the routine runs, so that stopping other routines from inside it
    // cannot move this entry away from its index.
    ++_tickDepth;
    handle.resume();
    --_tickDepth;
    // The vector may have grown while the routine ran: index again.
    Entry& entry = _entries[index];
    entry.running = false;
    // A finished coroutine stays suspended at its end, so its frame has to be destroyed here, as
    // does one that was stopped during its own run.
    if (entry.stopped || handle.done()) {
        handle.destroy();
        entry.handle = nullptr;
        entry.stopped = true;
        if (_tickDepth == 0) Compact();
        return;
    }
    BeginWait(entry);
}

void RoutineScheduler::ResumeRoutines() {
    ++_tickDepth;
    // Routines started during this pass land beyond count; Start has already run them up to their
    // first wait.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = _entries[i];
        if (entry.stopped || !entry.handle || entry.running) continue;
        // A routine waits at least until the next frame after it suspended.
        if (entry.waitFrame >= Time::frameCount()) continue;
        if (!WaitOver(entry)) continue;
        Resume(i);
    }
    --_tickDepth;
    Compact();
}

// Does nothing inside a pass or a running routine; the outermost Resume or ResumeRoutines cleans
// up afterwards.
void RoutineScheduler::Compact() {
    if (_tickDepth > 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const Entry& e) { return e.stopped && !e.running; }),
                   _entries.end());
}

// Destroys the matching suspended coroutines at once but leaves their entries to Compact. Already
// stopped entries are skipped, so a second stop has no effect.
template <class Matches>
void RoutineScheduler::StopWhere(Matches matches) {
    for (Entry& entry : _entries) {
        if (entry.stopped || !matches(entry)) continue;
        entry.stopped = true;
        // A routine stopped from inside itself is destroyed once it suspends (in Resume).
        if (!entry.running && entry.handle) {
            entry.handle.destroy();
            entry.handle = nullptr;
        }
    }
    Compact();
}

// Ids start at 1, so a zero handle matches no entry.
void RoutineScheduler::Stop(RoutineHandle handle) {
    StopWhere([&](const Entry& entry) { return entry.id == handle.id; });
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    StopWhere([&](const Entry& entry) { return entry.owner == &owner; });
}

void RoutineScheduler::StopAllOf(const GameObject& owner) {
    StopWhere([&](const Entry& entry) { return entry.object == &owner; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

// The due time is fixed here in game time: a delay of 0.25 s asked for at 10.0 is due at 10.25,
// however the time scale changes meanwhile.
void RoutineScheduler::Invoke(Component& owner, std::function<void()> call, double delaySeconds) {
    _invokes.push_back(
        DelayedCall{&owner, &owner.gameObject(), std::move(call), Time::time() + delaySeconds});
}

// Only marks the calls, as this may run from inside one of them; RunDelayedCalls skips and erases
// them.
void RoutineScheduler::CancelInvokesOf(const Component& owner) {
    for (DelayedCall& call : _invokes)
        if (call.owner == &owner) call.cancelled = true;
}

void RoutineScheduler::CancelInvokesOf(const GameObject& owner) {
    for (DelayedCall& call : _invokes)
        if (call.object == &owner) call.cancelled = true;
}

void RoutineScheduler::RunDelayedCalls() {
    ++_invokeDepth;
    const double now = Time::time();
    // Calls scheduled by a delayed call wait for a later frame.
    const size_t count = _invokes.size();
    for (size_t i = 0; i < count; ++i) {
        if (_invokes[i].cancelled || _invokes[i].due > now + 1e-9) continue;
        // Marked before it runs, so a nested pass cannot fire it again, and moved out because the
        // call may schedule others and reallocate the vector.
        _invokes[i].cancelled = true;
        std::function<void()> call = std::move(_invokes[i].call);
        call();
    }
    --_invokeDepth;
    if (_invokeDepth == 0)
        _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(),
                                      [](const DelayedCall& c) { return c.cancelled; }),
                       _invokes.end());
}

}  // namespace engine
