/*
 * Puts the line's first two points on the two transforms at every update, so it follows their
 * movement.
 */
#include "game/sandbox/StringBetween.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace kitefight {

void StringBetween::Update() {
    auto* line = GetComponent<engine::LineRenderer>();
    line->SetPosition(0, from->position());
    line->SetPosition(1, to->position());
}

}  // namespace kitefight
