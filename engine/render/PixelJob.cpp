/*
 * Runs a pixel-making callable on whichever thread claims it and hands the result over under one
 * mutex. TryRun, TryRunAhead and Take claim the job by setting the state to Running, then run the
 * recipe unlocked, so a long run does not hold up done() or ready(). Finish or Take then records
 * the outcome and wakes the waiters.
 */
#include "engine/render/PixelJob.h"

namespace engine {

PixelJob::PixelJob(Source source) : _recipe([source = std::move(source)] { return Made{source(), false}; }) {}

PixelJob::Made PixelJob::RunRecipe() { return _recipe(); }

// Called without the lock while the state is still Running, which keeps other threads off _recipe.
void PixelJob::Finish(Made made, bool drop) {
    // The closure may hold painter state worth megabytes; a plain source is not run again.
    if (!made.cheapAgain) _recipe = nullptr;
    {
        std::lock_guard lock(_mutex);
        // A count above zero means a Take is waiting for this run, so the pixels are held to spare
        // it a second one.
        if (made.cheapAgain && drop && _waiting == 0) {
            _state = State::Ready;
        } else {
            _result = std::move(made);
            _state = State::Done;
        }
    }
    _finished.notify_all();
}

bool PixelJob::TryRun() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Waiting && _state != State::Ready) return false;
        _state = State::Running;
    }
    Finish(RunRecipe(), false);
    return true;
}

bool PixelJob::TryRunAhead() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Waiting) return false;
        _state = State::Running;
    }
    Finish(RunRecipe(), true);
    return true;
}

std::vector<uint32_t> PixelJob::Take() {
    std::unique_lock lock(_mutex);
    ++_waiting;
    // Two takers may wait for one run: the first to wake gets the held pixels, the second finds
    // Ready and runs the recipe again, or Spent and gets none.
    _finished.wait(lock, [this] { return _state != State::Running; });
    --_waiting;
    Made made;
    if (_state == State::Done) {
        made = std::move(_result);
        _result = Made{};
    } else if (_state == State::Waiting || _state == State::Ready) {
        _state = State::Running;
        lock.unlock();
        made = RunRecipe();
        lock.lock();
    } else {
        return {};  // Spent
    }
    if (made.cheapAgain) {
        _state = State::Ready;
    } else {
        _state = State::Spent;
        _recipe = nullptr;
    }
    // A thread that arrived while this one was running the recipe runs it again itself.
    _finished.notify_all();
    return std::move(made.pixels);
}

bool PixelJob::done() const {
    std::lock_guard lock(_mutex);
    return _state == State::Done;
}

bool PixelJob::ready() const {
    std::lock_guard lock(_mutex);
    return _state == State::Ready;
}

}  // namespace engine
