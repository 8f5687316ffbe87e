#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

class Texture;

// Shared drawing settings. Materials are assets: every renderer using one shows a change at once.
//   color           tint of the main texture (or the flat colour without one); for a gradient sky,
//                   the colour at the bottom of the frame
//   mainTexture     the picture, or null for a flat colour
//   secondaryColor  for a sky without a texture, the colour at the top of the frame
class Material : public Asset {
public:
    Material() = default;
    explicit Material(Color color, Texture* mainTexture = nullptr) : color(color), mainTexture(mainTexture) {}

    Color color{1.f, 1.f, 1.f, 1.f};
    Texture* mainTexture = nullptr;
    Color secondaryColor{1.f, 1.f, 1.f, 1.f};
};

}  // namespace engine
