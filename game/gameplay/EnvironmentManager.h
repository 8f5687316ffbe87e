#pragma once

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace kitefight {

class DataControllerSO;

// Dresses the gameplay scene in the chosen environment when it starts: the scene's sky, the ground
// colour and the surroundings' texture. The two materials are shared assets, so every object using
// them shows the change, and it stays on them until the next gameplay scene starts.
//
// With no environment chosen the scene keeps its own sky and materials, and a warning is logged.
class EnvironmentManager : public engine::Component {
public:
    static constexpr const char* kNoEnvironmentWarning =
        "EnvironmentManager: no environment is selected; the scene keeps its own sky, ground and "
        "surroundings";

    DataControllerSO* dataController = nullptr;
    engine::Material* envMat = nullptr;     // surroundings: the main texture is replaced
    engine::Material* groundMat = nullptr;  // ground: the colour is replaced

protected:
    void Start() override;
};

}  // namespace kitefight
