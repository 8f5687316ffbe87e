#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

class GameSceneSO;

// Scene requests: which scene to load, whether to show the loading screen and whether to fade.
// The scene loader listens; a request that nobody picks up is dropped with an information message.
class LoadEventChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(GameSceneSO*, bool, bool)> OnLoadingRequested;

    void RaiseEvent(GameSceneSO* sceneToLoad, bool showLoadingScreen, bool fadeScreen);
};

}  // namespace kitefight
