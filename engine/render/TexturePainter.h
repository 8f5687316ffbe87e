#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace engine {

class AssetRegistry;
class DrawList;
class PixelJob;
class Texture;

// A few worker threads that make textures' pending pixels ahead of their first use, so a loading
// screen can have a scene's pictures painted while its bar shows. Workers only run pixel sources
// (pure painting into buffers of their own); the texture takes the pixels over on the main thread
// when something first reads them, waiting only for a picture a worker is still painting. A picture
// needed before any worker got to it is painted by the main thread itself.
class TexturePainter {
public:
    // What making a picture may take at once per pixel: the painter's canvas (premultiplied floats),
    // the packed pixels and the cache file's bytes.
    static constexpr size_t kBytesPerPixelInFlight = 24;
    // How much the workers' pictures may take together: big pictures wait for each other rather
    // than all be painted at once, so the peak memory of a start-up stays bounded. A picture larger
    // than the whole budget is made alone.
    static constexpr size_t kDefaultBytesInFlight = size_t{16} << 20;

    // `workers` threads; 0 picks one per spare core, at most kMaxWorkers.
    explicit TexturePainter(int workers = 0, size_t bytesInFlight = kDefaultBytesInFlight);
    ~TexturePainter();  // stops the workers after the pictures they are painting
    TexturePainter(const TexturePainter&) = delete;
    TexturePainter& operator=(const TexturePainter&) = delete;

    static constexpr int kMaxWorkers = 4;

    // The painter of the run, for whoever knows that pictures are about to be needed (a scene load
    // behind the loading screen): the first one made, until it goes; null without a screen.
    static TexturePainter* Current();

    // Queues the textures whose pixels are still to be made, for later; ones already made are
    // skipped. Pixels made ahead that their recipe gives back cheaply (a cached picture) are not
    // held: the picture is then quick to make when it is first drawn, and the memory of pictures
    // not yet shown stays free.
    void Prepare(std::span<const Texture* const> textures);
    // Every texture of the registry whose pixels are still to be made, in the registry's order.
    void PrepareAll(const AssetRegistry& registry);
    // The textures a frame draws whose pixels are still to be made, so workers make them side by
    // side while the drawer takes them in order; these are held for the drawer. Allocates nothing
    // when none is pending.
    void Prepare(const DrawList& frame);
    // Blocks until the queue is empty and no worker is painting.
    void WaitIdle();

    int workerCount() const { return static_cast<int>(_workers.size()); }

private:
    struct Queued {
        std::shared_ptr<PixelJob> job;
        bool ahead = true;  // wanted later (not held when cheap again), not by this frame
        size_t bytes = 0;   // what making it may take at once
    };
    void Queue(std::span<const Texture* const> textures, bool ahead);
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Queued> _queue;
    int _busy = 0;
    size_t _bytesInFlight = 0;
    size_t _budget;
    bool _stopping = false;  // set once, when the painter goes
    std::vector<std::thread> _workers;
};

}  // namespace engine
