#include "game/gameplay/EnvironmentManager.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"

namespace kitefight {

void EnvironmentManager::Start() {
    const EnvironmentSO* env = dataController->selectedEnvironment;
    if (env == nullptr) {
        // Every menu path into a level sets the choice; a direct start (a tool, a test) may not.
        engine::Log::Warning(kNoEnvironmentWarning);
        return;
    }
    engine::RenderSettings::skybox = env->skyboxMaterial;
    groundMat->color = env->groundColor;
    envMat->mainTexture = env->envTexture;
}

}  // namespace kitefight
