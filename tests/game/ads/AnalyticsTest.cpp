#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
        folder =
            fs::temp_directory_path() / ("kf-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previousRoot = engine::DataFolder::root();
        engine::DataFolder::SetRoot(folder);
        sink.unixSeconds = [this] { return now; };
    }
    void TearDown() override {
        engine::DataFolder::SetRoot(previousRoot);
        fs::remove_all(folder);
    }

    std::vector<std::string> Lines() const {
        std::string text;
        EXPECT_TRUE(engine::DataFolder::ReadText(JsonLinesAnalytics::kDefaultFileName, text));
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
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(JsonLinesAnalyticsTest, EarlierLinesAreKeptEvenWithoutAFinalLineBreak) {
    ASSERT_TRUE(engine::DataFolder::WriteText(JsonLinesAnalytics::kDefaultFileName, "{\"earlier\":1}"));
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 3");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["progression"], "Level 3");
}

TEST_F(JsonLinesAnalyticsTest, NamesAreEscapedSoEveryLineStaysValidJson) {
    const std::string name = "Level \"1\"\n\\ \xff";
    const nlohmann::json line =
        nlohmann::json::parse(JsonLinesAnalytics::FormatLine(ProgressionStatus::Fail, name, 5));
    EXPECT_EQ(line["status"], "fail");
    EXPECT_EQ(line["time"], 5);
    EXPECT_EQ(line["progression"].get<std::string>().substr(0, 12), "Level \"1\"\n\\ ");
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    fs::create_directories(folder / JsonLinesAnalytics::kDefaultFileName);  // a folder in the way
    sink.ProgressionEvent(ProgressionStatus::Start, "Level 2");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: start Level 2"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines().back().level, engine::LogLevel::Info);
    EXPECT_TRUE(fs::is_directory(folder / JsonLinesAnalytics::kDefaultFileName));
}

TEST(MemoryAnalyticsTest, KeepsEventsInOrderAndLogsThem) {
    engine::CaptureSink log;
    MemoryAnalytics sink;
    Analytics& service = sink;
    service.ProgressionEvent(ProgressionStatus::Start, "Level 4");
    service.ProgressionEvent(ProgressionStatus::Fail, "Level 4");
    EXPECT_EQ(sink.events, (std::vector<MemoryAnalytics::Event>{{ProgressionStatus::Start, "Level 4"},
                                                                {ProgressionStatus::Fail, "Level 4"}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: fail Level 4"), 1);
}

}  // namespace
}  // namespace kitefight
