/*
 * Defines the SDK interface's virtual destructor in one source file.
 */
#include "game/ads/RewardedAdSdk.h"

namespace kitefight {

RewardedAdSdk::~RewardedAdSdk() = default;

}  // namespace kitefight
