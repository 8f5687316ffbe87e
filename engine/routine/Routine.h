#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, Until, NextFrame };
    Kind kind = Kind::None;
    double seconds = 0.0;         // for the two timed kinds
    std::function<bool()> until;  // for Until
};

// A timed routine: a C++20 coroutine started by a component and owned by its object.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds{1.f};
//       ...
//   }
//   StartCoroutine(Blink());
//
// Write routines as member functions or named functions taking parameters by value; never as a
// capturing lambda called on a temporary closure.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, nullptr); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    Handle _handle = nullptr;
};

namespace detail {
template <RoutineWait::Kind K>
struct TimedWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait.kind = K;
        handle.promise().wait.seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (stretched by the time scale, frozen while paused).
struct WaitForSeconds : detail::TimedWait<RoutineWait::Kind::GameSeconds> {
    explicit WaitForSeconds(double s) : TimedWait{s} {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::TimedWait<RoutineWait::Kind::RealSeconds> {
    explicit WaitForSecondsRealtime(double s) : TimedWait{s} {}
};

// Resumes on the first frame (checked once per frame) on which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        handle.promise().wait.kind = RoutineWait::Kind::Until;
        handle.promise().wait.until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait.kind = RoutineWait::Kind::NextFrame;
    }
    void await_resume() const noexcept {}
};

// Identifies one started routine; stopping a finished routine changes nothing.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
