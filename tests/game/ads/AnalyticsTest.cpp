/*
 * Checks the two analytics sinks: one that appends each progression event as a line of JSON to a
 * file in the data folder, and one that keeps events in memory. The file tests point the
 * process-wide data folder at a temporary one and fix the clock, so whole lines can be compared as
 * text. They cover damaged or missing line ends, rotation by size, a folder or a symbolic link in
 * the file's place, and two processes writing at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"
#include "game/ads/Analytics.h"

namespace kitefight {
namespace {

namespace fs = std::filesystem;

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test runs in parallel out of each other's files.
        folder =
            fs::temp_directory_path() / ("kf-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids are reused, so a folder left by an aborted run may have the same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The root is shared by the whole process and has to be put back for the tests that
        // follow.
        previousRoot = engine::DataFolder::root();
        engine::DataFolder::SetRoot(folder);
        // The sink reads now through the fixture at each event, so a test can move the clock
        // between events.
        sink.unixSeconds = [this] { return now; };
    }
    void TearDown() override {
        // The root is restored before the folder is deleted, so it never names a folder that is
        // gone.
        engine::DataFolder::SetRoot(previousRoot);
        fs::remove_all(folder);
    }

    std::vector<std::string> Lines() const {
        std::string text;
        EXPECT_TRUE(engine::DataFolder::ReadText(JsonLinesAnalytics::kDefaultFileName, text));
        // getline would return an unfinished last line like any other, so the final line break is
        // checked separately.
        EXPECT_TRUE(text.empty() || text.back() == '\n');
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path folder;
    fs::path previousRoot;
    engine::CaptureSink log;
    int64_t now = 1718000000;
    JsonLinesAnalytics sink;
};

TEST_F(JsonLinesAnalyticsTest, EachEventAppendsOneCompactLine) {
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 1");
    // The first line keeps 1718000000; the two after it carry 1718000042.
    now += 42;
    sink.ProgressionEvent(ProgressionStatus::Complete, "Level 1");
    sink.ProgressionEvent(ProgressionStatus::Fail, "Level 10");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  R"({"event":"progression","status":"start","progression":"Level 1","time":1718000000})",
                  R"({"event":"progression","status":"complete","progression":"Level 1","time":1718000042})",
                  R"({"event":"progression","status":"fail","progression":"Level 10","time":1718000042})",
              }));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: start Level 1"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: complete Level 1"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: fail Level 10"), 1);
    // Three events and three log lines, so nothing was reported as a failure along the way.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(JsonLinesAnalyticsTest, EarlierLinesAreKeptEvenWithoutAFinalLineBreak) {
    // The text ends without a line break, as after a write cut short. The sink has to supply the
    // break before its own line, or both objects would end up on one line.
    ASSERT_TRUE(engine::DataFolder::WriteText(JsonLinesAnalytics::kDefaultFileName, "{\"earlier\":1}"));
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 3");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["progression"], "Level 3");
}

TEST_F(JsonLinesAnalyticsTest, NamesAreEscapedSoEveryLineStaysValidJson) {
    // Holds a quote, a line break, a backslash and the byte \xff, which is never valid in UTF-8.
    const std::string name = "Level \"1\"\n\\ \xff";
    const nlohmann::json line =
        nlohmann::json::parse(JsonLinesAnalytics::FormatLine(ProgressionStatus::Fail, name, 5));
    EXPECT_EQ(line["status"], "fail");
    EXPECT_EQ(line["time"], 5);
    // The first 12 characters run up to the blank after the backslash. What takes the place of the
    // invalid byte is left open.
    EXPECT_EQ(line["progression"].get<std::string>().substr(0, 12), "Level \"1\"\n\\ ");
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    // A directory under the file's name makes opening it for writing fail, even for a user with
    // full rights.
    fs::create_directories(folder / JsonLinesAnalytics::kDefaultFileName);  // a folder in the way
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 2");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: start Level 2"), 1);
    // The event is logged as usual, followed by one line above or below Info level for the
    // failure.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines().back().level, engine::LogLevel::Info);
    EXPECT_TRUE(fs::is_directory(folder / JsonLinesAnalytics::kDefaultFileName));
}

TEST_F(JsonLinesAnalyticsTest, AnEventIsAppendedWithoutRewritingTheFile) {
    // Earlier bytes, even ones that are no JSON, stay as they are; the file is the same file.
    const std::string earlier = "{\"earlier\":1}\n\xff\xfe not json\n";
    std::ofstream(folder / JsonLinesAnalytics::kDefaultFileName, std::ios::binary) << earlier;
    struct stat before {};
    ASSERT_EQ(::stat((folder / JsonLinesAnalytics::kDefaultFileName).c_str(), &before), 0);
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 5");
    struct stat after {};
    ASSERT_EQ(::stat((folder / JsonLinesAnalytics::kDefaultFileName).c_str(), &after), 0);
    // An unchanged inode number shows that the file was added to in place, not written anew and
    // renamed over the old one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    std::ifstream in(folder / JsonLinesAnalytics::kDefaultFileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text,
              earlier + JsonLinesAnalytics::FormatLine(ProgressionStatus::Start, "Level 5", now) + "\n");
}

TEST_F(JsonLinesAnalyticsTest, AFullFileIsRotatedAndANewOneBegun) {
    const std::string line = JsonLinesAnalytics::FormatLine(ProgressionStatus::Start, "Level 1", now);
    // The 1 is for the line break. A fourth line would exceed the limit, so the first three move
    // to the rotated file and the fourth begins a new one.
    sink.maxFileBytes = 3 * (line.size() + 1);  // three lines fit
    for (int i = 0; i < 4; ++i) sink.ProgressionEvent(ProgressionStatus::Start, "Level 1");
    EXPECT_EQ(Lines().size(), 1u);
    std::string rotated;
    ASSERT_TRUE(engine::DataFolder::ReadText(sink.RotatedFileName(), rotated));
    EXPECT_EQ(rotated, line + "\n" + line + "\n" + line + "\n");
    EXPECT_EQ(sink.RotatedFileName(), "analytics.jsonl.1");
    // The next rotation replaces the older file: at most two files, each within the limit.
    for (int i = 0; i < 3; ++i) sink.ProgressionEvent(ProgressionStatus::Fail, "Level 2");
    // The file held one start line. Two fail lines, each a byte shorter, still fit beside it; the
    // third forces the rotation and is alone in the new file.
    EXPECT_EQ(Lines().size(), 1u);
    ASSERT_TRUE(engine::DataFolder::ReadText(sink.RotatedFileName(), rotated));
    EXPECT_LE(rotated.size(), sink.maxFileBytes);
    EXPECT_EQ(rotated.substr(0, line.size() + 1), line + "\n") << "the start line went with the older file";
}

TEST_F(JsonLinesAnalyticsTest, ALinkAtTheFileIsNeitherFollowedNorCopied) {
    // Lies next to the test folder, not in it, so TearDown does not delete it and the test has to.
    const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside");
    std::ofstream(outside) << "private\n";
    fs::create_symlink(outside, folder / JsonLinesAnalytics::kDefaultFileName);
    // Where a write with one fixed temporary name would have gone.
    fs::create_symlink(outside, folder / ".analytics.jsonl.tmp");
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 1");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Analytics: could not record the event in analytics.jsonl (it is a symbolic link)"),
              1);
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "private\n");
    // The link must also still be there: replacing it with a regular file would be a different
    // outcome from refusing to write.
    EXPECT_TRUE(fs::is_symlink(folder / JsonLinesAnalytics::kDefaultFileName));
    fs::remove(outside);
}

TEST_F(JsonLinesAnalyticsTest, TwoProcessesAppendingLoseNoLine) {
    constexpr int kEach = 200;
    pid_t children[2];
    for (pid_t& child : children) {
        // Both children inherit the folder and clock set up before the fork, so they append
        // identical lines to the same file.
        child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which skips the rest of the test. Returning instead
        // would run TearDown in the child and delete the folder while the other process is still
        // writing.
        if (child == 0) {
            for (int i = 0; i < kEach; ++i) sink.ProgressionEvent(ProgressionStatus::Start, "Level 1");
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children have to be finished before the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines.size(), 2u * kEach);
    // The count of 400 shows that no line was lost; comparing each line shows that none were mixed
    // together.
    for (const std::string& line : lines)
        EXPECT_EQ(line, JsonLinesAnalytics::FormatLine(ProgressionStatus::Start, "Level 1", now));
}

TEST(MemoryAnalyticsTest, KeepsEventsInOrderAndLogsThem) {
    engine::CaptureSink log;
    MemoryAnalytics sink;
    // The events go through the base class, the way game code would call whichever sink is in
    // place.
    Analytics& service = sink;
    service.ProgressionEvent(ProgressionStatus::Start, "Level 4");
    service.ProgressionEvent(ProgressionStatus::Fail, "Level 4");
    EXPECT_EQ(sink.events, (std::vector<MemoryAnalytics::Event>{{ProgressionStatus::Start, "Level 4"},
                                                                {ProgressionStatus::Fail, "Level 4"}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: fail Level 4"), 1);
}

}  // namespace
}  // namespace kitefight
