/*
 * Exercises the save record by itself, without files or a running game: filling it from the player
 * data, writing it as JSON and reading it back. Much of it turns on the id lists, which the record
 * holds by shared pointer, so that after LoadSavedSettings the player data works on the same list
 * objects. Reading may change what is inside those lists but must not replace them, and text that
 * is not a JSON object must leave the record untouched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/DataControllerSO.h"
#include "game/persistence/Save.h"

namespace kitefight {
namespace {

using IdList = Save::IdList;

// The new-game values of the player data, which differ from a freshly constructed record: that one
// has both volumes 0 and the tutorial off.
constexpr const char* kNewGame =
    R"({"_unlockedKiteIds":[],"_unlockedReelIds":[],"_unlockedEnvironmentIds":[],"_unlockedLevels":0,)"
    R"("_musicVolume":1.0,"_sfxVolume":1.0,"_hasPrivacyPolicyConsent":false,"showTutorial":true})";

// A record with a value in every field, none of them a default.
Save FilledRecord() {
    // Starts from the record's own defaults: null lists, level 0, both volumes 0 and both flags
    // false.
    Save save;
    save._unlockedKiteIds = std::make_shared<IdList>(IdList{"kite-a", "kite-b"});
    save._unlockedReelIds = std::make_shared<IdList>(IdList{"reel-a"});
    save._unlockedEnvironmentIds = std::make_shared<IdList>(IdList{"env-a"});
    save._unlockedLevels = 4;
    save._musicVolume = 0.25f;
    save._sfxVolume = 0.75f;
    save._hasPrivacyPolicyConsent = true;
    save.showTutorial = true;
    return save;
}

TEST(SaveTest, ANewGameIsWrittenExactlyInTheFileForm) {
    DataControllerSO data;  // the new-game values: both volumes 1, tutorial on, no consent
    data.SaveAudioSettings(1.0f, 1.0f);
    Save save;
    save.SaveData(data);
    EXPECT_EQ(save.ToJson(), kNewGame);
}

TEST(SaveTest, ANewRecordSetsNothingAndWritesItsAbsentListsAsEmptyArrays) {
    Save save;
    // An absent list is a null pointer, so ToJson has to check before it reads one. It writes []
    // in that case, the same as for an empty list.
    EXPECT_EQ(save._unlockedKiteIds, nullptr);
    EXPECT_EQ(
        save.ToJson(),
        R"({"_unlockedKiteIds":[],"_unlockedReelIds":[],"_unlockedEnvironmentIds":[],"_unlockedLevels":0,)"
        R"("_musicVolume":0.0,"_sfxVolume":0.0,"_hasPrivacyPolicyConsent":false,"showTutorial":false})");
}

TEST(SaveTest, VolumesAreWrittenInTheirShortestFormAndReadBackTheSame) {
    Save save;
    // Written as a double, 0.3f would come out as 0.30000001192092896. The values include a very
    // small one and one with more digits than a float holds, which needs 0.12345679, ten
    // characters and within the limit of 12 below.
    for (float volume : {0.3f, 0.1f, 0.7f, 1e-7f, 0.123456789f}) {
        save._musicVolume = volume;
        const nlohmann::json written = nlohmann::json::parse(save.ToJson());
        Save read;
        ASSERT_TRUE(read.LoadFromJson(save.ToJson()));
        EXPECT_EQ(read._musicVolume, volume);
        EXPECT_LE(written["_musicVolume"].dump().size(), 12u) << written["_musicVolume"].dump();
    }
    save._musicVolume = 0.3f;
    EXPECT_NE(save.ToJson().find("\"_musicVolume\":0.3,"), std::string::npos);
}

TEST(SaveTest, SaveDataCopiesThePersistedValuesButNotTheLists) {
    DataControllerSO data;
    data.SaveAudioSettings(0.5f, 0.25f);
    data.SetUnlockedLevels(6);
    data.SetPrivacyPolicyConsentStatus(true);
    data.showTutorial = false;
    // No LoadSavedSettings has linked the two here, so this goes into a list of the player data's
    // own and must not show up in the record.
    data.UnlockedKiteIds().push_back("kite-z");
    Save save = FilledRecord();
    save.SaveData(data);
    EXPECT_EQ(save._musicVolume, 0.5f);
    EXPECT_EQ(save._sfxVolume, 0.25f);
    EXPECT_EQ(save._unlockedLevels, 6);
    EXPECT_TRUE(save._hasPrivacyPolicyConsent);
    EXPECT_FALSE(save.showTutorial);
    // SaveData leaves the lists alone because in the running game both sides already share them.
    EXPECT_EQ(*save._unlockedKiteIds, (IdList{"kite-a", "kite-b"}));
}

TEST(SaveTest, AWrittenRecordReadsBackWhole) {
    const Save original = FilledRecord();
    Save read;
    Save::ReadReport report;
    ASSERT_TRUE(read.LoadFromJson(original.ToJson(), &report));
    EXPECT_TRUE(report.notes.empty());
    // Comparing the written text covers all eight fields at once and compares the lists by
    // content, not by pointer.
    EXPECT_EQ(read.ToJson(), original.ToJson());
}

TEST(SaveTest, MissingKeysKeepTheirValuesAndUnknownKeysAreIgnored) {
    Save save = FilledRecord();
    const std::string before = save.ToJson();
    Save::ReadReport report;
    ASSERT_TRUE(save.LoadFromJson(R"({"_unlockedLevels":3})", &report));
    EXPECT_EQ(save._unlockedLevels, 3);
    // Undoes the one expected change, so that comparing the whole text shows whether any other
    // field moved.
    save._unlockedLevels = 4;
    EXPECT_EQ(save.ToJson(), before) << "only the level changed";

    // A file from an older or a newer build.
    ASSERT_TRUE(save.LoadFromJson(R"({"_coins":12,"showTutorial":false,"settings":{"x":[1,2]}})", &report));
    EXPECT_FALSE(save.showTutorial);
    // Unknown keys, including a nested object, are passed over without a note. Notes are for known
    // keys whose value cannot be used as it stands.
    EXPECT_TRUE(report.notes.empty());
    EXPECT_TRUE(report.error.empty());
}

TEST(SaveTest, EmptyTextChangesNothingAndIsNoError) {
    Save save = FilledRecord();
    const std::string before = save.ToJson();
    Save::ReadReport report;
    // Empty text returns true, like a good record. `report.empty` is what lets a caller tell the
    // two apart.
    EXPECT_TRUE(save.LoadFromJson("", &report));
    EXPECT_TRUE(report.empty);
    EXPECT_EQ(save.ToJson(), before);
}

TEST(SaveTest, AnArrayReplacesTheContentsOfTheSharedListObject) {
    DataControllerSO data;
    Save save;
    save._unlockedKiteIds = std::make_shared<IdList>(IdList{"old"});
    // Hands the record's list pointer to the player data, which is what the next check confirms.
    data.LoadSavedSettings(save);
    ASSERT_EQ(data.SharedUnlockedKiteIds(), save._unlockedKiteIds);
    // The read has to refill the existing list object. Giving the record a new one would leave the
    // player data with "old", and kites unlocked later would miss the next save.
    ASSERT_TRUE(save.LoadFromJson(R"({"_unlockedKiteIds":["k1","k2"],"_unlockedReelIds":["r1"]})"));
    EXPECT_EQ(data.UnlockedKiteIds(), (IdList{"k1", "k2"})) << "the player data sees the same list";
    EXPECT_EQ(*save._unlockedReelIds, IdList{"r1"});
    // And what is added through the player data reaches the next write.
    data.UnlockedKiteIds().push_back("k3");
    EXPECT_NE(save.ToJson().find(R"("_unlockedKiteIds":["k1","k2","k3"])"), std::string::npos);
}

TEST(SaveTest, TextThatIsNoJsonObjectLeavesTheRecordAsItWas) {
    // The first and last texts contain a level of 3 before the point where they fail. The level
    // staying at 4 shows that the text is parsed to its end before any field is stored.
    for (const char* text :
         {"{\"_unlockedLevels\":3", "[1,2]", "null", "\"text\"", "{\"_unlockedLevels\":3}x"}) {
        SCOPED_TRACE(text);
        Save save = FilledRecord();
        Save::ReadReport report;
        EXPECT_FALSE(save.LoadFromJson(text, &report));
        EXPECT_FALSE(report.error.empty());
        EXPECT_EQ(save._unlockedLevels, 4);
    }
}

}  // namespace
}  // namespace kitefight
