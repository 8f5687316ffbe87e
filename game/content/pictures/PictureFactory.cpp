#include "game/content/pictures/PictureFactory.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PictureCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/PaintRevision.h"
#include "game/core/Version.h"

namespace kitefight::PictureFactory {
using engine::Bitmap;

namespace {

// Cached pictures are used by the version of the game, and the painters, that made them.
const std::string& CacheVersion() {
    static const std::string version = fmt::format("{}+{}", kGameVersion, KF_PAINT_REVISION);
    return version;
}

// Looks the name up. True when the caller should make the picture; otherwise `found` is what the
// factory returns (the existing sprite, or null after logging the clash).
bool NeedsMaking(engine::AssetRegistry& registry, std::string_view name, const std::string& textureName,
                 engine::Sprite*& found) {
    found = nullptr;
    if (engine::Asset* existing = registry.Find<engine::Asset>(name)) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(existing)) {
            found = sprite;
            return false;
        }
        engine::Log::Error(fmt::format("Picture '{}' not made: the name belongs to another asset", name));
        return false;
    }
    if (registry.Find<engine::Asset>(textureName)) {
        engine::Log::Error(
            fmt::format("Picture '{}' not made: the name '{}' belongs to another asset", name, textureName));
        return false;
    }
    return true;
}

engine::Sprite* WholeSprite(engine::AssetRegistry& registry, std::string_view name,
                            engine::Texture& texture) {
    auto& sprite = registry.Create<engine::Sprite>(std::string(name));
    sprite.texture = &texture;
    sprite.rect = engine::Rect{0.f, 0.f, float(texture.width()), float(texture.height())};
    sprite.pivot = engine::Vector2{0.5f, 0.5f};
    return &sprite;
}

}  // namespace

engine::Sprite* Make(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                     const std::function<void(Bitmap&)>& paint) {
    std::string textureName = std::string(name) + ".texture";
    engine::Sprite* found = nullptr;
    if (!NeedsMaking(registry, name, textureName, found)) return found;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);

    Bitmap canvas(width, height);
    paint(canvas);
    auto& texture = registry.Create<engine::Texture>(std::move(textureName), width, height);
    canvas.WriteTo(texture);
    return WholeSprite(registry, name, texture);
}

std::string CacheKey(std::string_view inputs, int width, int height) {
    return fmt::format("{}@{}x{}", inputs, width, height);
}

engine::Sprite* MakeLazy(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                         std::string inputs, std::function<void(Bitmap&)> paint) {
    std::string textureName = std::string(name) + ".texture";
    engine::Sprite* found = nullptr;
    if (!NeedsMaking(registry, name, textureName, found)) return found;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);

    // Runs on the main thread or a painter's worker: it uses only what it owns. Once the picture is
    // in the cache, making it again is a read, so the texture need not hold its pixels while it is
    // not shown (pictures painted ahead, or already uploaded).
    auto recipe = [key = CacheKey(inputs, width, height), width, height, paint = std::move(paint)]() {
        engine::PixelJob::Made made;
        if (engine::PictureCache::Load(key, CacheVersion(), width, height, made.pixels)) {
            made.cheapAgain = true;
            return made;
        }
        {
            Bitmap canvas(width, height);
            paint(canvas);
            made.pixels = canvas.PackedPixels();
        }
        made.cheapAgain = engine::PictureCache::Store(key, CacheVersion(), width, height, made.pixels);
        return made;
    };
    auto& texture = registry.Create<engine::Texture>(std::move(textureName), width, height,
                                                     engine::PixelJob::Recipe(std::move(recipe)));
    return WholeSprite(registry, name, texture);
}

}  // namespace kitefight::PictureFactory
