/*
 * Offers the one function that fills a scene for a fight.
 */
#pragma once

namespace engine {
class Scene;
}

namespace kitefight {

void BuildGameplayScene(engine::Scene& scene);

}  // namespace kitefight
