/*
 * Runs a panel's entry and exit as a slide and a fade side by side, each from a fixed starting
 * state, so a call does not depend on where the panel was before.
 */
#include "game/menus/MenuAnimationScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace kitefight {

void MenuAnimationScript::PanelFadeIn() {
    canvasGroup->alpha = 0.f;
    rectTransform->transform().SetLocalPosition(kBelow);
    engine::DoAnchorPos(*rectTransform, {0.f, 0.f}, fadetime).SetEase(engine::Ease::OutElastic);
    engine::DoFade(*canvasGroup, 1.f, fadetime);
    StartCoroutine(ItemsAnimation());
}

void MenuAnimationScript::PanelFadeOut() {
    canvasGroup->alpha = 1.f;
    rectTransform->transform().SetLocalPosition({0.f, 0.f, 0.f});
    engine::DoAnchorPos(*rectTransform, {kBelow.x, kBelow.y}, fadetime).SetEase(engine::Ease::InOutQuint);
    engine::DoFade(*canvasGroup, 0.f, fadetime);
}

engine::Routine MenuAnimationScript::ItemsAnimation() {
    // Shrunk together before the first wait, so later items stay unseen until their turn.
    for (engine::GameObject* item : items) item->transform().SetLocalScale({0.f, 0.f, 0.f});
    for (engine::GameObject* item : items) {
        engine::DoScale(item->transform(), 1.f, fadetime).SetEase(engine::Ease::OutBounce);
        // Pops start at 0, 1.25 and 2.5 seconds; with fadetime 1, each ends 0.25 seconds before
        // the next.
        co_await engine::WaitForSeconds{kItemInterval};
    }
}

}  // namespace kitefight
