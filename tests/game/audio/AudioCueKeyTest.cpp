/*
 * Checks that a cue key is identified by its number and its cue together, and that its hash agrees
 * with that equality so keys can be used in hashed containers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>
#include <vector>

#include "game/audio/AudioCueKey.h"
#include "game/audio/AudioCueSO.h"

namespace kitefight {
namespace {

TEST(AudioCueKeyTest, EqualOnlyWithTheSameValueAndTheSameCue) {
    AudioCueSO hit, music;
    struct Case {
        AudioCueKey a, b;
        bool equal;
    };
    // The last two cases each match Invalid in one half only: -1 with a cue, and no cue with the
    // number 0. Neither counts as Invalid.
    const std::vector<Case> cases = {
        {AudioCueKey::Invalid, AudioCueKey(-1, nullptr), true},
        {AudioCueKey::Invalid, AudioCueKey(), true},
        {AudioCueKey(3, &hit), AudioCueKey(3, &hit), true},
        {AudioCueKey(3, &hit), AudioCueKey(3, &music), false},
        {AudioCueKey(3, &hit), AudioCueKey(4, &hit), false},
        {AudioCueKey(-1, &hit), AudioCueKey::Invalid, false},
        {AudioCueKey(0, nullptr), AudioCueKey::Invalid, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].a.Equals(cases[i].b), cases[i].equal) << "case " << i;
        // Hashes are compared for equal keys alone, since different keys are allowed to collide.
        if (cases[i].equal) {
            EXPECT_EQ(cases[i].a.GetHashCode(), cases[i].b.GetHashCode()) << "case " << i;
        }
    }
}

TEST(AudioCueKeyTest, HashIsValueHashXorCueHash) {
    AudioCueSO cue;
    const AudioCueKey key(7, &cue);
    EXPECT_EQ(key.GetHashCode(), std::hash<int32_t>{}(7) ^ std::hash<const AudioCueSO*>{}(&cue));
    EXPECT_EQ(std::hash<AudioCueKey>{}(key), key.GetHashCode());
    std::unordered_set<AudioCueKey> keys{AudioCueKey(0, &cue), AudioCueKey(1, &cue), AudioCueKey(0, &cue)};
    // The third key repeats the first, so the set keeps two.
    EXPECT_EQ(keys.size(), 2u);
}

TEST(AudioCueKeyTest, InvalidIsMinusOneWithoutCue) {
    EXPECT_EQ(AudioCueKey::Invalid.Value, -1);
    EXPECT_EQ(AudioCueKey::Invalid.AudioCue, nullptr);
}

}  // namespace
}  // namespace kitefight
