#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The making of one texture's pixels, shared by the texture that waits for them and the painter
// workers that may make them ahead. Whoever claims the job first runs its source: a worker in the
// background, or the main thread when it needs the pixels before any worker got to them. The source
// runs once, on whichever thread claimed it, so it may touch nothing but what it owns.
class PixelJob {
public:
    using Source = std::function<std::vector<uint32_t>()>;

    explicit PixelJob(Source source) : _source(std::move(source)) {}
    PixelJob(const PixelJob&) = delete;
    PixelJob& operator=(const PixelJob&) = delete;

    // Runs the source here unless another thread has claimed it. True when this call ran it.
    bool TryRun();
    // The pixels, made here when nobody has started them, else waited for. Call once.
    std::vector<uint32_t> Take();
    // True once the pixels are made (a worker finished, or Take ran).
    bool done() const;

private:
    enum class State { Waiting, Running, Done };
    std::vector<uint32_t> RunSource();

    mutable std::mutex _mutex;
    std::condition_variable _finished;
    State _state = State::Waiting;
    Source _source;
    std::vector<uint32_t> _result;
};

}  // namespace engine
