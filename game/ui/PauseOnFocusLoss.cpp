/*
 * Compares a running count of focus losses with the last one seen, so a loss regained between two
 * updates still calls `pause`, once.
 */
#include "game/ui/PauseOnFocusLoss.h"

#include "engine/app/AppServices.h"

namespace kitefight {

void PauseOnFocusLoss::OnEnable() {
    _seenLosses = engine::Application::focusLossCount();
    _pending = !engine::Application::isFocused();
}

void PauseOnFocusLoss::Update() {
    const uint32_t losses = engine::Application::focusLossCount();
    const bool lost = _pending || losses != _seenLosses;
    _seenLosses = losses;
    _pending = false;
    if (lost && pause) pause();
}

}  // namespace kitefight
