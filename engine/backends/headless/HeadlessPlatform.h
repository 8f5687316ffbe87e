#pragma once

#include "engine/app/Platform.h"
#include "engine/time/Time.h"

namespace engine {

// No window and no device: a fixed-step simulated clock, so a run is deterministic and finishes as
// fast as the machine allows. Devices are driven by the script runner and tests.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(double step = 1.0 / 60.0) : _clock(step) {}

    bool Open(std::string&) override { return true; }
    double FrameSeconds() override { return _clock.Step(); }
    bool presents() const override { return false; }
    void Present(const DrawList&) override {}
    void Pace(int) override {}
    double step() const { return _clock.step(); }

private:
    FixedStepClock _clock;
};

}  // namespace engine
