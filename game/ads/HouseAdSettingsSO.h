#pragma once

#include "engine/core/Asset.h"

namespace kitefight {

// How the house-ad provider behaves: how long a load takes, how many loads fail before one succeeds,
// and how long the card counts down before it grants the reward. Developer command-line options set
// them for a run, so the retry rule can be watched working.
class HouseAdSettingsSO : public engine::Asset {
public:
    // Real-time seconds from a load request to its answer.
    float loadSeconds = 1.f;
    // The first this many loads of the run fail; a negative count makes every load fail.
    int failLoads = 0;
    // Real-time seconds the card counts down before the reward is granted.
    float rewardSeconds = 5.f;
};

}  // namespace kitefight
