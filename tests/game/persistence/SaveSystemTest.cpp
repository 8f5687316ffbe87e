/*
 * Starts the game on damaged, unreadable and linked save files, and saves where writing fails,
 * then checks what the player gets, what is logged and what is left in the folder. A table of bad
 * files drives one parameterised test: a row's bytes are put in place before StartGame, which
 * reads them, and a raised save channel then shows what the next save does to the files. The
 * single tests after it cover states that bytes in save.fash alone cannot produce, such as a
 * broken backup, a folder or link under the file's name, and a failing write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/persistence/PersistenceTestSupport.h"

namespace kitefight {
namespace {

using persistencetest::kGoodRecord;
using persistencetest::PersistenceTest;

// What the game must end up with after starting on a broken save file.
struct Expected {
    bool loaded;  // hasSavedData
    // The level after limiting to 0 to 9, so 42 in the file is expected as 9 here.
    int32_t level;
    float music;
};
// The level and music volume that kGoodRecord holds. A row expecting these values shows that the
// backup was loaded in place of the broken file.
constexpr Expected kFromBackup{true, 5, 0.5f};
// Music at full volume tells a new game apart from a record whose volume was missing or ignored,
// which gives 0.
constexpr Expected kNewGame{false, 0, 1.0f};

// One row of the table: the bytes on disk and everything the start is expected to do with them.
struct BadSaveCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // A std::string rather than a C string, because the Binary row starts with a zero byte; that
    // row passes its length, 13, for the same reason.
    std::string save;  // the save file's bytes
    bool withBackup;   // a good backup (kGoodRecord) lies beside it
    // The complete list in the order logged, so a missing, extra or swapped warning fails the row.
    std::vector<std::string> warnings;
    Expected expected;
    bool keptAside;  // the file is kept, byte for byte, as save.fash.corrupt
    // Has a default so that rows can leave it out; HugeFile alone sets it, to 1.
    int errors = 0;  // file errors logged on the way
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it a
// failure would show the raw bytes of the struct instead of the row's name.
void PrintTo(const BadSaveCase& c, std::ostream* os) { *os << c.name; }

// Follows the warning that says what is wrong with the save file, whether its content was rejected
// or it could not be read at all.
const std::string kUnusableWithBackup = "save.fash is unusable; the backup save.fash.bak was loaded";

// The warning for a file that is rejected whole. `problem` is the part that varies, for instance
// "it is not valid JSON (error at byte 53)".
std::string KeptAside(const std::string& problem) {
    return "save.fash is not a save record: " + problem + "; it is kept as save.fash.corrupt";
}

// Deep(2) gives {"_unlockedLevels":2,"extra":[[]]}. The text is valid and "extra" is an unknown
// key, so the level must still load at depth 100000, where handling that used a stack frame per
// bracket could run out of stack.
std::string Deep(int depth) {
    return R"({"_unlockedLevels":2,"extra":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Builds a valid record just over the limit of 1048576 bytes, so its size is the one thing that
// can get it rejected. The loop runs until the text has at least 1048586 bytes.
std::string Huge() {
    std::string text = R"({"_unlockedLevels":3,"_unlockedKiteIds":[)";
    while (text.size() < 1024 * 1024 + 10) text += "\"kite-0123456789abcdef\",";
    // Each entry added by the loop ends in a comma; this one has none, which keeps the list valid
    // JSON.
    text += "\"last\"]}";
    return text;
}

// Two outcomes are covered. Text that is no record at all is set aside and the backup, if present,
// is loaded. A readable record with a bad field stays in place and is used: a wrong type leaves
// the field at the record's default, 0 for level and volume, and a number out of range moves to
// the nearest limit. Byte positions count from 0: in TwoObjects the first object fills bytes 0 to
// 20, so the error is at 21, while Truncated is 53 bytes long and fails at its end, 53.
const std::vector<BadSaveCase> kBadSaves = {
    {"Truncated",
     R"({"_unlockedKiteIds":[],"_unlockedLevels":7,"_musicVol)",
     true,
     {KeptAside("it is not valid JSON (error at byte 53)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"TruncatedWithoutBackup",
     R"({"_unlockedKiteIds":[],"_unlockedLevels":7,"_musicVol)",
     false,
     {KeptAside("it is not valid JSON (error at byte 53)")},
     kNewGame,
     true},
    {"Binary",
     std::string("\x00\x01\xfe\xff\x7f\x80garbage", 13),
     true,
     {KeptAside("it is not valid JSON (error at byte 0)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"WhitespaceOnly",
     " \n\t ",
     true,
     {KeptAside("it is not valid JSON (error at byte 4)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"Empty", "", true, {"save.fash is empty; the backup save.fash.bak was loaded"}, kFromBackup, false},
    {"TopLevelArray",
     R"([{"_unlockedLevels":3}])",
     true,
     {KeptAside("it is not a JSON object but a list"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"TopLevelString",
     R"("_unlockedLevels")",
     true,
     {KeptAside("it is not a JSON object but a string"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"TopLevelNull",
     "null",
     true,
     {KeptAside("it is not a JSON object but null"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"TrailingText",
     R"({"_unlockedLevels":3} and more)",
     true,
     {KeptAside("it is not valid JSON (error at byte 22)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"TwoObjects",
     R"({"_unlockedLevels":3}{"_unlockedLevels":4})",
     true,
     {KeptAside("it is not valid JSON (error at byte 21)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"InvalidUtf8",
     "{\"_unlockedKiteIds\":[\"k\xff\"]}",
     true,
     {KeptAside("it is not valid JSON (error at byte 23)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"NotANumberLiteral",
     R"({"_musicVolume":NaN})",
     true,
     {KeptAside("it is not valid JSON (error at byte 16)"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"InfiniteNumber",
     R"({"_musicVolume":1e400})",
     true,
     {KeptAside("it holds a number too large to be finite"), kUnusableWithBackup},
     kFromBackup,
     true},
    {"HugeFile",
     Huge(),
     true,
     {KeptAside("it is larger than 1048576 bytes"), kUnusableWithBackup},
     kFromBackup,
     true,
     1},
    {"LevelAsString",
     R"({"_unlockedLevels":"3","_musicVolume":0.5})",
     true,
     {"save.fash: _unlockedLevels must be a whole number, not a string; it is ignored"},
     {true, 0, 0.5f},
     false},
    {"LevelWithAFraction",
     R"({"_unlockedLevels":2.5,"_musicVolume":0.5})",
     true,
     {"save.fash: _unlockedLevels must be a whole number, not the number 2.5; it is ignored"},
     {true, 0, 0.5f},
     false},
    {"LevelAsWholeFloat", R"({"_unlockedLevels":3.0,"_musicVolume":0.5})", true, {}, {true, 3, 0.5f}, false},
    {"LevelBelowRange",
     R"({"_unlockedLevels":-3,"_musicVolume":0.5})",
     true,
     {"save.fash: _unlockedLevels -3 is outside 0 to 9; 0 is used"},
     {true, 0, 0.5f},
     false},
    {"LevelAboveRange",
     R"({"_unlockedLevels":42,"_musicVolume":0.5})",
     true,
     {"save.fash: _unlockedLevels 42 is outside 0 to 9; 9 is used"},
     {true, 9, 0.5f},
     false},
    {"LevelFarAboveRange",
     R"({"_unlockedLevels":1e300,"_musicVolume":0.5})",
     true,
     {"save.fash: _unlockedLevels 1e+300 is outside 0 to 9; 9 is used"},
     {true, 9, 0.5f},
     false},
    {"VolumeTooLoud",
     R"({"_unlockedLevels":1,"_musicVolume":1.5})",
     true,
     {"save.fash: _musicVolume 1.5 is outside 0 to 1; 1 is used"},
     {true, 1, 1.0f},
     false},
    {"VolumeBelowSilence",
     R"({"_unlockedLevels":1,"_musicVolume":-0.25})",
     true,
     {"save.fash: _musicVolume -0.25 is outside 0 to 1; 0 is used"},
     {true, 1, 0.0f},
     false},
    {"VolumeBeyondAFloat",
     R"({"_unlockedLevels":1,"_musicVolume":1e39})",
     true,
     {"save.fash: _musicVolume 1e+39 is outside 0 to 1; 1 is used"},
     {true, 1, 1.0f},
     false},
    {"VolumeAsBool",
     R"({"_unlockedLevels":1,"_musicVolume":true})",
     true,
     {"save.fash: _musicVolume must be a number, not true; it is ignored"},
     {true, 1, 0.0f},
     false},
    {"FlagAsNumber",
     R"({"_unlockedLevels":1,"_musicVolume":0.5,"showTutorial":1})",
     true,
     {"save.fash: showTutorial must be true or false, not the number 1; it is ignored"},
     {true, 1, 0.5f},
     false},
    {"ListOfNumbers",
     R"({"_unlockedLevels":1,"_musicVolume":0.5,"_unlockedKiteIds":["a",2]})",
     true,
     {"save.fash: _unlockedKiteIds must be a list of strings, not a list holding the number 2; it is "
      "ignored"},
     {true, 1, 0.5f},
     false},
    {"ListAsNull",
     R"({"_unlockedLevels":1,"_musicVolume":0.5,"_unlockedReelIds":null})",
     true,
     {"save.fash: _unlockedReelIds must be a list of strings, not null; it is ignored"},
     {true, 1, 0.5f},
     false},
    {"NestedObject",
     R"({"_unlockedLevels":{"value":3},"_musicVolume":0.5})",
     true,
     {"save.fash: _unlockedLevels must be a whole number, not an object; it is ignored"},
     {true, 0, 0.5f},
     false},
    {"DeeplyNestedExtra", Deep(100000), true, {}, {true, 2, 0.0f}, false},
    {"ByteOrderMark",
     "\xEF\xBB\xBF{\"_unlockedLevels\":4,\"_musicVolume\":0.5}",
     true,
     {"save.fash: a byte-order mark before the record is ignored"},
     {true, 4, 0.5f},
     false},
    {"DuplicateKeys",
     R"({"_unlockedLevels":2,"_musicVolume":0.5,"_unlockedLevels":6})",
     true,
     {"save.fash: _unlockedLevels is given more than once; the last value is used"},
     {true, 6, 0.5f},
     false},
};

// Joins the persistence fixture with the table row, so each row runs as a test of its own with a
// newly built fixture.
class BadSaveFileTest : public PersistenceTest, public ::testing::WithParamInterface<BadSaveCase> {};

TEST_P(BadSaveFileTest, TheGameStartsWithAWarningAndLosesNothing) {
    const BadSaveCase& c = GetParam();
    // Both files go in before StartGame. The backup is a good one, so a row that expects other
    // values than kFromBackup also proves that the backup was not used without need.
    Put("save.fash", c.save);
    if (c.withBackup) Put("save.fash.bak", kGoodRecord);

    const SaveManager& manager = StartGame();
    EXPECT_TRUE(data->isDataLoaded);
    EXPECT_EQ(manager.hasSavedData, c.expected.loaded);
    // Limits must be applied before a number is narrowed: 1e300 fits no integer and 1e39 exceeds
    // the largest float, yet they are expected as 9 and 1. A number that is not even a finite
    // double, such as 1e400, rejects the whole file instead.
    EXPECT_EQ(data->UnlockedLevels(), c.expected.level);
    EXPECT_EQ(data->MusicVolume(), c.expected.music);
    // For a rejected file the warning about setting it aside comes first and the one about the
    // backup second.
    EXPECT_EQ(Lines(engine::LogLevel::Warning), c.warnings);
    EXPECT_EQ(Lines(engine::LogLevel::Error).size(), static_cast<size_t>(c.errors));

    // Nothing on disk is lost: the broken file is kept as it was, the backup is still there, and a
    // file that still holds a usable record is not touched at start-up.
    if (c.keptAside) {
        // The comparison covers every byte, including the zero byte of the Binary row and the
        // whole text of HugeFile.
        EXPECT_EQ(Read("save.fash.corrupt"), c.save);
    } else {
        EXPECT_FALSE(Has("save.fash.corrupt"));
        // The Empty row also ends here: its backup is loaded, but an empty file holds nothing
        // worth setting aside and stays under its own name.
        EXPECT_EQ(Read("save.fash"), c.save);
    }
    if (c.withBackup) {
        EXPECT_EQ(Read("save.fash.bak"), kGoodRecord);
    }

    // The next save keeps the backup when the broken file has gone aside, and writes a record.
    data->SetUnlockedLevels(8);
    saveChannel->RaiseEvent();
    EXPECT_NE(Read("save.fash").find("\"_unlockedLevels\":8"), std::string::npos);
    // Once the broken file has been set aside, save.fash is missing and the save has nothing to
    // turn into a backup, so the good one survives. Where the file stayed in place, the test makes
    // no claim about the backup after this save.
    if (c.keptAside && c.withBackup) {
        EXPECT_EQ(Read("save.fash.bak"), kGoodRecord);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadSaveFileTest, ::testing::ValuesIn(kBadSaves),
                         [](const ::testing::TestParamInfo<BadSaveCase>& info) { return info.param.name; });

using SaveSystemTest = PersistenceTest;

TEST_F(SaveSystemTest, AnUnusableBackupIsKeptAsideTooAndANewGameBegins) {
    // Cut off after the colon. The text is 19 bytes long, so the parser fails at its end, byte 19.
    Put("save.fash", "{\"_unlockedLevels\":");
    Put("save.fash.bak", "[]");
    const SaveManager& manager = StartGame();
    EXPECT_FALSE(manager.hasSavedData);
    EXPECT_TRUE(data->isDataLoaded);
    // The save file is examined first and the backup second, and each gets its own warning. No
    // "was loaded" line follows, since neither could be used.
    EXPECT_EQ(Lines(engine::LogLevel::Warning),
              (std::vector<std::string>{KeptAside("it is not valid JSON (error at byte 19)"),
                                        "save.fash.bak is not a save record: it is not a JSON object but a "
                                        "list; it is kept as save.fash.bak.corrupt"}));
    EXPECT_EQ(Read("save.fash.corrupt"), "{\"_unlockedLevels\":");
    EXPECT_EQ(Read("save.fash.bak.corrupt"), "[]");
    // save.fash is the new game's file. There is no save.fash.bak, because the broken one moved
    // aside and the new game had no earlier file to keep.
    EXPECT_EQ(Listing(),
              (std::vector<std::string>{"save.fash", "save.fash.bak.corrupt", "save.fash.corrupt"}));
}

TEST_F(SaveSystemTest, ASaveFileThatCannotBeReadIsLeftInPlaceAndTheBackupUsed) {
    // A failure to read says nothing about the content, so it is reported as an error and a "could
    // not be read" warning, without the message that a file was set aside.
    std::filesystem::create_directory(folder / "save.fash");  // a folder where the file should be
    Put("save.fash.bak", kGoodRecord);
    const SaveManager& manager = StartGame();
    EXPECT_TRUE(manager.hasSavedData);
    EXPECT_EQ(data->UnlockedLevels(), 5);
    EXPECT_EQ(Lines(engine::LogLevel::Error),
              std::vector<std::string>{"Failed to read from " + (folder / "save.fash").string() +
                                       " with exception it is a folder"});
    EXPECT_EQ(Lines(engine::LogLevel::Warning),
              (std::vector<std::string>{"save.fash could not be read", kUnusableWithBackup}));
}

TEST_F(SaveSystemTest, ASymbolicLinkAtTheSaveFileIsNotFollowed) {
    // The target sits next to the test folder, not in it, and takes the folder's name as a prefix
    // so that tests with different folders do not share it.
    const auto outside = folder.parent_path() / (folder.filename().string() + "-outside");
    // The stream is a temporary and closes at the end of this statement, so the record is fully on
    // disk before the link is made and the game starts.
    std::ofstream(outside) << kGoodRecord;
    std::filesystem::create_symlink(outside, folder / "save.fash");
    StartGame();
    // The linked record has level 5, so 0 can only mean that the start did not take its values.
    EXPECT_EQ(data->UnlockedLevels(), 0) << "the linked file was not read";
    saveChannel->RaiseEvent();
    // The save must put a regular file in place of the link; writing through the link would have
    // changed the file outside.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "save.fash"));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kGoodRecord) << "nor written through";
    // Lies outside the test folder and is removed by hand. The checks above are EXPECTs, which
    // carry on after a failure, so this line is still reached.
    std::filesystem::remove(outside);
}

// The write runs in a child process whose file-size limit is below the record's size, so every write
// fails the way it does on a full disk (the system's "File too large" instead of "No space left").
TEST_F(SaveSystemTest, AWriteThatFailsLogsAnErrorAndKeepsThePreviousSave) {
    Put("save.fash", kGoodRecord);
    // The start loads save.fash and does not look at this text. It is still "older" at the end
    // only if the files are not moved before the new record has been written in full.
    Put("save.fash.bak", "older");
    StartGame();
    // Fifty ids add several hundred bytes to the record, far beyond the 64 bytes the child may
    // write.
    for (int i = 0; i < 50; ++i) data->UnlockedKiteIds().push_back("kite-" + std::to_string(i));
    // The limit applies to a whole process and a lowered hard limit cannot normally be raised
    // again, so it is set in a child and the test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 64 bytes. Going past it raises SIGXFSZ, which ends a
        // process by default; as the signal is ignored, the write returns the error "File too
        // large" instead.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child inherits the lines logged during start-up. Clearing them lets the count below
        // cover the save alone.
        log.Clear();
        const bool saved = saveSystem->SaveDataToDisk();
        const std::string expected =
            "Failed to write to " + (folder / "save.fash").string() + " with exception File too large";
        // A failed EXPECT in the child would not reach the parent's result, so the outcome travels
        // in the exit code as two bits: 1, 2, or 3 for both.
        int code = 0;
        if (saved) code |= 1;
        // The second condition rejects extra lines of any level. The _exit that follows skips
        // destructors and exit handlers, so the child does not run the fixture's clean-up or
        // GoogleTest's reporting a second time.
        if (log.Count(engine::LogLevel::Error, expected) != 1 || log.lines().size() != 1) code |= 2;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal; the exit status has a meaning only in the first
    // case.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: not exactly the one error";
    EXPECT_EQ(Read("save.fash"), kGoodRecord);
    EXPECT_EQ(Read("save.fash.bak"), "older");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"save.fash", "save.fash.bak"}))
        << "no temporary file left";
}

}  // namespace
}  // namespace kitefight
