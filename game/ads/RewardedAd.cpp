/*
 * Defines the ad interface's virtual destructor in one source file.
 */
#include "game/ads/RewardedAd.h"

namespace kitefight {

RewardedAd::~RewardedAd() = default;

}  // namespace kitefight
