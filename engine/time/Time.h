#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The game's clocks. Game time is scaled by timeScale (0 while paused); real time is not.
// The frame loop advances both once per frame; components read them.
class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static double time() { return _time; }
    static double realtimeSinceStartup() { return _realtime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
    static int64_t frameCount() { return _frameCount; }

    // Called by the frame loop at the start of each frame with the real time that passed.
    static void Advance(double realSeconds);
    // Back to a fresh start (tests, new run).
    static void Reset();

private:
    static inline float _deltaTime = 0.f;
    static inline float _unscaledDeltaTime = 0.f;
    static inline double _time = 0.0;
    static inline double _realtime = 0.0;
    static inline float _timeScale = 1.f;
    static inline int64_t _frameCount = 0;
};

// Where a frame's real time comes from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time since the previous call (the first call returns the nominal step).
    virtual double Step() = 0;
};

// Wall clock for windowed runs; steps are capped so a stall does not explode the simulation.
class RealClock final : public Clock {
public:
    double Step() override;

private:
    bool _started = false;
    std::chrono::steady_clock::time_point _last{};
};

// Simulated clock of the headless backend: every frame lasts exactly `step` seconds.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : _step(step) {}
    double Step() override { return _step; }
    double step() const { return _step; }

private:
    double _step;
};

}  // namespace engine
