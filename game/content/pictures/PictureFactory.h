#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {
class Bitmap;
class Sprite;
}  // namespace engine

namespace kitefight {

// The plumbing shared by the picture factories: the registry bookkeeping and a few colour helpers.
namespace PictureFactory {

// Largest side a painted picture may have; larger requests are clamped, as are sizes below 1.
inline constexpr int kMaxSide = 4096;

// Returns the sprite named `name`, painting it first if the registry does not have it yet: a
// width x height canvas handed to `paint`, written to a texture named `name` + ".texture". Null
// (with an error in the log) when the name, or its texture's name, belongs to some other asset.
engine::Sprite* Make(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                     const std::function<void(engine::Bitmap&)>& paint);

// As Make, but nothing is painted yet: the sprite and its texture are registered at once (their
// size is known) and the picture is made the first time the texture's pixels are read (its first
// draw, a screenshot, a TexturePainter working ahead). It then comes from the picture cache in the
// data folder when that holds it for this version of the game, else from `paint`, and is cached.
// `inputs` names everything the picture is painted from (Pictures::PictureName of the painter and
// its inputs): it keys the cache, so two pictures that differ in anything must differ in it.
// `paint` runs later, perhaps on a worker thread: it must own what it uses (capture by value) and
// touch nothing shared.
engine::Sprite* MakeLazy(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                         std::string inputs, std::function<void(engine::Bitmap&)> paint);

// The cache key of a picture painted from `inputs` at this size, as MakeLazy keeps it.
std::string CacheKey(std::string_view inputs, int width, int height);

inline engine::Color Lighter(engine::Color c, float t) {
    return engine::Color::Lerp(c, engine::Color::White().WithAlpha(c.a), t);
}
inline engine::Color Darker(engine::Color c, float t) {
    return engine::Color::Lerp(c, engine::Color::Black().WithAlpha(c.a), t);
}
inline engine::Color Rgb(unsigned rgb, float alpha = 1.f) {
    return engine::Color::FromRGBA8((rgb >> 16) & 0xffu, (rgb >> 8) & 0xffu, rgb & 0xffu).WithAlpha(alpha);
}

}  // namespace PictureFactory

}  // namespace kitefight
