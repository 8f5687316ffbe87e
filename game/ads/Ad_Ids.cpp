/*
 * Overwrites the asset's rewarded video id with the test unit.
 */
#include "game/ads/Ad_Ids.h"

namespace kitefight {

void Ad_Ids::CopyDataTestAds() { admobRewardedVideoId = kTestRewardedVideoId; }

}  // namespace kitefight
