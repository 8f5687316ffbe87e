/*
 * Passes a scene request with its two display flags to the listeners.
 */
#include "game/core/LoadEventChannelSO.h"

#include "engine/log/Log.h"

namespace kitefight {

void LoadEventChannelSO::RaiseEvent(GameSceneSO* sceneToLoad, bool showLoadingScreen, bool fadeScreen) {
    if (OnLoadingRequested.empty()) {
        // Logged because the request is not queued: a loader that subscribes later will not
        // receive it.
        engine::Log::Info(
            "A Scene loading was requested, but nobody picked it up. Check why there is no SceneLoader "
            "already "
            "present, and make sure it's listening on this Load Event channel.");
        return;
    }
    OnLoadingRequested.Invoke(sceneToLoad, showLoadingScreen, fadeScreen);
}

}  // namespace kitefight
