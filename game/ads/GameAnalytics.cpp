/*
 * Gates progression events on Initialize: before it they are logged as dropped and not kept for
 * later, afterwards they pass unchanged to `sink`.
 */
#include "game/ads/GameAnalytics.h"

#include "engine/log/Log.h"

namespace kitefight {

void GameAnalytics::Initialize() {
    if (_initialized) return;
    _initialized = true;
    engine::Log::Info("Analytics started.");
}

void GameAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (!_initialized) {
        engine::Log::Warning("Analytics not started yet; dropped {0} {1}.", ProgressionStatusName(status),
                             progression);
        return;
    }
    // Without a sink the event ends here with no warning.
    if (sink) sink->ProgressionEvent(status, progression);
}

}  // namespace kitefight
