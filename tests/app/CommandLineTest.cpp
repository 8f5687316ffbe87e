/*
 * Gives CommandLine::Parse argument lists without a program name and checks both of its outcomes.
 * Accepted lists must return true and leave their values in the options; refused ones must return
 * false and leave a message holding the expected reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace kitefight {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    CommandLine options;
    std::string error;
    // Asserted rather than expected: the lines below dereference options that hold a value only
    // after a successful parse.
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "d", "--dt",
                                    "0.02", "--script", "s.json", "--scene", "Gameplay", "--level", "9"},
                                   options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(*options.frames, 120);
    EXPECT_EQ(*options.seed, 7u);
    EXPECT_EQ(*options.dataDir, "d");
    EXPECT_DOUBLE_EQ(options.dt, 0.02);
    EXPECT_EQ(*options.script, "s.json");
    EXPECT_EQ(*options.scene, "Gameplay");
    EXPECT_EQ(*options.level, 9);
}

TEST(CommandLineTest, ReadsAutoplayWithItsSoakReport) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--autoplay", "50", "--soak-report"}, options, error))
        << error;
    EXPECT_EQ(*options.autoplay, 50);
    EXPECT_TRUE(options.soakReport);
}

TEST(CommandLineTest, ReadsTheRunReportFileInEveryKindOfRun) {
    // The report file must be accepted with a plain start, with --version and with --headless.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--run-report", "r.txt"},
          std::vector<std::string>{"--version", "--run-report", "r.txt"},
          std::vector<std::string>{"--headless", "--run-report", "r.txt"}}) {
        CommandLine options;
        std::string error;
        ASSERT_TRUE(CommandLine::Parse(args, options, error)) << error;
        // The fallback turns an option that was not set into a failed comparison instead of a
        // dereference of nothing.
        EXPECT_EQ(options.runReport.value_or(""), "r.txt");
    }
}

TEST(CommandLineTest, RefusesBadFlagsAndValuesWithAClearReason) {
    // Several rows sit just outside a limit: 4294967296 is 2^32, one more than 32 unsigned bits
    // hold, and level 10 follows the 9 accepted above. "12x" starts with a good number, so the
    // whole value has to be checked. `reason` is a part of the message, not all of it.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "-1"}, "--frames expects"},
        {{"--frames", "12x"}, "--frames expects"},
        {{"--seed", "4294967296"}, "--seed expects"},
        {{"--dt", "0"}, "--dt expects"},
        {{"--dt", "nan"}, "--dt expects"},
        {{"--dt", "1e-300"}, "--dt expects"},
        {{"--level", "10"}, "--level expects"},
        {{"--script", "s.json"}, "--script needs --headless"},
        {{"--autoplay", "0"}, "--autoplay expects"},
        {{"--autoplay", "1000001"}, "--autoplay expects"},
        {{"--headless", "--autoplay", "3", "--script", "s.json"}, "give one"},
        {{"--soak-report"}, "--soak-report needs --autoplay"},
        {{"--run-report"}, "needs a value"},
        {{"--run-report", ""}, "--run-report expects a file"},
    };
    for (const auto& c : cases) {
        // New options and a new error string for each row keep one row's message from satisfying
        // the next.
        CommandLine options;
        std::string error;
        // The first argument is printed on failure to show which row it was.
        EXPECT_FALSE(CommandLine::Parse(c.args, options, error)) << c.args.front();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kitefight
