#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {
class GameObject;
}

// Finding and listing widgets by name, for the headless script runner and for tests.
namespace engine::ui {

// One active widget as a script or a test sees it.
struct WidgetInfo {
    std::string path;  // "Root/Child/Widget" from its scene root
    // "Button", "Slider", "Stick", "Widget" (another pointer handler) or "Text" (a plain label).
    std::string kind;
    std::string text;           // the label's text, for a label or a widget with a label on the same object
    Rect rect;                  // bounds on screen, reference pixels of the 1920x1080 frame
    bool interactable = false;  // a touch would act now (own flag and every canvas group above)
};

// The object at "Root/Child/Grandchild" in the loaded scenes, or with this bare name when exactly one
// object (active or not) carries it. A path whose first part is not a scene root may start at an
// object with a unique name ("Panel/Button"). Returns nullptr when nothing, or more than one object,
// matches; `whyNot` then says which.
GameObject* FindWidgetByPath(std::string_view path, std::string* whyNot = nullptr);

// The bounds on screen of any object in a UI tree (its rectangle after scale and rotation); a script
// presses a widget at the centre of this.
Rect ScreenRectOf(const GameObject& object);

// Appends every active text label and every touchable widget (button, slider, on-screen stick, any
// other pointer handler) of the enabled canvases, in drawing order, one entry per object.
void CollectWidgets(std::vector<WidgetInfo>& out);

}  // namespace engine::ui
