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
// runs on whichever thread claimed it, so it may touch nothing but what it owns.
//
// A plain source runs once. A recipe also says whether running it again gives the same pixels back
// cheaply (it read them from, or wrote them to, a store it reads first): such a job is kept, so
// pixels made ahead need not be held until they are drawn, and a texture may let its copy go once
// a backend has its own (Texture::ReleasePixels) and have it made again should it be read.
class PixelJob {
public:
    struct Made {
        std::vector<uint32_t> pixels;
        bool cheapAgain = false;  // another run gives the same pixels back quickly
    };
    using Source = std::function<std::vector<uint32_t>()>;
    using Recipe = std::function<Made()>;

    explicit PixelJob(Source source);
    explicit PixelJob(Recipe recipe) : _recipe(std::move(recipe)) {}
    PixelJob(const PixelJob&) = delete;
    PixelJob& operator=(const PixelJob&) = delete;

    // Runs the source here unless another thread is running it or its pixels are held already, and
    // holds them for Take. True when this call ran it.
    bool TryRun();
    // As TryRun, for a picture wanted later rather than now: runs only a job never run before, and
    // when the recipe can make the pixels again cheaply and nobody is waiting for them they are
    // dropped instead of held (the job is then ready()). True when this call ran it.
    bool TryRunAhead();
    // The pixels: those held, else made here (or waited for while another thread makes them). A
    // plain source gives them once (later calls return none); a recipe that is cheap again stays
    // ready() after it, to make them again.
    std::vector<uint32_t> Take();
    // True while made pixels are held for Take.
    bool done() const;
    // True when no pixels are held and the recipe has shown that it makes them again cheaply.
    bool ready() const;

private:
    // Waiting: never run. Ready: cheap again, nothing held. Spent: a plain source after its Take.
    enum class State { Waiting, Running, Done, Ready, Spent };
    Made RunRecipe();
    // After a run: what was made, held or (when `drop` and cheap again) let go.
    void Finish(Made made, bool drop);

    mutable std::mutex _mutex;
    std::condition_variable _finished;
    State _state = State::Waiting;
    int _waiting = 0;  // threads in Take waiting for a run under way
    Recipe _recipe;
    Made _result;
};

}  // namespace engine
