/*
 * Checks who gets the lock on the data folder and how the result switches DataFolder's writes off
 * and on. Each test installs its own temporary folder as DataFolder's root; the root and the write
 * switch are static state, so TearDown restores both. Where a second process is needed, a test
 * forks a child that reports back through a pipe. A CaptureSink records the log, so tests can
 * count the warnings a player would get.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
        // A process id can come round again, so a folder left by an earlier run may already have
        // this name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        previousRoot = DataFolder::root();
        DataFolder::SetRoot(folder);
    }
    void TearDown() override {
        DataFolder::EnableWrites();
        // The root goes back before the folder is deleted, so DataFolder does not point at a
        // missing one.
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
        // Both locks live in one process, so the warning carries this process's own id. The inner
        // scope ends the refused lock, which is what turns writes on again.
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
    // Frees the folder while the object still exists, so the third lock does not depend on a
    // destructor.
    first.Release();
    DataFolderLock third;
    EXPECT_EQ(third.Acquire(), DataFolderLock::Status::Held);
}

TEST_F(DataFolderLockTest, AGameThatDiesGivesTheFolderBack) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child stays in this block until it is killed, so it never reaches the checks or
    // TearDown. SIGKILL runs no destructors, so the folder cannot be given back by
    // DataFolderLock's own code.
    if (child == 0) {
        DataFolderLock lock;
        const char held = lock.Acquire() == DataFolderLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] const ssize_t sent = ::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    char held = 0;
    // Blocks until the child has tried the lock, so the attempt below cannot come too early.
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
    // The waitpid above returns only once the child has ended, so this attempt does not race with
    // a dying holder.
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(), DataFolderLock::Status::Held) << "no stale lock after a crash";
}

TEST_F(DataFolderLockTest, TakingTheLockClearsLeftoverTemporaries) {
    // The stream is a temporary object, so the file is written and closed by the end of this
    // statement.
    std::ofstream(folder / ".save.fash.00112233445566ff.tmp") << "half a record";
    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(), DataFolderLock::Status::Held);
    EXPECT_FALSE(fs::exists(folder / ".save.fash.00112233445566ff.tmp"));
    EXPECT_TRUE(fs::exists(folder / DataFolderLock::kFileName));
}

TEST_F(DataFolderLockTest, ALinkAtTheLockFileIsNotFollowed) {
    // Lies beside the folder, where TearDown does not reach, so the test removes it itself at the
    // end.
    const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside");
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, folder / DataFolderLock::kFileName);
    DataFolderLock lock;
    // Unlike InUse and ReadOnly, this status leaves writes on: the game runs without the lock but
    // can still save.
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

// What goes wrong when a game takes the lock of `folder` (made read-only, holding save.fash with
// "saved"); empty when nothing does.
std::string ReadOnlyFolderProblems(const fs::path& folder) {
    // Problems are gathered as text rather than as test expectations, because a failure recorded
    // in a forked child would not reach the parent's test. Text can go through a pipe.
    std::string problems;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) problems += what + "\n";
    };
    // Set up before the lock, since the warning is logged while it is being taken.
    CaptureSink log;
    {
        // The scope ends the lock before the check below that writes are back on.
        DataFolderLock lock;
        expect(lock.Acquire() == DataFolderLock::Status::ReadOnly,
               "the lock does not report a read-only folder");
        expect(!DataFolder::writesEnabled(), "writes stay on");
        const std::string said = "The data folder " + folder.string() +
                                 " cannot be written (Permission denied); this game runs without saving";
        expect(log.lines().size() == 1 && log.Count(LogLevel::Warning, said) == 1,
               "the game does not say once, as a warning: " + said);
        std::string text;
        expect(DataFolder::ReadText("save.fash", text) && text == "saved",
               "the save is not read: '" + text + "'");
        std::string reason;
        expect(!DataFolder::WriteText("save.fash", "lost", &reason) &&
                   reason == "the data folder cannot be written",
               "a write does not fail with the folder's reason: '" + reason + "'");
    }
    expect(DataFolder::writesEnabled(), "writes do not come back on when the lock goes");
    // Read straight from disk, so the result does not depend on DataFolder's own view of the file.
    std::ifstream in(folder / "save.fash");
    std::string text;
    in >> text;
    expect(text == "saved", "the save changed to '" + text + "'");
    return problems;
}

// A folder the game may not write. Permissions stop no write of root's: then the game's side runs
// in a child inside a new user namespace, where it has no rights over root's files.
TEST_F(DataFolderLockTest, AFolderThatCannotBeWrittenIsReadAndLeftAsItIs) {
    std::ofstream(folder / "save.fash") << "saved";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Gives the owner full rights back on every way out of the test, early return and skip
    // included. Without write permission on the folder, TearDown could not delete the file in it.
    struct Writable {
        fs::path folder;
        ~Writable() { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }
    } writableAgain{folder};
    // For an ordinary user the permissions hold and the checks run in this process. Root passes
    // the access test and goes on to the child.
    if (::access(folder.c_str(), W_OK) != 0) {
        const std::string problems = ReadOnlyFolderProblems(folder);
        EXPECT_EQ(problems, "");
        return;
    }

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        std::string problems;
        int code = 0;
        // The call needs a process with a single thread, which a forked child is, and it would
        // change the whole test process if made there. Exit code 2 means the setup was not
        // possible; the parent turns it into a skip.
        if (::unshare(CLONE_NEWUSER) != 0) {
            problems = std::string("no user namespace: ") + std::strerror(errno);
            code = 2;
        } else if (::access(folder.c_str(), W_OK) == 0) {
            problems = "the folder is writable even in a user namespace";
            code = 2;
        } else {
            problems = ReadOnlyFolderProblems(folder);
        }
        // The _exit that follows runs no destructors and no TearDown, so the child leaves the
        // parent's folder and its permissions alone.
        [[maybe_unused]] const ssize_t sent = ::write(report[1], problems.data(), problems.size());
        ::_exit(code);
    }
    ::close(report[1]);
    std::string problems;
    char buffer[256];
    // The read returns 0 only when every write end is closed, which is why the parent closes its
    // own first. Emptying the pipe before waiting also keeps a child with a long report from
    // blocking forever.
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, got);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, and its empty report would otherwise pass as "no
    // problems".
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "root writes through permissions, and " << problems;
    EXPECT_EQ(problems, "");
}

}  // namespace
}  // namespace engine
