/*
 * Advances the shared game and real clocks by one frame and measures the real time between frames.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double realSeconds) {
    _unscaledDeltaTime = static_cast<float>(realSeconds);
    _deltaTime = static_cast<float>(realSeconds * _timeScale);
    _realtime += realSeconds;
    // Adds the rounded float step, so time() stays the sum of the deltaTime() values handed out.
    _time += static_cast<double>(_deltaTime);
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.f;
    _unscaledDeltaTime = 0.f;
    _time = 0.0;
    _realtime = 0.0;
    _timeScale = 1.f;
    _frameCount = 0;
}

double RealClock::Step() {
    const auto now = std::chrono::steady_clock::now();
    // No earlier instant exists to measure from, so the first step is nominal.
    if (!_started) {
        _started = true;
        _last = now;
        return 1.0 / 60.0;
    }
    const double seconds = std::chrono::duration<double>(now - _last).count();
    _last = now;
    // A frame longer than 1/10 s (a debugger stop, a dragged window) counts as 1/10 s.
    return std::clamp(seconds, 0.0, 0.1);
}

}  // namespace engine
