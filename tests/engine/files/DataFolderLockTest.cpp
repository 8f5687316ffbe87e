#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/DataFolder.h"
#include "engine/files/DataFolderLock.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("kf-lock-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previousRoot = DataFolder::root();
        DataFolder::SetRoot(folder);
    }
    void TearDown() override {
        DataFolder::EnableWrites();
        DataFolder::SetRoot(previousRoot);
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path previousRoot;
    CaptureSink log;
};

TEST_F(DataFolderLockTest, ASecondGameOnTheFolderRunsWithoutSaving) {
    DataFolderLock first;
    ASSERT_EQ(first.Acquire(), DataFolderLock::Status::Held);
    EXPECT_TRUE(log.lines().empty());
    {
        DataFolderLock second;
        EXPECT_EQ(second.Acquire(), DataFolderLock::Status::InUse);
        EXPECT_EQ(
            log.Count(LogLevel::Warning, "The data folder is in use by another running game (process " +
                                             std::to_string(::getpid()) + "); this game runs without saving"),
            1);
        EXPECT_FALSE(DataFolder::writesEnabled());
        std::string reason;
        EXPECT_FALSE(DataFolder::WriteText("save.fash", "x", &reason));
        EXPECT_EQ(reason, "the data folder is in use by another running game");
    }
    EXPECT_TRUE(DataFolder::writesEnabled()) << "writes come back when the refused lock goes";
    first.Release();
    DataFolderLock third;
    EXPECT_EQ(third.Acquire(), DataFolderLock::Status::Held);
}

TEST_F(DataFolderLockTest, AGameThatDiesGivesTheFolderBack) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock;
        const char held = lock.Acquire() == DataFolderLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] const ssize_t sent = ::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    {
        DataFolderLock refused;
        EXPECT_EQ(refused.Acquire(), DataFolderLock::Status::InUse);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(), DataFolderLock::Status::Held) << "no stale lock after a crash";
}

TEST_F(DataFolderLockTest, TakingTheLockClearsLeftoverTemporaries) {
    std::ofstream(folder / ".save.fash.00112233445566ff.tmp") << "half a record";
    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(), DataFolderLock::Status::Held);
    EXPECT_FALSE(fs::exists(folder / ".save.fash.00112233445566ff.tmp"));
    EXPECT_TRUE(fs::exists(folder / DataFolderLock::kFileName));
}

TEST_F(DataFolderLockTest, ALinkAtTheLockFileIsNotFollowed) {
    const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside");
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, folder / DataFolderLock::kFileName);
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(), DataFolderLock::Status::Unavailable);
    EXPECT_TRUE(DataFolder::writesEnabled());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    std::ifstream in(outside);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
    fs::remove(outside);
}

// A folder the game may not write (the player's permissions; as root they stop nothing, and
// e2e.read_only_data_folder runs the game without root's rights instead).
TEST_F(DataFolderLockTest, AFolderThatCannotBeWrittenIsReadAndLeftAsItIs) {
    std::ofstream(folder / "save.fash") << "saved";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    struct Writable {
        fs::path folder;
        ~Writable() { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }
    } writableAgain{folder};
    if (::access(folder.c_str(), W_OK) == 0)
        GTEST_SKIP() << "permissions do not stop this user's writes (root)";

    {
        DataFolderLock lock;
        EXPECT_EQ(lock.Acquire(), DataFolderLock::Status::ReadOnly);
        EXPECT_FALSE(DataFolder::writesEnabled());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.lines()[0].text,
                  "The data folder " + folder.string() +
                      " cannot be written (Permission denied); this game runs without saving");
        std::string text;
        EXPECT_TRUE(DataFolder::ReadText("save.fash", text));
        EXPECT_EQ(text, "saved");
        std::string reason;
        EXPECT_FALSE(DataFolder::WriteText("save.fash", "lost", &reason));
        EXPECT_EQ(reason, "the data folder cannot be written");
    }
    EXPECT_TRUE(DataFolder::writesEnabled()) << "writes come back on when the lock goes";
    std::ifstream in(folder / "save.fash");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "saved");
}

}  // namespace
}  // namespace engine
