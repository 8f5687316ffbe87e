#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class ReelSO;

// The reel carousel: one reel (string colour) at a time, Previous and Next through `reels` (no wrap: the
// ends are guarded by the two buttons' interactability alone), Select writes the reel's colour into the
// player data and moves on to the environment panel, Back returns to the kite panel.
//
// The scene lays the carousel out with Previous non-interactable and Next interactable (also
// non-interactable when there is a single reel); the index starts at 0 with each new component.
class ReelSelectionManager : public engine::Component {
public:
    std::vector<ReelSO*> reels;  // at least one
    engine::Image* reelImage = nullptr;
    engine::Button* nextReelButton = nullptr;
    engine::Button* previousReelButton = nullptr;
    DataControllerSO* dataController = nullptr;
    engine::GameObject* envSelectionMenu = nullptr;
    engine::GameObject* kiteSelectionMenu = nullptr;
    // The shown reel's name under its picture (optional).
    engine::Text* reelNameText = nullptr;

    int currentReelIndex = 0;

    void NextReel();
    void PreviousReel();
    void SelectReel();
    void Back();

protected:
    void Start() override;

private:
    void Show();
};

}  // namespace kitefight
