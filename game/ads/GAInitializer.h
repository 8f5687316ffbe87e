#pragma once

#include "engine/core/Component.h"

namespace kitefight {

class GameAnalytics;

// Starts the game-analytics SDK when it starts. It sits in a scene that starts after the privacy
// consent and before the first level (the main menu), so no event is sent before it has run.
class GAInitializer : public engine::Component {
public:
    GameAnalytics* analytics = nullptr;

protected:
    void Start() override;
};

}  // namespace kitefight
