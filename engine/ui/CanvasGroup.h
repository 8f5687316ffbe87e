#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a whole subtree of the UI. Nested groups multiply their alpha and combine their
// flags: a widget is interactable only when every enabled group above it (its own object included)
// is, and can be hit by the pointer only when every one of them blocks raycasts. A disabled group
// component has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    // Widgets below take pointer input (buttons, sliders, the stick); when false they still catch the
    // pointer, so nothing under them is hit, but they do nothing.
    bool interactable = true;
    // When false the pointer passes through the subtree to whatever lies under it.
    bool blocksRaycasts = true;

    // The combined effect of the groups on an object and its ancestors.
    static float AlphaInParents(const GameObject& object);
    static bool InteractableInParents(const GameObject& object);
    static bool BlocksRaycastsInParents(const GameObject& object);
};

}  // namespace engine
