/*
 * Pins down what FileManager does with missing files, failed operations and the rotation of a save
 * into its backup. Tests prepare real files in the fixture's own folder, call FileManager with
 * names relative to it, and then compare results, file contents, the folder listing and log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/persistence/FileManager.h"
#include "tests/game/persistence/PersistenceTestSupport.h"

namespace kitefight {
namespace {

using FileManagerTest = persistencetest::PersistenceTest;

TEST_F(FileManagerTest, AMissingFileIsNoErrorAndIsNotMadeUp) {
    // Both outputs start with values the call has to change, so the checks below show that it sets
    // them.
    std::string text = "stale";
    FileManager::LoadFailure failure = FileManager::LoadFailure::None;
    EXPECT_FALSE(FileManager::LoadFromFile("save.fash", text, engine::DataFolder::kAnySize, &failure));
    EXPECT_EQ(failure, FileManager::LoadFailure::Missing);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(FileManager::MoveFile("save.fash", "save.fash.bak"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(Listing().empty());
}

TEST_F(FileManagerTest, FailuresAreErrorsThatShowTheFullPath) {
    // A folder in the place of a file makes the operations fail in a predictable way, whatever the
    // user's permissions.
    std::filesystem::create_directory(folder / "taken");
    Put("save.fash", "record");
    std::string text;
    EXPECT_FALSE(FileManager::WriteToFile("taken", "x"));
    EXPECT_FALSE(FileManager::LoadFromFile("taken", text));
    EXPECT_FALSE(FileManager::MoveFile("save.fash", "taken"));
    // The file holds six bytes, over the limit of three; it is refused with an error rather than
    // cut short.
    EXPECT_FALSE(FileManager::LoadFromFile("save.fash", text, 3));
    const std::string taken = (folder / "taken").string();
    const std::string save = (folder / "save.fash").string();
    EXPECT_EQ(
        Lines(engine::LogLevel::Error),
        (std::vector<std::string>{
            "Failed to write to " + taken + " with exception it is a folder",
            "Failed to read from " + taken + " with exception it is a folder",
            "Failed to move file from " + save + " to " + taken + " with exception \"taken\" is a folder",
            "Failed to read from " + save + " with exception it is larger than 3 bytes",
        }));
    EXPECT_EQ(Read("save.fash"), "record");
}

TEST_F(FileManagerTest, ReplaceFileKeepsThePreviousVersionAsTheBackup) {
    // On the first save there is nothing to rotate, so no backup appears; after three the backup
    // holds the second and the first is gone.
    ASSERT_TRUE(FileManager::ReplaceFile("save.fash", "save.fash.bak", "first"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"save.fash"});
    ASSERT_TRUE(FileManager::ReplaceFile("save.fash", "save.fash.bak", "second"));
    ASSERT_TRUE(FileManager::ReplaceFile("save.fash", "save.fash.bak", "third"));
    EXPECT_EQ(Read("save.fash"), "third");
    EXPECT_EQ(Read("save.fash.bak"), "second");
    // An empty current file holds no record: it is replaced, and the backup stays.
    Put("save.fash", "");
    ASSERT_TRUE(FileManager::ReplaceFile("save.fash", "save.fash.bak", "fourth"));
    // Rotating the empty file would have overwritten the last good record.
    EXPECT_EQ(Read("save.fash.bak"), "second");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"save.fash", "save.fash.bak"}));
}

TEST_F(FileManagerTest, AFailedRotationChangesNothing) {
    Put("save.fash", "record");
    std::filesystem::create_directory(folder / "save.fash.bak");  // the backup cannot take the file
    EXPECT_FALSE(FileManager::ReplaceFile("save.fash", "save.fash.bak", "new"));
    EXPECT_EQ(Lines(engine::LogLevel::Error).size(), 1u);
    // The old record stays current and the new text is dropped.
    EXPECT_EQ(Read("save.fash"), "record");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"save.fash", "save.fash.bak"}))
        << "no temporary file left";
}

}  // namespace
}  // namespace kitefight
