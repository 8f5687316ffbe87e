#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace kitefight {

// Brings a menu panel in from below while fading it in, then pops its items in one after another;
// takes a panel out downwards while fading it out. The panel is meant to be anchored at the centre of
// its parent, where its local and anchored positions coincide.
class MenuAnimationScript : public engine::Component {
public:
    float fadetime = 1.f;  // seconds of the slide, of the fade and of each item's pop
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    std::vector<engine::GameObject*> items;  // popped in list order

    // How far below its resting place the panel starts and ends (the frame's y points down).
    static constexpr engine::Vector3 kBelow{0.f, 1000.f, 0.f};
    // From one item's pop to the next one's.
    static constexpr float kItemInterval = 1.25f;

    void PanelFadeIn();
    // Leaves the panel transparent and out of view; it is not hidden.
    void PanelFadeOut();

    // Every item to nothing, then each grown back in turn. Started only by PanelFadeIn.
    engine::Routine ItemsAnimation();
};

}  // namespace kitefight
