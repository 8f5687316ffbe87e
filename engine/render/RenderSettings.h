#pragma once

namespace engine {

class Material;

// Scene-wide drawing settings.
//   skybox  the sky, drawn over the whole frame behind everything: its mainTexture when it has
//           one, else a vertical gradient from secondaryColor (top) to color (bottom). Null: the
//           main camera's background colour. It points at an asset, so whoever ends the run (or a
//           test) sets it back to null together with the assets.
struct RenderSettings {
    static inline Material* skybox = nullptr;
};

}  // namespace engine
