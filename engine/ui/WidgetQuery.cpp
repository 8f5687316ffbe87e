/*
 * Looks objects up by path across the loaded scenes and lists what the enabled canvases show. The
 * lookup asks each scene for the full path first, then falls back to a first name that must be
 * unique. The listing walks the canvases from back to front and folds the enabled components of
 * each object into at most one entry.
 */
#include "engine/ui/WidgetQuery.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Gathers matches from all loaded scenes, so a name used once in each of two scenes counts as
// ambiguous.
void CollectNamed(std::string_view name, std::vector<GameObject*>& out) {
    for (const auto& scene : World::Current().scenes().loadedScenes()) scene->FindAllNamed(name, out);
}

// Any one of these interfaces is enough. A Slider passes this test too, which is why
// CollectWidgets asks for the specific types first.
bool IsPointerHandler(const Component& component) {
    return dynamic_cast<const IPointerDownHandler*>(&component) ||
           dynamic_cast<const IPointerUpHandler*>(&component) ||
           dynamic_cast<const IPointerClickHandler*>(&component) ||
           dynamic_cast<const IDragHandler*>(&component) ||
           dynamic_cast<const IBeginDragHandler*>(&component) ||
           dynamic_cast<const IEndDragHandler*>(&component);
}

}  // namespace

Rect ScreenRectOf(const GameObject& object) { return RectTransform::FrameOf(object).ScreenBounds(); }

GameObject* FindWidgetByPath(std::string_view path, std::string* whyNot) {
    // The reason is written only on failure and only when the caller gave a place for it.
    auto fail = [&](std::string reason) -> GameObject* {
        if (whyNot) *whyNot = std::move(reason);
        return nullptr;
    };
    if (path.empty()) return fail("empty widget path");
    if (!World::HasCurrent()) return fail("no world is running");

    for (const auto& scene : World::Current().scenes().loadedScenes())
        if (GameObject* found = scene->Find(path)) return found;

    // Otherwise the first part names one object anywhere; the rest goes down from it.
    const size_t slash = path.find('/');
    // Without a slash this is the whole path; "Panel/Row/Button" gives "Panel".
    const std::string_view head = path.substr(0, slash);
    std::vector<GameObject*> named;
    CollectNamed(head, named);
    if (named.empty()) return fail(fmt::format("no object named \"{}\"", head));
    if (named.size() > 1)
        return fail(fmt::format("{} objects are named \"{}\"; give its path from the scene root",
                                named.size(), head));
    if (slash == std::string_view::npos) return named.front();
    // Continues below the unique object, with "Row/Button" in the same example.
    if (GameObject* found = named.front()->Find(path.substr(slash + 1))) return found;
    return fail(fmt::format("no object at \"{}\"", path));
}

void CollectWidgets(std::vector<WidgetInfo>& out) {
    // Sorting works on a copy, so the shared list of enabled canvases keeps its order.
    std::vector<Canvas*> canvases(Canvas::Enabled().begin(), Canvas::Enabled().end());
    // A canvas goes before the ones that draw over it; the stable sort keeps ties in their enabled
    // order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return b->DrawsOver(*a); });
    for (const Canvas* canvas : canvases) {
        canvas->Walk([&](GameObject& object, const UiNode& node) {
            const Text* label = nullptr;
            const char* kind = nullptr;
            bool interactable = false;
            int rank = 0;  // a slider or a button names the entry before a stick, a handler or a label
            auto consider = [&](int candidateRank, const char* candidateKind, bool candidateInteractable) {
                // Only a strictly higher rank replaces the entry, so component order does not
                // matter between kinds: a Button (3) beats a plain handler (1) whichever comes
                // first. Among equals the first one stays.
                if (candidateRank <= rank) return;
                rank = candidateRank;
                kind = candidateKind;
                interactable = candidateInteractable;
            };
            for (const auto& component : object.components()) {
                if (!component->enabled()) continue;
                const Component* c = component.get();
                if (const auto* slider = dynamic_cast<const Slider*>(c))
                    consider(4, "Slider", slider->IsInteractable());
                else if (const auto* button = dynamic_cast<const Button*>(c))
                    consider(3, "Button", button->IsInteractable());
                else if (dynamic_cast<const OnScreenStick*>(c))
                    consider(2, "Stick", node.interactable);
                else if (IsPointerHandler(*c))
                    consider(1, "Widget", node.interactable);
                // Stands outside the chain above so that a label can lend its text to a widget on
                // the same object. The first enabled label wins.
                if (const auto* text = dynamic_cast<const Text*>(c); text && !label) label = text;
            }
            // Objects with neither a handler nor a label, such as plain containers, get no entry.
            if (!kind && !label) return;
            WidgetInfo info;
            info.path = object.Path();
            info.kind = kind ? kind : "Text";
            if (label) info.text = label->text;
            info.rect = node.frame.ScreenBounds();
            info.interactable = kind ? interactable : false;
            out.push_back(std::move(info));
        });
    }
}

}  // namespace engine::ui
