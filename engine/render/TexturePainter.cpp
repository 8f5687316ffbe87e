#include "engine/render/TexturePainter.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Asset.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelJob.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
TexturePainter* current = nullptr;

// Pixel buffers are large and made on the workers. glibc raises its mapping threshold to the size of
// each large block freed, so after the first picture the next ones would come from the workers'
// own heaps, whose freed space stays resident: four of those hold the peak of a start-up well above
// what is in use. Fixing the threshold keeps every large block a mapping of its own, given back
// to the system as soon as it is freed.
void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
    (void)once;
#endif
}

}  // namespace

TexturePainter* TexturePainter::Current() { return current; }

TexturePainter::TexturePainter(int workers, size_t bytesInFlight) : _budget(bytesInFlight) {
    if (current == nullptr) current = this;
    KeepLargeBlocksMapped();
    if (workers <= 0) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        workers = std::clamp(cores - 1, 1, kMaxWorkers);
    }
    _workers.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) _workers.emplace_back([this] { Work(); });
}

TexturePainter::~TexturePainter() {
    if (current == this) current = nullptr;
    {
        // Jobs nobody started stay with their textures, which make them on first use.
        std::lock_guard lock(_mutex);
        _queue.clear();
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

void TexturePainter::Prepare(std::span<const Texture* const> textures) { Queue(textures, true); }

void TexturePainter::Queue(std::span<const Texture* const> textures, bool ahead) {
    size_t added = 0;
    {
        std::lock_guard lock(_mutex);
        for (const Texture* texture : textures) {
            if (texture == nullptr) continue;
            if (std::shared_ptr<PixelJob> job = texture->pendingJob()) {
                const size_t bytes =
                    size_t(texture->width()) * size_t(texture->height()) * kBytesPerPixelInFlight;
                _queue.push_back(Queued{std::move(job), ahead, bytes});
                ++added;
            }
        }
    }
    if (added == 1)
        _wake.notify_one();
    else if (added > 1)
        _wake.notify_all();
}

void TexturePainter::PrepareAll(const AssetRegistry& registry) {
    const std::vector<Texture*> all = registry.All<Texture>();
    const std::vector<const Texture*> textures(all.begin(), all.end());
    Prepare(textures);
}

void TexturePainter::Prepare(const DrawList& frame) {
    const auto pending = [](const DrawCommand& c) { return c.texture != nullptr && c.texture->pending(); };
    const std::vector<DrawCommand>& commands = frame.commands();
    if (std::none_of(commands.begin(), commands.end(), pending)) return;
    std::vector<const Texture*> textures;
    for (const DrawCommand& c : commands) {
        if (!pending(c)) continue;
        // Queued once however often the frame draws it.
        if (std::find(textures.begin(), textures.end(), c.texture) == textures.end())
            textures.push_back(c.texture);
    }
    Queue(textures, false);
}

void TexturePainter::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void TexturePainter::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        // The first queued picture that fits beside those being made; any one when none is.
        auto next = _queue.end();
        _wake.wait(lock, [this, &next] {
            if (_stopping) return true;
            next = std::find_if(_queue.begin(), _queue.end(), [this](const Queued& q) {
                return _bytesInFlight == 0 || _bytesInFlight + q.bytes <= _budget;
            });
            return next != _queue.end();
        });
        if (_stopping) return;
        Queued job = std::move(*next);
        _queue.erase(next);
        ++_busy;
        _bytesInFlight += job.bytes;
        lock.unlock();
        // A job the main thread (or another worker) claimed first is skipped.
        if (job.ahead)
            job.job->TryRunAhead();
        else
            job.job->TryRun();
        job.job.reset();
        lock.lock();
        --_busy;
        _bytesInFlight -= job.bytes;
        if (_queue.empty() && _busy == 0) _idle.notify_all();
        // A picture that waited for room may go now.
        if (!_queue.empty()) _wake.notify_all();
    }
}

}  // namespace engine
