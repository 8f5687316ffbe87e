#pragma once

#include <memory>

namespace engine {
class AsyncOperation;
}

namespace kitefight {

class GameSceneSO;

// Answers the load channels until the game has its own scene loader: it swaps the content scene for the
// requested one (no fade, no loading screen). A request while a swap is under way is dropped.
class DevSceneSwitcher {
public:
    DevSceneSwitcher();
    ~DevSceneSwitcher();
    DevSceneSwitcher(const DevSceneSwitcher&) = delete;
    DevSceneSwitcher& operator=(const DevSceneSwitcher&) = delete;

private:
    void OnLoadRequested(GameSceneSO* scene, bool showLoadingScreen, bool fadeScreen);

    std::shared_ptr<engine::AsyncOperation> _loading;
};

}  // namespace kitefight
