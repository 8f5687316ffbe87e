#include "engine/routine/Routine.h"

#include "engine/log/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // Nothing throws through the frame loop: a routine that throws ends there.
    Log::Error("A timed routine ended with an exception.");
}

}  // namespace engine
