#pragma once

namespace engine {
class Scene;
}

namespace kitefight {

// A developer scene that shows every kind of drawing and widget: a sky, a ground, a kite on a pivot
// swung by the move vector, three kites on strings, an on-screen stick and two buttons.
void BuildSandboxScene(engine::Scene& scene);

}  // namespace kitefight
