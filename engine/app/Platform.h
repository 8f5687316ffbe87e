#pragma once

#include <string>

namespace engine {

class DrawList;

// What a backend gives the frame loop: a clock and a place to show the frame. Devices are read by
// engine services of their own, in the frame's device stage.
class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window / devices. False (with the reason in `error`) when the platform can't run here.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() {}
    // Real seconds that this frame lasts (a fixed step when simulated).
    virtual double FrameSeconds() = 0;
    // Whether a drawn frame is shown at all (the headless platform draws only on request).
    virtual bool presents() const = 0;
    virtual void Present(const DrawList& frame) = 0;
    // Waits so that frames keep the target rate (no wait when simulated).
    virtual void Pace(int targetFrameRate) = 0;
};

}  // namespace engine
