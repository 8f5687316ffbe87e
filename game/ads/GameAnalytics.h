#pragma once

#include <string>

#include "game/ads/Analytics.h"

namespace kitefight {

// The game-analytics SDK as the game starts it: events go to `sink` only once Initialize has run
// (after the player's privacy consent, before the first level). An event before that is not sent;
// it is dropped with a warning.
class GameAnalytics final : public Analytics {
public:
    explicit GameAnalytics(Analytics* sink = nullptr) : sink(sink) {}

    Analytics* sink;

    // Starts sending; calling it again changes nothing.
    void Initialize();
    bool isInitialized() const { return _initialized; }

    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;

private:
    bool _initialized = false;
};

}  // namespace kitefight
