/*
 * Answers what the canvas groups above an object add up to by climbing from the object to the root
 * of its hierarchy. One shared climb feeds each group to a small callback, which gathers the
 * result and says whether to go on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Calls `visit` with every enabled group on the object and its ancestors until it returns false.
template <class Visit>
void ForEachGroupUpward(const GameObject& object, Visit&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            const auto* group = ComponentCast<const CanvasGroup>(component.get());
            if (group && group->enabled() && !visit(*group)) return;
        }
    }
}

}  // namespace

// Never stops early: two nested groups of 0.5 give 0.25, and no group at all gives 1.
float CanvasGroup::AlphaInParents(const GameObject& object) {
    float alpha = 1.f;
    ForEachGroupUpward(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

// The assignment is also the callback's return value, so the first group that says false ends the
// climb with `result` false. With no enabled group the answer is true.
bool CanvasGroup::InteractableInParents(const GameObject& object) {
    bool result = true;
    ForEachGroupUpward(object, [&](const CanvasGroup& group) { return result = group.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycastsInParents(const GameObject& object) {
    bool result = true;
    ForEachGroupUpward(object, [&](const CanvasGroup& group) { return result = group.blocksRaycasts; });
    return result;
}

}  // namespace engine
