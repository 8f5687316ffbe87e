#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"

namespace kitefight {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "d", "--dt", "0.02",
                                    "--script", "s.json", "--scene", "Gameplay", "--level", "9"},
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

TEST(CommandLineTest, RefusesBadFlagsAndValuesWithAClearReason) {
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
        {{"--level", "10"}, "--level expects"},
        {{"--script", "s.json"}, "--script needs --headless"},
    };
    for (const auto& c : cases) {
        CommandLine options;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, options, error)) << c.args.front();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ScriptRunnerTest, RefusesScriptsItCannotRunBeforeTheGameStarts) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[{\"run\": 1}", "not valid JSON"},
        {"{\"run\": 1}", "a script is a JSON array"},
        {"[{\"run\": 1}, {\"fly\": 2}]", "step 2: unknown step"},
        {"[{\"until\": {\"weather\": \"x\"}}]", "step 1: 'until' can't wait for 'weather'"},
        {"[{\"key\": \"nokey\"}]", "step 1: unknown key"},
        {"[{\"drag\": \"Joystick\"}]", "step 1: 'drag' needs"},
        {"[{\"dump\": \"everything\"}]", "step 1: 'dump' takes"},
        {"[{\"expect\": {\"text\": \"A\"}}]", "step 1: 'expect' takes"},
    };
    for (const auto& c : cases) {
        ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(c.text, runner, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    ScriptRunner runner;
    std::string error;
    EXPECT_TRUE(ScriptRunner::Parse(R"([{"run": 0.5}, {"until": {"scene": "Gameplay"}, "timeout": 20},
        {"click": "PlayButton"}, {"drag": "Joystick", "to": [100, 200], "seconds": 0.5},
        {"key": "w", "down": true}, {"stick": [0, 1]}, {"expect": {"state": "_unlockedLevels", "equals": 3}},
        {"dump": "ui"}, {"screenshot": "a.png"}])",
                                    runner, error))
        << error;
}

}  // namespace
}  // namespace kitefight
