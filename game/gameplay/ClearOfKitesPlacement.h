#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace kitefight {

class PlayerKiteManager;

// Puts a fight widget (the announcement, the progress bar) where it hides neither kite: when the
// widget is shown, of its candidate places the one farthest from both kites on the screen is taken.
// The candidates are anchored positions of the widget in reference pixels (y down).
class ClearOfKitesPlacement : public engine::Component {
public:
    PlayerKiteManager* playerKite = nullptr;  // the player's kite and the fight's enemy (scene)
    std::vector<engine::Vector2> spots;       // candidate anchored positions (scene)

    // The index of the rectangle farthest from the nearest of `keepClear` (0 when a rectangle holds
    // one of them); ties go to the earlier rectangle. -1 when there are none.
    static int ChooseSpot(const std::vector<engine::Rect>& places,
                          const std::vector<engine::Vector2>& keepClear);

protected:
    void OnEnable() override;
};

}  // namespace kitefight
