/*
 * Pins down how DataFolder treats named files: exact round trips, writes that replace, names and
 * links that are refused, size limits and the switch that stops writes. Each test sets a fresh
 * directory as DataFolder's static root and puts the previous one back afterwards. Results are
 * checked from several sides: the return value, the reason or log line, and the directory as
 * std::filesystem sees it. A failing read, write or move hands its reason to a caller who passes a
 * string for it and otherwise logs an error, while ReadExactly fails quietly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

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

    // A failed read marks the test as failed but does not stop it; the caller then compares
    // whatever text came back.
    std::string Read(const std::string& name) {
        std::string text;
        EXPECT_TRUE(DataFolder::ReadText(name, text));
        return text;
    }
    // Lists folders and dot files too, so a forgotten temporary shows up. Links to folders are
    // listed but not entered. The names are sorted because directory iteration has no fixed order.
    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox / "data"))
            names.push_back(entry.path().lexically_relative(sandbox / "data").generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A file outside the data folder that links inside it point at.
    fs::path Outside(const std::string& text) const {
        const fs::path path = sandbox / "outside.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Goes around DataFolder, which refuses to read files outside its root.
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path sandbox;
    fs::path previousRoot;
    CaptureSink log;
};

TEST_F(DataFolderTest, TextRoundTripsExactly) {
    // The length is passed because of the zero byte: without it the string would end after "a".
    // The six bytes are a, zero, b, carriage return, newline and 0xff.
    const std::string withZeros("a\0b\r\n\xff", 6);
    // Each text replaces the one before. The empty one comes first and must still create a file
    // that exists, and the last is 1,048,576 bytes long.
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
    // Longer than its replacement on purpose: writing in place without truncating would leave
    // "second longer text".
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
    // The backup is the only copy here, so Move must not remove the target before it knows that
    // the source exists.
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
    // The old content shows that a failed read empties the text, so a caller who ignores the
    // result does not carry on with stale data.
    std::string text = "stale";
    EXPECT_FALSE(DataFolder::Exists("save.fash"));
    EXPECT_TRUE(log.lines().empty());  // asking is not an error
    EXPECT_FALSE(DataFolder::ReadText("save.fash", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to read data file \"save.fash\": no such file"), 1);
}

TEST_F(DataFolderTest, ErrorsNameTheFileButNotTheMachinesFolder) {
    // A folder at the name makes both calls fail inside the real directory, where a system message
    // could easily include the full path.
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
    // Success empties the reason, which still holds "no such file" from the call before.
    EXPECT_TRUE(DataFolder::WriteText("save.fash", "x", &reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderAreRefusedByEveryOperation) {
    // Gives "../x" a real target, so a name that slipped through would read or overwrite this text
    // instead of failing as a missing file.
    std::ofstream(sandbox / "x") << "outside";
    const std::string kRefused = "\": it must be a relative name inside the data folder";
    // The absolute name points at a real file just outside the data folder.
    const std::vector<std::string> names = {
        "../x", (sandbox / "x").string(), "a/../../x", "", "..", ".", "a/..", "./../x"};
    // Some of these climb out, as a/../../x does when it reduces to ../x. Others reduce to the
    // data folder itself, as a/.. does, and that is refused as well.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The log is emptied for each name, so the counts below belong to one name.
        log.Clear();
        std::string text = "stale";
        std::string reason;
        EXPECT_FALSE(DataFolder::Exists(name));
        EXPECT_FALSE(DataFolder::ReadText(name, text));
        EXPECT_EQ(text, "");
        EXPECT_FALSE(DataFolder::WriteText(name, "overwritten", &reason));
        EXPECT_EQ(reason, "refused name");
        EXPECT_FALSE(DataFolder::Delete(name));
        // Move gets the bad name once on each side. No file called "inside" exists, yet the log
        // must show a refused name and not a missing file, so names are checked before the disk.
        EXPECT_FALSE(DataFolder::Move(name, "inside"));
        EXPECT_FALSE(DataFolder::Move("inside", name));
        EXPECT_EQ(DataFolder::FullPath(name), fs::path());
        const std::string expected = std::string("Refused data file name \"") + name + kRefused;
        // Seven calls above take the bad name and six lines come out, so one of them stays silent;
        // WriteText is the call that was given a reason string. The next check rules out lines of
        // another kind.
        EXPECT_EQ(log.Count(LogLevel::Error, expected), 6);
        EXPECT_EQ(log.lines().size(), 6u);
    }
    std::string outside;
    std::getline(std::ifstream(sandbox / "x"), outside);
    EXPECT_EQ(outside, "outside");
    // A refused write must not leave a subfolder or a temporary behind either.
    EXPECT_TRUE(FolderListing().empty());
}

TEST_F(DataFolderTest, DotsThatStayInsideAreAccepted) {
    // No folder "a" is set up first, yet the name works: "a/../b.txt" and "./b.txt" both reduce to
    // b.txt.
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
    // A relative path here means the working directory, where the file would land if an unset root
    // were simply joined with the name.
    EXPECT_FALSE(fs::exists("save.fash"));
}

// A link planted in the folder must never make the game read or write a file elsewhere.
TEST_F(DataFolderTest, NoOperationFollowsASymbolicLink) {
    const fs::path outside = Outside("secret");
    const fs::path data = sandbox / "data";
    // Two cases are set up: a link as the file itself, and below a link as a folder on the way to
    // one. The second gets a reason that names the part that is the link.
    fs::create_symlink(outside, data / "save.fash");
    fs::create_directories(sandbox / "elsewhere");
    fs::create_directory_symlink(sandbox / "elsewhere", data / "saves");

    std::string text = "stale";
    std::string reason;
    EXPECT_FALSE(DataFolder::Exists("save.fash"));
    EXPECT_FALSE(DataFolder::ReadText("save.fash", text, &reason));
    EXPECT_EQ(reason, "it is a symbolic link");
    EXPECT_EQ(text, "");
    EXPECT_FALSE(DataFolder::AppendText("save.fash", "appended", &reason));
    EXPECT_EQ(reason, "it is a symbolic link");
    EXPECT_FALSE(DataFolder::WriteText("saves/slot1.json", "x", &reason));
    EXPECT_EQ(reason, "\"saves\" on the way is a symbolic link");
    EXPECT_FALSE(DataFolder::ReadText("saves/slot1.json", text, &reason));
    EXPECT_TRUE(fs::is_empty(sandbox / "elsewhere"));
    // "secret" has six characters, so a check of the size alone would accept the file behind the
    // link.
    std::string whole(6, '\0');
    const std::span<char> exact[] = {std::span<char>(whole)};
    EXPECT_FALSE(DataFolder::ReadExactly("save.fash", exact)) << "a link the size of its target";

    // Writing replaces the link itself; the file it pointed at keeps its text.
    ASSERT_TRUE(DataFolder::WriteText("save.fash", "mine"));
    EXPECT_FALSE(fs::is_symlink(data / "save.fash"));
    EXPECT_EQ(Read("save.fash"), "mine");
    EXPECT_EQ(Contents(outside), "secret");

    // Moving and deleting act on a link, never on its target.
    fs::create_symlink(outside, data / "link");
    // The moved entry is still a link, so Move renames what is at the name and does not copy the
    // target's content.
    ASSERT_TRUE(DataFolder::Move("link", "moved"));
    EXPECT_TRUE(fs::is_symlink(data / "moved"));
    ASSERT_TRUE(DataFolder::Delete("moved"));
    EXPECT_EQ(Contents(outside), "secret");
}

TEST_F(DataFolderTest, ALinkAtATemporaryNameIsNeverWrittenThrough) {
    const fs::path outside = Outside("secret");
    // Where a write with one fixed temporary name would have gone.
    fs::create_symlink(outside, sandbox / "data" / ".save.fash.tmp");
    // Ending with "text 19" and a single new file means that each of the twenty writes avoided the
    // planted link and took its own temporary away again.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(DataFolder::WriteText("save.fash", "text " + std::to_string(i)));
    EXPECT_EQ(Read("save.fash"), "text 19");
    EXPECT_EQ(Contents(outside), "secret");
    EXPECT_EQ(FolderListing(), (std::vector<std::string>{".save.fash.tmp", "save.fash"}));
}

TEST_F(DataFolderTest, EachStagedWriteHasATemporaryFileOfItsOwn) {
    // A staged write keeps its text in a temporary file until Commit puts it at the name. Two of
    // them for one name must not share that file, or their texts would mix.
    DataFolder::StagedFile first;
    DataFolder::StagedFile second;
    ASSERT_TRUE(DataFolder::Stage("save.fash", "first", first));
    ASSERT_TRUE(DataFolder::Stage("save.fash", "second", second));
    std::vector<std::string> names = FolderListing();
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) EXPECT_TRUE(DataFolder::IsTemporaryName(name)) << name;
    EXPECT_FALSE(DataFolder::Exists("save.fash")) << "nothing is at the name before a commit";
    // Commits the later one while the first is still pending; the first is dropped uncommitted at
    // the end of the test.
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(Read("save.fash"), "second");
}

TEST_F(DataFolderTest, ADroppedStagedWriteRemovesItsTemporaryFile) {
    ASSERT_TRUE(DataFolder::WriteText("save.fash", "old"));
    {
        // Goes out of scope without a Commit, as it would when a caller gives up halfway.
        DataFolder::StagedFile staged;
        ASSERT_TRUE(DataFolder::Stage("save.fash", "new", staged));
    }
    EXPECT_EQ(Read("save.fash"), "old");
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"save.fash"});
}

TEST_F(DataFolderTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    const fs::path data = sandbox / "data";
    // A leftover is recognised by its whole shape: a dot, the file name, sixteen hex digits and
    // ".tmp". The third file lacks the digits and stays, so the count is 2.
    std::ofstream(data / ".save.fash.0123456789abcdef.tmp") << "half";
    std::ofstream(data / ".analytics.jsonl.fedcba9876543210.tmp") << "half";
    std::ofstream(data / ".save.fash.tmp") << "not one of ours";
    std::ofstream(data / "save.fash") << "record";
    EXPECT_EQ(DataFolder::RemoveLeftoverTemporaries(), 2);
    EXPECT_EQ(FolderListing(), (std::vector<std::string>{".save.fash.tmp", "save.fash"}));
}

TEST_F(DataFolderTest, AppendAddsToTheSameFile) {
    // A missing file counts as not ending mid-line, so a caller can ask before the first append.
    EXPECT_FALSE(DataFolder::EndsMidLine("log/events.jsonl"));
    ASSERT_TRUE(DataFolder::AppendText("log/events.jsonl", "one\n"));
    const fs::path path = sandbox / "data" / "log" / "events.jsonl";
    // The keyword struct is needed because stat is also the name of a function. The inode number
    // is compared, since a file replaced by a rename could hold the same text under a new inode.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(DataFolder::AppendText("log/events.jsonl", "two\n"));
    EXPECT_EQ(Read("log/events.jsonl"), "one\ntwo\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
    EXPECT_FALSE(DataFolder::EndsMidLine("log/events.jsonl"));
    // Without a final newline the file now ends inside a line, which is what a writer has to know
    // before adding the next record.
    ASSERT_TRUE(DataFolder::AppendText("log/events.jsonl", "three"));
    EXPECT_TRUE(DataFolder::EndsMidLine("log/events.jsonl"));
}

TEST_F(DataFolderTest, ReadingStopsAtTheSizeLimit) {
    // One byte over the first limit and exactly at the second: 101 bytes fail with 100 and pass
    // with 101, so the limit itself is allowed.
    ASSERT_TRUE(DataFolder::WriteText("big", std::string(101, 'x')));
    std::string text;
    std::string reason;
    EXPECT_FALSE(DataFolder::ReadText("big", text, &reason, 100));
    EXPECT_EQ(reason, "it is larger than 100 bytes");
    EXPECT_TRUE(DataFolder::ReadText("big", text, &reason, 101));
    std::uint64_t size = 0;
    EXPECT_TRUE(DataFolder::SizeOf("big", size));
    EXPECT_EQ(size, 101u);
    EXPECT_FALSE(DataFolder::SizeOf("missing", size));
}

TEST_F(DataFolderTest, APipeAtTheNameIsRefusedWithoutWaiting) {
    // Opening a pipe normally waits for the other end, and nobody opens it here, so a plain open
    // would hang the test.
    ASSERT_EQ(::mkfifo((sandbox / "data" / "save.fash").c_str(), 0644), 0);
    std::string text;
    std::string reason;
    EXPECT_FALSE(DataFolder::ReadText("save.fash", text, &reason));
    EXPECT_EQ(reason, "it is not a regular file");
    EXPECT_FALSE(DataFolder::AppendText("save.fash", "x", &reason));
    EXPECT_EQ(reason, "it is not a regular file");
    // One part of length zero asks for a file of 0 bytes, and a pipe reports that size, so only a
    // check of the file type can refuse it.
    const std::span<char> none[] = {std::span<char>()};
    EXPECT_FALSE(DataFolder::ReadExactly("save.fash", none)) << "an empty pipe is no empty file";
}

// A reader of fixed-layout files: the bytes go straight into the caller's buffers, in order, and
// only a file of exactly their total size is read.
TEST_F(DataFolderTest, ReadingExactlyFillsThePartsOfAFileOfTheirTotalSize) {
    ASSERT_TRUE(DataFolder::WriteText("cache/x.px", "headpixels"));
    // The parts hold 4 and 6 bytes, together the 10 of "headpixels". Each is seen as a span of
    // char, so a string and a vector can be filled by one call.
    std::string head(4, '\0');
    std::vector<char> body(6);
    const std::span<char> parts[] = {std::span<char>(head), std::span<char>(body)};
    ASSERT_TRUE(DataFolder::ReadExactly("cache/x.px", parts));
    EXPECT_EQ(head, "head");
    EXPECT_EQ(std::string(body.begin(), body.end()), "pixels");

    // One byte more and one byte less than the file's 10; both must fail, so a longer file is not
    // cut and a shorter one does not leave a part half filled.
    std::string longer(11, '\0');
    std::string shorter(9, '\0');
    for (std::string* buffer : {&longer, &shorter}) {
        const std::span<char> one[] = {std::span<char>(*buffer)};
        EXPECT_FALSE(DataFolder::ReadExactly("cache/x.px", one)) << buffer->size() << " bytes";
    }
    const std::span<char> one[] = {std::span<char>(head)};
    EXPECT_FALSE(DataFolder::ReadExactly("cache/missing.px", one));
    EXPECT_FALSE(DataFolder::ReadExactly("../x.px", one));
    EXPECT_EQ(log.lines().size(), 0u) << "a cache's misses are not errors";
}

TEST_F(DataFolderTest, WhileWritesAreOffNothingChanges) {
    ASSERT_TRUE(DataFolder::WriteText("save.fash", "kept"));
    // The text given here comes back unchanged as the reason of a refused write.
    DataFolder::DisableWrites("the data folder is in use by another running game");
    std::string reason;
    EXPECT_FALSE(DataFolder::WriteText("save.fash", "lost", &reason));
    EXPECT_EQ(reason, "the data folder is in use by another running game");
    EXPECT_FALSE(DataFolder::AppendText("events", "x", &reason));
    // The listing below shows that no backup appeared, and the text read afterwards that the save
    // kept its content.
    EXPECT_FALSE(DataFolder::Move("save.fash", "save.fash.bak", &reason));
    EXPECT_FALSE(DataFolder::Delete("save.fash", &reason));
    std::string text;
    EXPECT_TRUE(DataFolder::ReadText("save.fash", text)) << "reading still works";
    // The switch is static and this fixture's TearDown does not turn it back on. The checks since
    // DisableWrites use EXPECT so that a failure still reaches this line; an ASSERT could leave
    // writes off for the tests that follow.
    DataFolder::EnableWrites();
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"save.fash"});
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(DataFolder::WriteText("save.fash", "now"));
}

}  // namespace
}  // namespace engine
