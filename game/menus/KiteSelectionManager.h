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
class KiteSO;

// The kite carousel: one kite at a time, Previous and Next through `kites` (no wrap: the ends are
// guarded by the two buttons' interactability alone), Select writes the kite's picture into the player
// data and moves on to the reel panel, Back returns to the main panel.
//
// The scene lays the carousel out with Previous non-interactable and Next interactable (also
// non-interactable when there is a single kite); the index starts at 0 with each new component.
class KiteSelectionManager : public engine::Component {
public:
    std::vector<KiteSO*> kites;  // at least one
    engine::Image* kiteImage = nullptr;
    engine::Button* nextKiteButton = nullptr;
    engine::Button* previousKiteButton = nullptr;
    DataControllerSO* dataController = nullptr;
    engine::GameObject* reelSelectionMenu = nullptr;
    engine::GameObject* mainMenu = nullptr;
    // The shown kite's name under its picture (optional).
    engine::Text* kiteNameText = nullptr;

    int currentKiteIndex = 0;

    void NextKite();
    void PreviousKite();
    void SelectKite();
    void Back();

protected:
    void Start() override;

private:
    void Show();
};

}  // namespace kitefight
