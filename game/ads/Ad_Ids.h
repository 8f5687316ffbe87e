#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace kitefight {

// The ad network's ad-unit identifiers, set in the asset. They are settings of the build, not secrets,
// but the service never writes them to the log.
class Ad_Ids : public engine::Asset {
public:
    // The ad network's published test unit for rewarded video.
    static constexpr const char* kTestRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";

    std::string admobRewardedVideoId;

    // Authoring command "CopyData": writes the network's published test identifiers into the asset.
    // The running game never calls it.
    void CopyDataTestAds();
};

}  // namespace kitefight
