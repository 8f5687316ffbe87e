/*
 * Starts the game on a folder prepared by the test and checks what reaches the player data, the
 * volume channels, the log and the disk. Data goes from the save file through the save record into
 * the player data, and from there out as one announcement per volume channel; raising the save
 * channel sends it the other way. Files and stored settings have to be in place before StartGame,
 * because the start is what reads them. The fixture's `data`, `saveSystem`, `log`, `announced` and
 * `folder` are the shared state that the checks look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/persistence/PersistenceTestSupport.h"

namespace kitefight {
namespace {

using persistencetest::kGoodRecord;
using persistencetest::PersistenceTest;
using SaveManagerTest = PersistenceTest;
using Announcement = PersistenceTest::Announcement;

// Compared byte for byte, so key order, the absence of spaces and the form `1.0` all count. It
// serves as the first file written and, after one more save, as the expected backup.
constexpr const char* kNewGame =
    R"({"_unlockedKiteIds":[],"_unlockedReelIds":[],"_unlockedEnvironmentIds":[],"_unlockedLevels":0,)"
    R"("_musicVolume":1.0,"_sfxVolume":1.0,"_hasPrivacyPolicyConsent":false,"showTutorial":true})";

TEST_F(SaveManagerTest, FirstRunStartsANewGameAndWritesItsFirstFile) {
    // Both values differ from a new game's, so the checks below can tell that the start resets
    // them rather than leaving them alone.
    data->isRewardedAdLoaded = true;
    data->SetPrivacyPolicyConsentStatus(true);
    ASSERT_FALSE(data->isDataLoaded) << "start-up waits for the save manager";
    const SaveManager& manager = StartGame();
    EXPECT_FALSE(manager.hasSavedData);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "has saved data = False"), 1);
    EXPECT_TRUE(data->isDataLoaded);
    EXPECT_FALSE(data->HasPrivacyPolicyConsent());
    EXPECT_FALSE(data->isRewardedAdLoaded);
    EXPECT_EQ(data->MusicVolume(), 1.0f);
    EXPECT_EQ(data->SfxVolume(), 1.0f);
    EXPECT_TRUE(data->showTutorial);
    EXPECT_EQ(Read("save.fash"), kNewGame);
    // Nothing to keep as a backup yet: no made-up empty file stands in for one.
    EXPECT_EQ(Listing(), std::vector<std::string>{"save.fash"});
    // Comparing the whole vector fixes the order, music before sfx, and fails if either volume is
    // announced twice.
    EXPECT_EQ(announced, (std::vector<Announcement>{{"music", 1.0f}, {"sfx", 1.0f}}));
    EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(Lines(engine::LogLevel::Error).empty());
}

TEST_F(SaveManagerTest, SecondRunLoadsTheFileAndWritesNothing) {
    // kGoodRecord holds level 5, music 0.5, sfx 0.25, consent given, tutorial off and the kite
    // "kite-b"; the checks below read these back, and none equals the new-game value.
    Put("save.fash", kGoodRecord);
    ASSERT_FALSE(data->isDataLoaded) << "start-up waits for the save manager";
    const SaveManager& manager = StartGame();
    EXPECT_TRUE(manager.hasSavedData);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "has saved data = True"), 1);
    EXPECT_TRUE(data->isDataLoaded);
    EXPECT_EQ(data->UnlockedLevels(), 5);
    EXPECT_EQ(data->MusicVolume(), 0.5f);
    EXPECT_EQ(data->SfxVolume(), 0.25f);
    EXPECT_TRUE(data->HasPrivacyPolicyConsent());
    EXPECT_FALSE(data->showTutorial);
    EXPECT_EQ(data->UnlockedKiteIds(), std::vector<std::string>{"kite-b"});
    // The same bytes and a folder without a backup show together that loading does not write: a
    // save at this point would have moved the file to save.fash.bak.
    EXPECT_EQ(Read("save.fash"), kGoodRecord);
    EXPECT_EQ(Listing(), std::vector<std::string>{"save.fash"});
    EXPECT_EQ(announced, (std::vector<Announcement>{{"music", 0.5f}, {"sfx", 0.25f}}));
}

TEST_F(SaveManagerTest, AVolumeChannelWithoutListenersIsSkipped) {
    // Listeners are registered under an owner, here the fixture. With its music listener gone the
    // channel is empty, and the start must pass over it and still announce the sfx volume.
    musicChannel->OnEventRaised.Remove(this);
    Put("save.fash", kGoodRecord);
    StartGame();
    EXPECT_EQ(announced, (std::vector<Announcement>{{"sfx", 0.25f}}));
}

TEST_F(SaveManagerTest, TheSaveChannelWritesWhileTheManagerIsEnabled) {
    SaveManager& manager = StartGame();
    data->SetUnlockedLevels(3);
    saveChannel->RaiseEvent();
    EXPECT_NE(Read("save.fash").find("\"_unlockedLevels\":3"), std::string::npos);
    // Start-up had already written the new-game file, so this first raised save turns that file
    // into the backup and puts level 3 in its place.
    EXPECT_EQ(Read("save.fash.bak"), kNewGame);

    manager.SetEnabled(false);
    // Disabling has to take the manager's listener off the channel. If it stayed, the raise below
    // would write level 4 and the last check would no longer find 3.
    EXPECT_TRUE(saveChannel->OnEventRaised.empty());
    data->SetUnlockedLevels(4);
    saveChannel->RaiseEvent();
    EXPECT_NE(Read("save.fash").find("\"_unlockedLevels\":3"), std::string::npos);
}

// One backup generation is kept. The first save moves kGoodRecord to the backup and writes level
// 6; the second moves level 6 to the backup, replacing kGoodRecord, and writes level 7.
TEST_F(SaveManagerTest, TwoSavesInARowLeaveTheFirstAsTheBackup) {
    Put("save.fash", kGoodRecord);
    StartGame();
    data->SetUnlockedLevels(6);
    saveChannel->RaiseEvent();
    const std::string first = Read("save.fash");
    data->SetUnlockedLevels(7);
    saveChannel->RaiseEvent();
    EXPECT_EQ(Read("save.fash.bak"), first);
    EXPECT_NE(Read("save.fash").find("\"_unlockedLevels\":7"), std::string::npos);
    // The lists the file gave are the player data's lists, and are written back.
    EXPECT_NE(Read("save.fash").find(R"("_unlockedKiteIds":["kite-b"])"), std::string::npos);
}

TEST_F(SaveManagerTest, ASaveFileDeletedWhileTheGameRunsIsWrittenAgainAndTheBackupKept) {
    Put("save.fash", kGoodRecord);
    StartGame();
    data->SetUnlockedLevels(6);
    saveChannel->RaiseEvent();
    // At this point the backup is the file from before the level 6 save, that is, kGoodRecord.
    const std::string backup = Read("save.fash.bak");
    // With no current file there is nothing to turn into a backup, so the next save must leave the
    // old one alone. Dropping the backup before looking for the save file would lose it here.
    std::filesystem::remove(folder / "save.fash");
    data->SetUnlockedLevels(8);
    saveChannel->RaiseEvent();
    EXPECT_NE(Read("save.fash").find("\"_unlockedLevels\":8"), std::string::npos);
    EXPECT_EQ(Read("save.fash.bak"), backup);
    EXPECT_TRUE(Lines(engine::LogLevel::Error).empty());
}

TEST_F(SaveManagerTest, AnEmptySaveFileAppliesTheStoredSettingsAndWritesNothing) {
    Put("save.fash", "");
    // An empty file changes nothing in the record, so what the record already holds is what gets
    // applied. It must be set before StartGame, and 0.75 and 2 differ from the new-game values 1
    // and 0.
    saveSystem->saveData._musicVolume = 0.75f;  // the save system's stored settings
    saveSystem->saveData._unlockedLevels = 2;
    const SaveManager& manager = StartGame();
    // An empty file still counts as saved data when there is no backup, so the start does not
    // write a new-game file over it.
    EXPECT_TRUE(manager.hasSavedData);
    EXPECT_TRUE(data->isDataLoaded);
    EXPECT_EQ(data->MusicVolume(), 0.75f);
    EXPECT_EQ(data->UnlockedLevels(), 2);
    EXPECT_EQ(Read("save.fash"), "");
    EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());
}

TEST_F(SaveManagerTest, AMissingSaveFileWithABackupLoadsTheBackupAndKeepsIt) {
    // The game stopped after the save file had become the backup and before the new one took its name.
    Put("save.fash.bak", kGoodRecord);
    const SaveManager& manager = StartGame();
    EXPECT_TRUE(manager.hasSavedData);
    EXPECT_EQ(data->UnlockedLevels(), 5);
    EXPECT_EQ(Lines(engine::LogLevel::Warning),
              std::vector<std::string>{"save.fash is missing; the backup save.fash.bak was loaded"});
    // Loading the backup does not recreate save.fash. This save therefore finds no current file to
    // move aside, writes level 6 and leaves the backup as it was.
    data->SetUnlockedLevels(6);
    saveChannel->RaiseEvent();
    EXPECT_EQ(Read("save.fash.bak"), kGoodRecord);
    EXPECT_NE(Read("save.fash").find("\"_unlockedLevels\":6"), std::string::npos);
}

TEST_F(SaveManagerTest, TheSaveSystemNamesItsOwnFiles) {
    // The names are read at start and at save, so they are changed before StartGame. The start
    // writes slot.json; the raised save moves it to slot.json.old and writes a new slot.json.
    saveSystem->saveFilename = "slot.json";
    saveSystem->backupSaveFilename = "slot.json.old";
    StartGame();
    saveChannel->RaiseEvent();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"slot.json", "slot.json.old"}));
    // The name for a file set aside is the given name plus ".corrupt", so it follows a renamed
    // save file as well.
    EXPECT_EQ(SaveSystem::CorruptFilename(saveSystem->saveFilename), "slot.json.corrupt");
}

}  // namespace
}  // namespace kitefight
