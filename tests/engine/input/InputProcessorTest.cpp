/*
 * Checks how a text list of input processors is parsed and applied, and how InputNamedParameters
 * splits a name from its parameters. The table test parses a list, runs a 2D value through the
 * result and compares with Near, while a CaptureSink made before the parse shows that good text
 * logs nothing. The remaining tests feed broken text: the processor parser warns and carries on
 * with what it could read, whereas InputNamedParameters::Parse gives a result that tests false.
 */
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSyntax.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using testing::Near;

struct ProcessorCase {
    const char* name;
    const char* processors;
    Vector2 input;
    Vector2 expected;
};

class InputProcessorApplyTest : public ::testing::TestWithParam<ProcessorCase> {};

TEST_P(InputProcessorApplyTest, AppliesTheListInOrder) {
    CaptureSink log;
    auto processors = InputProcessor::ParseList(GetParam().processors);
    Vector2 result = InputProcessor::ApplyAll(processors, GetParam().input);
    EXPECT_TRUE(Near(result, GetParam().expected)) << "(" << result.x << ", " << result.y << ")";
    EXPECT_TRUE(log.lines().empty());
}

// One-axis processors such as Scale work on x and leave y alone. Between the deadzone bounds the
// expected value is (0.5 - 0.2) / (0.8 - 0.2) = 0.5. ListInOrder tells the order apart: (3, 4)
// normalises to (0.6, 0.8) and then doubles to (1.2, 1.6), while scaling first would end at (0.6,
// 0.8).
INSTANTIATE_TEST_SUITE_P(
    Processors, InputProcessorApplyTest,
    ::testing::Values(
        ProcessorCase{"EmptyListChangesNothing", "", {0.3f, 0.4f}, {0.3f, 0.4f}},
        ProcessorCase{"NormalizeVector2", "NormalizeVector2", {0.3f, 0.4f}, {0.6f, 0.8f}},
        ProcessorCase{"NamesIgnoreCase", "normalizeVector2", {0.0f, 0.0f}, {0.0f, 0.0f}},
        ProcessorCase{"InvertVector2", "InvertVector2", {0.3f, -0.4f}, {-0.3f, 0.4f}},
        ProcessorCase{"InvertVector2OnlyY", "InvertVector2(invertX=false)", {0.3f, -0.4f}, {0.3f, 0.4f}},
        ProcessorCase{"ScaleVector2", "ScaleVector2(x=2,y=-1)", {0.3f, 0.4f}, {0.6f, -0.4f}},
        ProcessorCase{"StickDeadzoneBelowMinimum", "StickDeadzone", {0.1f, 0.0f}, {0.0f, 0.0f}},
        ProcessorCase{"StickDeadzoneBetween", "StickDeadzone(min=0.2,max=0.8)", {0.0f, 0.5f}, {0.0f, 0.5f}},
        ProcessorCase{
            "StickDeadzoneAboveMaximum", "StickDeadzone(min=0.2,max=0.8)", {0.0f, 0.9f}, {0.0f, 1.0f}},
        ProcessorCase{"Invert", "Invert", {0.5f, 0.2f}, {-0.5f, 0.2f}},
        ProcessorCase{"Scale", "Scale(factor=3)", {0.5f, 0.2f}, {1.5f, 0.2f}},
        ProcessorCase{"Clamp", "Clamp(min=-0.5,max=0.5)", {0.9f, 0.0f}, {0.5f, 0.0f}},
        ProcessorCase{"AxisDeadzoneBetween", "AxisDeadzone(min=0.2,max=0.8)", {-0.5f, 0.0f}, {-0.5f, 0.0f}},
        ProcessorCase{"AxisDeadzoneBelowMinimum", "AxisDeadzone", {0.1f, 0.0f}, {0.0f, 0.0f}},
        ProcessorCase{
            "ListWithSpaces", "ScaleVector2(x=10,y=10), NormalizeVector2", {0.0f, 0.1f}, {0.0f, 1.0f}},
        ProcessorCase{"ListInOrder", "NormalizeVector2,ScaleVector2(x=2,y=2)", {3.0f, 4.0f}, {1.2f, 1.6f}}),
    engine::testing::CaseName{});

TEST(InputProcessorTest, UnknownProcessorsAndBadParametersAreWarnedAndSkipped) {
    CaptureSink log;
    auto processors =
        InputProcessor::ParseList("Wobble, ScaleVector2(x=abc,y=2), Scale(size=2), NormalizeVector2(");
    EXPECT_EQ(processors.size(), 2u);  // the two scales, with their defaults where bad
    // Both defaults are a factor of 1: x of ScaleVector2 stays 1 while its good y=2 still counts,
    // and Scale multiplies by 1, so (1, 1) becomes (1, 2).
    EXPECT_TRUE(Near(InputProcessor::ApplyAll(processors, {1.0f, 1.0f}), {1.0f, 2.0f}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Input processor 'Wobble' is not known; it is ignored"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Input processor 'ScaleVector2' has a bad parameter 'x=abc'; it keeps its default"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Input processor 'Scale' has a bad parameter 'size=2'; it keeps its default"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Input processor 'NormalizeVector2(' is malformed; it is ignored"),
              1);
}

TEST(InputSyntaxTest, ParsesNamesWithParametersAndRefusesMalformedText) {
    auto parsed = InputNamedParameters::Parse(" 2DVector( mode = 2 , x=1) ");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "2DVector");
    ASSERT_EQ(parsed->parameters.size(), 2u);
    EXPECT_EQ(parsed->parameters[0].name, "mode");
    EXPECT_EQ(parsed->parameters[0].value, "2");
    EXPECT_EQ(parsed->parameters[1].name, "x");

    // In order: no text, no name, a parameter without '=', nested parentheses, a stray closing one
    // and a missing closing one.
    for (const char* bad : {"", "(mode=2)", "a(mode)", "a(b(c=1))", "a)", "a(x=1"})
        EXPECT_FALSE(InputNamedParameters::Parse(bad)) << bad;
    // The comma inside the parentheses does not split, and the empty item between the two commas
    // is dropped, which leaves a, b(x=1,y=2) and c.
    EXPECT_EQ(InputNamedParameters::SplitList("a, b(x=1,y=2),,c").size(), 3u);
}

}  // namespace
}  // namespace engine
