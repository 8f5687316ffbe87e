/*
 * Checks the script loader from both sides: what it refuses and with which words, and what typed
 * steps it builds from a good text. Parse takes JSON text and fills a Script, whose steps are a
 * variant per step, or returns false with a reason. Load puts checks on the file itself in front
 * of that. The refusals are table cases run through one test body, and the accepted forms sit in a
 * single script read step by step.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <variant>

#include "app/Script.h"

namespace kitefight {
namespace {

// Gives depth opening brackets and then as many closing ones, so Nested(2) is "[[]]". The text is
// balanced, which leaves its depth as the reason to refuse it.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One text that must be refused. The text is a std::string since some cases build it at run time,
// and the name becomes part of the test name, so it has to be unique and made of letters and
// digits.
struct BadScript {
    const char* name;
    std::string text;
    const char* reason;  // a part of the refusal
};

// Shown in test names by its case name.
void PrintTo(const BadScript& script, std::ostream* out) { *out << script.name; }

class RefusedScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(RefusedScriptTest, IsRefusedAtLoadWithTheStepOrThePlace) {
    Script script;
    // One step is put in beforehand so that the size check at the end can tell a script left alone
    // from one that was cleared or added to. This matters for cases whose first step is good and
    // whose second is refused: the good one must not reach the caller's script.
    script.steps.emplace_back(script::Run{1.0});
    std::string error;
    EXPECT_FALSE(Script::Parse(GetParam().text, script, error));
    // The reason is looked for anywhere in the message, so a case may give just the start of a
    // long refusal.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(script.steps.size(), 1u) << "a refused script leaves the steps as they were";
}

INSTANTIATE_TEST_SUITE_P(
    Script, RefusedScriptTest,
    testing::Values(
        // Keys of two forms of "expect", whichever form comes with the wrong type.
        BadScript{"ExpectOfTwoForms", R"([{"expect": {"active": "X", "is": false, "text": 5}}])",
                  "step 1: 'expect' checks one thing, not both 'text' and 'active'"},
        BadScript{"ExpectOfTwoFormsOtherTypes", R"([{"expect": {"text": "X", "equals": "a", "active": 5}}])",
                  "step 1: 'expect' checks one thing"},
        BadScript{"ExpectWithAKeyOfAnotherForm",
                  R"([{"run": 0}, {"expect": {"text": "X", "equals": "a", "is": true}}])",
                  "step 2: 'expect' with 'text' has no key 'is'"},
        BadScript{"IfShownOnAPress", R"([{"press": "X", "ifShown": true}])",
                  "step 1: 'press' has no key 'ifShown'"},
        BadScript{"ExpectTextOfANumber", R"([{"expect": {"text": "X", "equals": 5}}])",
                  "step 1: 'equals' takes a text"},
        BadScript{"ExpectUnknownField", R"([{"expect": {"state": "_unlockedLevel", "equals": 1}}])",
                  "step 1: the player data has no field '_unlockedLevel'"},
        BadScript{"ExpectFieldOfAnotherType", R"([{"expect": {"state": "_unlockedLevels", "equals": "3"}}])",
                  "step 1: '_unlockedLevels' is a whole number, not \"3\""},
        BadScript{"NestedTwentyThousandDeep", Nested(20000), "step 1: nested more than 64 deep"},
        BadScript{"NestedDeepInsideALaterStep", "[{\"run\": 1}, {\"dump\": " + Nested(100) + "}]",
                  "step 2: nested more than 64 deep"},
        BadScript{"RunBeyondADay", R"([{"run": 1e308}])", "step 1: 'run' takes seconds, from 0 to 86400"},
        BadScript{"RunBackwards", R"([{"run": -1}])", "step 1: 'run' takes seconds"},
        BadScript{"TimeoutBeyondADay", R"([{"until": {"scene": "A"}, "timeout": 1e9}])",
                  "step 1: 'timeout' takes seconds above 0, at most 86400"},
        BadScript{"DragBeyondADay", R"([{"drag": "Joystick", "to": [1, 2], "seconds": 1e9}])",
                  "step 1: 'seconds' takes seconds"},
        BadScript{"DragOffTheFrame", R"([{"drag": "Joystick", "to": [1921, 0]}])",
                  "step 1: 'to' is a point of the frame"},
        BadScript{"DragWithoutATarget", R"([{"drag": "Joystick"}])", "step 1: 'drag' needs 'to'"},
        BadScript{"MisspeltTimeout", R"([{"until": {"scene": "A"}, "timout": 5}])",
                  "step 1: 'until' has no key 'timout'; it takes 'until', 'timeout'"},
        BadScript{"MisspeltDown", R"([{"key": "w", "dwn": false}])", "step 1: 'key' has no key 'dwn'"},
        BadScript{"KeyGivenTwice", R"([{"run": 1, "run": 2}])", "step 1: the key 'run' is given twice"},
        BadScript{"UnknownStep", R"([{"run": 1}, {"fly": 2}])", "step 2: unknown step 'fly'"},
        BadScript{"TwoStepsInOne", R"([{"run": 1, "click": "A"}])", "step 1: a step does one thing"},
        BadScript{"StepThatIsNotAnObject", "[1]", "step 1: a step is a JSON object"},
        BadScript{"UntilTwoThings", R"([{"until": {"scene": "A", "log": "b"}}])",
                  "step 1: 'until' waits for one of"},
        BadScript{"UntilTheWeather", R"([{"until": {"weather": "x"}}])",
                  "step 1: 'until' has no key 'weather'"},
        BadScript{"UnknownKeyName", R"([{"key": "nokey"}])", "step 1: unknown key 'nokey'"},
        BadScript{"StickBeyondItsRange", R"([{"stick": [2, 0]}])",
                  "step 1: 'stick' takes [x, y], each from -1 to 1"},
        BadScript{"DumpOfEverything", R"([{"dump": "everything"}])", "step 1: 'dump' takes"},
        BadScript{"ClickOnNothing", R"([{"click": ""}])", "step 1: 'click' takes a text that is not empty"},
        BadScript{"NotAnArray", R"({"run": 1})", "a script is a JSON array of steps"},
        BadScript{"SyntaxErrorOnALaterLine", "[{\"run\": 1},\n {\"run\": 2,}]",
                  "not valid JSON at line 2, column 12"},
        BadScript{"NumberTooLarge", "[{\"run\": 1e400}]",
                  "not valid JSON at line 1, column 14: number overflow"},
        BadScript{"NoTextAtAll", "", "not valid JSON at line 1, column 1"}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(ScriptTest, ReadsEveryStepFormIntoItsTypedStep) {
    Script script;
    std::string error;
    // Several values sit exactly on their limits, to show that the limits themselves are allowed:
    // 86400 seconds, the frame corner [1920, 1080] and the stick at [-1, 1].
    ASSERT_TRUE(Script::Parse(R"([{"run": 86400}, {"until": {"log": "saved"}},
        {"click": "PlayButton", "ifShown": true}, {"release": "PullButton"}, {"drag": "Joystick", "to": [1920, 1080]},
        {"key": "w"}, {"stick": [-1, 1]}, {"expect": {"text": "LevelNumText", "equals": ""}},
        {"expect": {"active": "PausePanel", "is": false}}, {"expect": {"state": "_musicVolume", "equals": 0.5}},
        {"dump": "scene"}, {"screenshot": "a.png"}])",
                              script, error))
        << error;
    // The checks below index the steps by their place in the text, so a wrong count has to end the
    // test here.
    ASSERT_EQ(script.steps.size(), 12u);
    // std::get throws when the step holds another type, so each of these reads also checks which
    // type the step became.
    EXPECT_EQ(std::get<script::Run>(script.steps[0]).seconds, 86400.0);
    const auto& until = std::get<script::Until>(script.steps[1]);
    EXPECT_EQ(until.what, script::Until::What::Log);
    EXPECT_EQ(until.value, "saved");
    EXPECT_EQ(until.timeout, 10.0) << "the default timeout";
    const auto& click = std::get<script::Pointer>(script.steps[2]);
    // Click and release share one type and differ in their flags: a click goes down and up, a
    // release only up.
    EXPECT_TRUE(click.down && click.up);
    EXPECT_TRUE(click.ifShown);
    const auto& release = std::get<script::Pointer>(script.steps[3]);
    EXPECT_TRUE(!release.down && release.up);
    EXPECT_FALSE(release.ifShown) << "a widget that is not shown fails the step unless told";
    const auto& drag = std::get<script::Drag>(script.steps[4]);
    EXPECT_EQ(drag.to.x, 1920.f);
    EXPECT_EQ(drag.seconds, 0.5) << "the default drag time";
    EXPECT_TRUE(std::get<script::Key>(script.steps[5]).down) << "a key step presses unless told";
    EXPECT_EQ(std::get<script::Key>(script.steps[5]).key, engine::Key::W);
    // An empty text is a valid thing to expect, although 'click' refuses one.
    EXPECT_EQ(std::get<script::ExpectText>(script.steps[7]).equals, "");
    EXPECT_FALSE(std::get<script::ExpectActive>(script.steps[8]).is);
    // The step holds a pointer to the field's description, not the name as written, so the name
    // was looked up while parsing. That is why an unknown field is refused at load and not in the
    // middle of a run.
    EXPECT_STREQ(std::get<script::ExpectState>(script.steps[9]).field->name, "_musicVolume");
    EXPECT_EQ(std::get<script::Dump>(script.steps[10]).what, script::Dump::What::Scene);
    EXPECT_EQ(std::get<script::Screenshot>(script.steps[11]).file, "a.png");
}

TEST(ScriptTest, LoadsOnlyASmallRegularFileAndSaysWhyNot) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("kitefight-script-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path good = folder / "good.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(good) << R"([{"run": 1}])";
    const fs::path large = folder / "large.json";
    // Valid JSON, refused for its size alone.
    std::ofstream(large) << "[" << std::string(Script::kMaxFileBytes, ' ') << "]";

    // /dev/zero never comes to an end, so it must be refused by its kind before anything tries to
    // read it whole. A folder isn't a regular file either but has a message of its own, and the
    // large file is over the limit by its two brackets.
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},
        {folder / "missing.json", "No such file or directory"},
        {folder, "is a folder"},
        {large, "is larger than a script may be (4 MiB)"},
    };
    for (const auto& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(Script::Load(c.path.string(), script, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    Script script;
    // The same folder with a good file loads, so the refusals above come from the files and not
    // from the place they are in.
    EXPECT_TRUE(Script::Load(good.string(), script, error)) << error;
    EXPECT_EQ(script.steps.size(), 1u);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kitefight
