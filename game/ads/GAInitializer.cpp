/*
 * Opens the analytics gate when this component starts; `analytics` must be set by then.
 */
#include "game/ads/GAInitializer.h"

#include "game/ads/GameAnalytics.h"

namespace kitefight {

void GAInitializer::Start() { analytics->Initialize(); }

}  // namespace kitefight
