#include "engine/render/TexturePainter.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelJob.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
TexturePainter* current = nullptr;
}  // namespace

TexturePainter* TexturePainter::Current() { return current; }

TexturePainter::TexturePainter(int workers) {
    if (current == nullptr) current = this;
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

void TexturePainter::Prepare(std::span<const Texture* const> textures) {
    size_t added = 0;
    {
        std::lock_guard lock(_mutex);
        for (const Texture* texture : textures) {
            if (texture == nullptr) continue;
            if (std::shared_ptr<PixelJob> job = texture->pendingJob()) {
                _queue.push_back(std::move(job));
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
    Prepare(textures);
}

void TexturePainter::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void TexturePainter::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) return;
        std::shared_ptr<PixelJob> job = std::move(_queue.front());
        _queue.pop_front();
        ++_busy;
        lock.unlock();
        // A job the main thread (or another worker) claimed first is skipped.
        job->TryRun();
        job.reset();
        lock.lock();
        --_busy;
        if (_queue.empty() && _busy == 0) _idle.notify_all();
    }
}

}  // namespace engine
