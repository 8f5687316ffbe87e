#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty data folder inside a sandbox; files "outside" it are in the sandbox too.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        sandbox =
            fs::temp_directory_path() / ("kf-datafolder-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(sandbox);
        fs::create_directories(sandbox / "data");
        previousRoot = DataFolder::root();
        DataFolder::SetRoot(sandbox / "data");
    }
    void TearDown() override {
        DataFolder::SetRoot(previousRoot);
        fs::remove_all(sandbox);
    }

    std::string Read(const std::string& name) {
        std::string text;
        EXPECT_TRUE(DataFolder::ReadText(name, text));
        return text;
    }
    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox / "data"))
            names.push_back(fs::relative(entry.path(), sandbox / "data").generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path sandbox;
    fs::path previousRoot;
    CaptureSink log;
};

TEST_F(DataFolderTest, TextRoundTripsExactly) {
    const std::string withZeros("a\0b\r\n\xff", 6);
    for (const std::string& text :
         {std::string(), std::string("{\"_musicVolume\":1.0}\n"), std::string("h\xc3\xa9llo \xe2\x9c\x93"),
          withZeros, std::string(1 << 20, 'x')}) {
        ASSERT_TRUE(DataFolder::WriteText("save.fash", text));
        EXPECT_TRUE(DataFolder::Exists("save.fash"));
        EXPECT_EQ(Read("save.fash"), text);
    }
    // The temporary sibling never stays behind.
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"save.fash"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFolderTest, WriteCreatesSubFoldersAndReplacesTheFile) {
    ASSERT_TRUE(DataFolder::WriteText("saves/slot1.json", "first, longer text"));
    ASSERT_TRUE(DataFolder::WriteText("saves/slot1.json", "second"));
    EXPECT_EQ(Read("saves/slot1.json"), "second");
    EXPECT_EQ(FolderListing(), (std::vector<std::string>{"saves", "saves/slot1.json"}));
}

TEST_F(DataFolderTest, MoveReplacesTheTarget) {
    ASSERT_TRUE(DataFolder::WriteText("save.fash", "new"));
    ASSERT_TRUE(DataFolder::WriteText("save.fash.bak", "old"));
    ASSERT_TRUE(DataFolder::Move("save.fash", "save.fash.bak"));
    EXPECT_FALSE(DataFolder::Exists("save.fash"));
    EXPECT_EQ(Read("save.fash.bak"), "new");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFolderTest, MoveOfAMissingFileFailsAndLeavesTheTarget) {
    ASSERT_TRUE(DataFolder::WriteText("save.fash.bak", "backup"));
    EXPECT_FALSE(DataFolder::Move("save.fash", "save.fash.bak"));
    EXPECT_EQ(Read("save.fash.bak"), "backup");
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Failed to move data file \"save.fash\" to \"save.fash.bak\": no such file"),
              1);
}

TEST_F(DataFolderTest, DeleteRemovesTheFileOnce) {
    ASSERT_TRUE(DataFolder::WriteText("save.fash", "x"));
    EXPECT_TRUE(DataFolder::Delete("save.fash"));
    EXPECT_FALSE(DataFolder::Exists("save.fash"));
    EXPECT_FALSE(DataFolder::Delete("save.fash"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to delete data file \"save.fash\": no such file"), 1);
}

TEST_F(DataFolderTest, ReadingAMissingFileFailsWithEmptyText) {
    std::string text = "stale";
    EXPECT_FALSE(DataFolder::Exists("save.fash"));
    EXPECT_TRUE(log.lines().empty());  // asking is not an error
    EXPECT_FALSE(DataFolder::ReadText("save.fash", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to read data file \"save.fash\": no such file"), 1);
}

TEST_F(DataFolderTest, ErrorsNameTheFileButNotTheMachinesFolder) {
    fs::create_directories(sandbox / "data" / "folder");
    std::string text;
    EXPECT_FALSE(DataFolder::WriteText("folder", "x"));
    EXPECT_FALSE(DataFolder::ReadText("folder", text));
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to write data file \"folder\": it is a folder"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to read data file \"folder\": it is a folder"), 1);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(sandbox.string()), std::string::npos);
}

TEST_F(DataFolderTest, CallerTakingTheReasonGetsItInsteadOfALogLine) {
    std::string text;
    std::string reason;
    EXPECT_FALSE(DataFolder::ReadText("save.fash", text, &reason));
    EXPECT_EQ(reason, "no such file");
    EXPECT_FALSE(DataFolder::Move("save.fash", "save.fash.bak", &reason));
    EXPECT_EQ(reason, "no such file");
    EXPECT_TRUE(DataFolder::WriteText("save.fash", "x", &reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderAreRefusedByEveryOperation) {
    std::ofstream(sandbox / "x") << "outside";
    const std::string kRefused = "\": it must be a relative name inside the data folder";
    // The absolute name points at a real file just outside the data folder.
    const std::vector<std::string> names = {"../x", (sandbox / "x").string(), "a/../../x", "", "..", ".", "a/..",
                                            "./../x"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        log.Clear();
        std::string text = "stale";
        std::string reason;
        EXPECT_FALSE(DataFolder::Exists(name));
        EXPECT_FALSE(DataFolder::ReadText(name, text));
        EXPECT_EQ(text, "");
        EXPECT_FALSE(DataFolder::WriteText(name, "overwritten", &reason));
        EXPECT_EQ(reason, "refused name");
        EXPECT_FALSE(DataFolder::Delete(name));
        EXPECT_FALSE(DataFolder::Move(name, "inside"));
        EXPECT_FALSE(DataFolder::Move("inside", name));
        EXPECT_EQ(DataFolder::FullPath(name), fs::path());
        const std::string expected = std::string("Refused data file name \"") + name + kRefused;
        EXPECT_EQ(log.Count(LogLevel::Error, expected), 6);
        EXPECT_EQ(log.lines().size(), 6u);
    }
    std::string outside;
    std::getline(std::ifstream(sandbox / "x"), outside);
    EXPECT_EQ(outside, "outside");
    EXPECT_TRUE(FolderListing().empty());
}

TEST_F(DataFolderTest, DotsThatStayInsideAreAccepted) {
    ASSERT_TRUE(DataFolder::WriteText("a/../b.txt", "b"));
    EXPECT_EQ(Read("./b.txt"), "b");
    EXPECT_EQ(DataFolder::FullPath("a/./../b.txt"), sandbox / "data" / "b.txt");
}

TEST_F(DataFolderTest, WithoutARootNothingIsTouched) {
    DataFolder::SetRoot({});
    std::string text;
    EXPECT_FALSE(DataFolder::WriteText("save.fash", "x"));
    EXPECT_FALSE(DataFolder::ReadText("save.fash", text));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Failed to write data file \"save.fash\": the data folder is not set"), 1);
    EXPECT_FALSE(fs::exists("save.fash"));
}

}  // namespace
}  // namespace engine
