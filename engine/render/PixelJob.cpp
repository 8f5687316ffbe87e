#include "engine/render/PixelJob.h"

namespace engine {

std::vector<uint32_t> PixelJob::RunSource() {
    std::vector<uint32_t> pixels = _source();
    // The closure may hold painter state worth megabytes; it is not needed again.
    _source = nullptr;
    return pixels;
}

bool PixelJob::TryRun() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Waiting) return false;
        _state = State::Running;
    }
    std::vector<uint32_t> pixels = RunSource();
    {
        std::lock_guard lock(_mutex);
        _result = std::move(pixels);
        _state = State::Done;
    }
    _finished.notify_all();
    return true;
}

std::vector<uint32_t> PixelJob::Take() {
    if (TryRun()) {
        std::lock_guard lock(_mutex);
        return std::move(_result);
    }
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [this] { return _state == State::Done; });
    return std::move(_result);
}

bool PixelJob::done() const {
    std::lock_guard lock(_mutex);
    return _state == State::Done;
}

}  // namespace engine
