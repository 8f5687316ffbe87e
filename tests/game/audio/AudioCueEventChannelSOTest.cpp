/*
 * Checks the channel that carries play, stop and finish requests for audio cues to whoever has
 * subscribed. A raise without a handler logs a warning and returns a refusal; with handlers, they
 * run in turn and the last answer goes back to the caller. Play requests are also screened first,
 * so one with no cue or with a cue that has no clips does not reach a handler. A fake manager
 * stands in for the receiving side, and a log sink records the warnings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/log/Log.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"

namespace kitefight {
namespace {

class AudioCueEventChannelSOTest : public ::testing::Test {
protected:
    void SetUp() override {
        channel = &registry.Create<AudioCueEventChannelSO>("SFXChannel");
        cue = &registry.Create<AudioCueSO>("KiteCut");
        // The cue needs a clip, or the play request would be refused for having none and would log
        // a different warning from the one for a missing listener.
        cue->audioClipsGroup.audioClips.push_back(&registry.Create<engine::AudioClip>("Snip"));
        config = &registry.Create<AudioConfigurationSO>("SfxConfig");
    }
    // Holds the assets that the raw pointers below refer to, so those are valid for as long as the
    // fixture lives.
    engine::AssetRegistry registry;
    engine::CaptureSink log;
    AudioCueEventChannelSO* channel = nullptr;
    AudioCueSO* cue = nullptr;
    AudioConfigurationSO* config = nullptr;
};

TEST_F(AudioCueEventChannelSOTest, RequestsWithoutAListenerWarnAndAreRefused) {
    struct Case {
        const char* what;
        // Play signals a refusal with the Invalid key, stop and finish with false. Each lambda
        // turns that into true for refused, so one loop can check the three.
        std::function<bool(AudioCueEventChannelSO&, AudioCueSO*, AudioConfigurationSO*)> raise;  // refused?
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"play",
         [](AudioCueEventChannelSO& c, AudioCueSO* q, AudioConfigurationSO* s) {
             return c.RaisePlayEvent(q, s, {1, 2, 3}) == AudioCueKey::Invalid;
         },
         "An AudioCue play event was requested  for KiteCut, but nobody picked it up. Check why there is no "
         "AudioManager already loaded, and make sure it's listening on this AudioCue Event channel."},
        {"stop",
         [](AudioCueEventChannelSO& c, AudioCueSO* q, AudioConfigurationSO*) {
             return !c.RaiseStopEvent(AudioCueKey(0, q));
         },
         "An AudioCue stop event was requested, but nobody picked it up. Check why there is no AudioManager "
         "already loaded, and make sure it's listening on this AudioCue Event channel."},
        {"finish",
         [](AudioCueEventChannelSO& c, AudioCueSO* q, AudioConfigurationSO*) {
             return !c.RaiseFinishEvent(AudioCueKey(0, q));
         },
         "An AudioCue finish event was requested, but nobody picked it up. Check why there is no "
         "AudioManager "
         "already loaded, and make sure it's listening on this AudioCue Event channel."},
    };
    for (const Case& c : cases) {
        // The same sink serves every case, so the lines of the case before must go or the count of
        // 1 would fail.
        log.Clear();
        EXPECT_TRUE(c.raise(*channel, cue, config)) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1) << c.what;
    }
}

// Answers requests like an audio manager, numbering the keys it hands out.
class FakeManager {
public:
    AudioCueKey Play(AudioCueSO* audioCue, AudioConfigurationSO*, engine::Vector3 position) {
        lastPosition = position;
        // The key carries the old number and the counter then moves on, so next also tells how
        // often Play ran when it started at 0.
        return AudioCueKey(next++, audioCue);
    }
    // Accepts numbers from 0 up to the last one handed out. Invalid has the value -1 and is turned
    // down.
    bool Stop(AudioCueKey key) { return key.Value >= 0 && key.Value < next; }
    int next = 0;
    engine::Vector3 lastPosition{};
};

TEST_F(AudioCueEventChannelSOTest, AllHandlersRunAndTheLastResultIsReturned) {
    FakeManager first, second;
    // Starting at 10 tells the two managers' answers apart: the first would return key 0, the
    // second returns key 10.
    second.next = 10;
    channel->OnAudioCuePlayRequested.Add(&first, &FakeManager::Play);
    channel->OnAudioCuePlayRequested.Add(&second, &FakeManager::Play);
    channel->OnAudioCueStopRequested.Add(&first, &FakeManager::Stop);
    channel->OnAudioCueFinishRequested.Add(&second, &FakeManager::Stop);

    // Handlers run in the order they were added, so the second manager's key 10 is the result,
    // after which its counter stands at 11.
    const AudioCueKey key = channel->RaisePlayEvent(cue, config, {4, 5, 6});
    EXPECT_EQ(key, AudioCueKey(10, cue));
    EXPECT_EQ(first.next, 1) << "the first handler ran too";
    EXPECT_EQ(first.lastPosition, (engine::Vector3{4, 5, 6}));
    EXPECT_TRUE(channel->RaiseStopEvent(AudioCueKey(0, cue)));
    EXPECT_FALSE(channel->RaiseStopEvent(AudioCueKey::Invalid));
    EXPECT_TRUE(channel->RaiseFinishEvent(AudioCueKey(10, cue)));
    // The refused stop above logged nothing: a handler that answers false is not the same as
    // having no handler.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioCueEventChannelSOTest, PlayRequestWithoutCueIsRefusedBeforeReachingHandlers) {
    FakeManager manager;
    channel->OnAudioCuePlayRequested.Add(&manager, &FakeManager::Play);
    EXPECT_EQ(channel->RaisePlayEvent(nullptr, config), AudioCueKey::Invalid);
    // A counter still at 0 shows that Play was not called.
    EXPECT_EQ(manager.next, 0);
    EXPECT_EQ(
        log.Count(
            engine::LogLevel::Warning,
            "An AudioCue play event was requested on SFXChannel without an AudioCue; nothing was played."),
        1);
}

TEST_F(AudioCueEventChannelSOTest, PlayRequestForACueWithoutClipsIsRefusedBeforeReachingHandlers) {
    FakeManager manager;
    channel->OnAudioCuePlayRequested.Add(&manager, &FakeManager::Play);
    AudioCueSO* silent = &registry.Create<AudioCueSO>("Silent");
    EXPECT_EQ(channel->RaisePlayEvent(silent, config), AudioCueKey::Invalid);
    EXPECT_EQ(manager.next, 0);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "An AudioCue play event was requested on SFXChannel for Silent, which has no clips; "
                        "nothing was played."),
              1);

    // Given a clip, the same cue goes through.
    silent->audioClipsGroup.audioClips.push_back(cue->audioClipsGroup.audioClips.front());
    // The key is number 0 because the refused request did not use one up.
    EXPECT_EQ(channel->RaisePlayEvent(silent, config), AudioCueKey(0, silent));
    EXPECT_EQ(manager.next, 1);
}

}  // namespace
}  // namespace kitefight
