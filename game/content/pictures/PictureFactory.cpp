#include "game/content/pictures/PictureFactory.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/paint/Bitmap.h"

namespace kitefight::PictureFactory {
using engine::Bitmap;

engine::Sprite* Make(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                     const std::function<void(Bitmap&)>& paint) {
    if (engine::Asset* existing = registry.Find<engine::Asset>(name)) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(existing)) return sprite;
        engine::Log::Error(fmt::format("Picture '{}' not made: the name belongs to another asset", name));
        return nullptr;
    }
    std::string textureName = std::string(name) + ".texture";
    if (registry.Find<engine::Asset>(textureName)) {
        engine::Log::Error(
            fmt::format("Picture '{}' not made: the name '{}' belongs to another asset", name, textureName));
        return nullptr;
    }
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);

    Bitmap canvas(width, height);
    paint(canvas);
    auto& texture = registry.Create<engine::Texture>(std::move(textureName), width, height);
    canvas.WriteTo(texture);
    auto& sprite = registry.Create<engine::Sprite>(std::string(name));
    sprite.texture = &texture;
    sprite.rect = engine::Rect{0.f, 0.f, float(width), float(height)};
    sprite.pivot = engine::Vector2{0.5f, 0.5f};
    return &sprite;
}

}  // namespace kitefight::PictureFactory
