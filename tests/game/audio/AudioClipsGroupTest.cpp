/*
 * Checks which clip a clips group hands out in its sequence modes, and how a cue turns one request
 * into a list of clips. The fixture owns four clips and builds groups that point into that array,
 * so a picked pointer converts back to an index and the tests compare plain numbers. Pick state
 * lives in the group itself: GetNextClip and the cue's GetClips advance the same rotation, so the
 * order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/app/Random.h"
#include "engine/audio/AudioClip.h"
#include "game/audio/AudioClipsGroup.h"
#include "game/audio/AudioCueSO.h"

namespace kitefight {
namespace {

using Mode = AudioClipsGroup::SequenceMode;

class AudioClipsGroupTest : public ::testing::Test {
protected:
    // A fixed seed gives the random modes the same picks on every run, so the count thresholds
    // below cannot fail by chance.
    void SetUp() override { engine::Random::Seed(1234); }

    AudioClipsGroup Group(Mode mode, int count) {
        AudioClipsGroup group;
        group.sequenceMode = mode;
        // The group stores pointers into the fixture's array, so it can be returned by value and
        // stay valid. The count must not exceed 4, the size of that array.
        for (int i = 0; i < count; ++i) group.audioClips.push_back(&clips[static_cast<size_t>(i)]);
        return group;
    }
    // Pointer subtraction yields the index, which is defined for pointers into clips and not for
    // null.
    int IndexOf(const engine::AudioClip* clip) const { return static_cast<int>(clip - clips.data()); }

    std::array<engine::AudioClip, 4> clips;
};

TEST_F(AudioClipsGroupTest, AGroupLeftAtItsSettingsDefaultsNeverRepeatsAClipRightAway) {
    AudioClipsGroup group;
    group.audioClips = {&clips[0], &clips[1]};
    int previous = IndexOf(group.GetNextClip());
    for (int i = 0; i < 50; ++i) {
        const int pick = IndexOf(group.GetNextClip());
        ASSERT_NE(pick, previous) << "pick " << i;
        previous = pick;
    }
}

TEST_F(AudioClipsGroupTest, SequentialGroupCyclesFromTheFirstClip) {
    AudioClipsGroup group = Group(Mode::Sequential, 3);
    std::vector<int> picks;
    for (int i = 0; i < 7; ++i) picks.push_back(IndexOf(group.GetNextClip()));
    EXPECT_EQ(picks, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // Both fields hold the index of the pick just made: the seventh pick is 6 % 3 = 0.
    EXPECT_EQ(group.nextClipToPlay, 0);
    EXPECT_EQ(group.lastClipPlayed, 0);
}

TEST_F(AudioClipsGroupTest, GetClipsGivesOnePickPerClipContinuingTheRotation) {
    AudioCueSO cue;
    cue.audioClipsGroup = Group(Mode::Sequential, 3);
    cue.audioClipsGroup.GetNextClip();  // picks 0
    std::vector<int> picks;
    for (engine::AudioClip* clip : cue.GetClips()) picks.push_back(IndexOf(clip));
    EXPECT_EQ(picks, (std::vector<int>{1, 2, 0}));
    picks.clear();
    for (engine::AudioClip* clip : cue.GetClips()) picks.push_back(IndexOf(clip));
    // The previous list ended on 0, so the next one starts at 1 again.
    EXPECT_EQ(picks, (std::vector<int>{1, 2, 0}));
}

TEST_F(AudioClipsGroupTest, NoRepeatGroupOfTwoAlternatesStrictly) {
    AudioClipsGroup group = Group(Mode::RandomNoImmediateRepeat, 2);
    int previous = IndexOf(group.GetNextClip());
    for (int i = 0; i < 200; ++i) {
        const int pick = IndexOf(group.GetNextClip());
        ASSERT_NE(pick, previous) << "pick " << i;
        previous = pick;
    }
}

TEST_F(AudioClipsGroupTest, NoRepeatHoldsAcrossTheEntriesOfOneGetClips) {
    AudioCueSO cue;
    cue.audioClipsGroup = Group(Mode::RandomNoImmediateRepeat, 3);
    // It sits outside the round loop, so the last clip of one list is also compared with the first
    // of the next. -1 matches no index and leaves the very first pick free.
    int previous = -1;
    for (int round = 0; round < 50; ++round) {
        for (engine::AudioClip* clip : cue.GetClips()) {
            ASSERT_NE(IndexOf(clip), previous);
            previous = IndexOf(clip);
        }
    }
}

TEST_F(AudioClipsGroupTest, RandomPicksStayInRangeAndReachEveryClip) {
    for (Mode mode : {Mode::Random, Mode::RandomNoImmediateRepeat}) {
        AudioClipsGroup group = Group(mode, 4);
        std::array<int, 4> seen{};
        for (int i = 0; i < 400; ++i) {
            const int pick = IndexOf(group.GetNextClip());
            ASSERT_GE(pick, 0);
            ASSERT_LT(pick, 4);
            ++seen[static_cast<size_t>(pick)];
            EXPECT_EQ(group.nextClipToPlay, pick);
        }
        // 400 picks over 4 clips average 100 each; 50 leaves wide room for an uneven draw.
        for (int count : seen) EXPECT_GT(count, 50) << "mode " << static_cast<int>(mode);
    }
}

TEST_F(AudioClipsGroupTest, OneClipGroupAlwaysGivesItAndKeepsNoPickState) {
    for (Mode mode : {Mode::Random, Mode::RandomNoImmediateRepeat, Mode::Sequential}) {
        AudioCueSO cue;
        cue.audioClipsGroup = Group(mode, 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cue.audioClipsGroup.GetNextClip(), &clips[0]);
        EXPECT_EQ(cue.GetClips(), (std::vector<engine::AudioClip*>{&clips[0]}));
        // With a single clip there is nothing to choose, and the index fields stay at -1 even
        // after several picks.
        EXPECT_EQ(cue.audioClipsGroup.nextClipToPlay, -1) << "mode " << static_cast<int>(mode);
        EXPECT_EQ(cue.audioClipsGroup.lastClipPlayed, -1);
    }
}

TEST_F(AudioClipsGroupTest, GroupWithoutClipsGivesNothing) {
    AudioCueSO cue;
    EXPECT_EQ(cue.audioClipsGroup.GetNextClip(), nullptr);
    EXPECT_TRUE(cue.GetClips().empty());
}

}  // namespace
}  // namespace kitefight
