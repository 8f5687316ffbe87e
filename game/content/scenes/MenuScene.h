#pragma once

namespace engine {
class Scene;
}

namespace kitefight {

// The main-menu scene: the main panel with its exit and rate-us dialogs, the kite, reel and environment
// choices and level selection.
void BuildMenuScene(engine::Scene& scene);

}  // namespace kitefight
