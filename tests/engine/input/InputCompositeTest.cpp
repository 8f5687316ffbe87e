/*
 * Checks how a composite merges its named parts into one value, without actions, maps or updates
 * around it. Each test parses a composite path, adds parts that point at controls, sets device
 * state and calls Read, which works directly on the devices it is given. Covered are the three
 * vector modes, several parts under one name, the tie rules of the axis composite, and the refusal
 * of unknown names and parameters.
 */
#include "engine/input/InputComposite.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using testing::Near;

// Takes only paths that FromPath accepts: a failed EXPECT does not stop the function, and the
// composite is dereferenced right after.
InputComposite StickComposite(const char* path) {
    auto composite = InputComposite::FromPath(path);
    EXPECT_TRUE(composite);
    // The part names equal the names of the stick's direction controls, so one string serves for
    // both.
    for (const char* part : {"up", "down", "left", "right"})
        EXPECT_TRUE(
            composite->AddPart(part, InputControl::FromPath(std::string("<Gamepad>/leftStick/") + part), {}));
    return *composite;
}

struct ModeCase {
    const char* name;
    const char* path;
    Vector2 stick;
    Vector2 expected;
};

class Vector2CompositeModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Vector2CompositeModeTest, CombinesPartsByMode) {
    InputDevices devices;
    devices.gamepad.SetLeftStick(GetParam().stick);
    Vector2 value = StickComposite(GetParam().path).Read(devices);
    EXPECT_TRUE(Near(value, GetParam().expected)) << "(" << value.x << ", " << value.y << ")";
}

// With the stick at (0.3, -0.9) only "down" reaches 0.5, so the result is (0, -1) and the 0.3 is
// lost. At (0.4, 0.4) no part is pressed, and the zero vector stays zero instead of being scaled.
INSTANTIATE_TEST_SUITE_P(
    Modes, Vector2CompositeModeTest,
    ::testing::Values(
        // Analog: the parts' values as they are.
        ModeCase{"AnalogKeepsValues", "2DVector(mode=2)", {0.3f, -0.2f}, {0.3f, -0.2f}},
        ModeCase{"AnalogAtRest", "2DVector(mode=2)", {0.0f, 0.0f}, {0.0f, 0.0f}},
        // Digital normalised (default): parts pressed at 0.5, result scaled to length 1.
        ModeCase{"DefaultIsDigitalNormalized", "2DVector", {0.6f, 0.9f}, {0.7071f, 0.7071f}},
        ModeCase{"DigitalNormalizedPressedPart", "2DVector", {0.3f, -0.9f}, {0.0f, -1.0f}},
        ModeCase{"DigitalNormalizedBelowPressPoint", "2DVector(mode=0)", {0.4f, 0.4f}, {0.0f, 0.0f}},
        // Digital: pressed parts count 1, no scaling.
        ModeCase{"DigitalCountsOne", "2DVector(mode=1)", {0.6f, 0.9f}, {1.0f, 1.0f}}),
    engine::testing::CaseName{});

TEST(InputCompositeTest, SeveralPartsWithOneNameCountAsTheMostActuated) {
    auto composite = InputComposite::FromPath("2DVector(mode=2)");
    ASSERT_TRUE(composite);
    composite->AddPart("right", InputControl::FromPath("<Gamepad>/leftStick/right"), {});
    composite->AddPart("right", InputControl::FromPath("<Keyboard>/d"), {});
    InputDevices devices;
    devices.gamepad.SetLeftStick({0.25f, 0.0f});
    EXPECT_TRUE(Near(composite->Read(devices), {0.25f, 0.0f}));
    devices.keyboard.SetKey(Key::D, true);
    // The larger part wins; the two are not added, which would give 1.25.
    EXPECT_TRUE(Near(composite->Read(devices), {1.0f, 0.0f}));
}

TEST(InputCompositeTest, AxisCompositeSettlesTiesBySide) {
    InputDevices devices;
    devices.keyboard.SetKey(Key::A, true);
    devices.keyboard.SetKey(Key::D, true);
    // With both keys down the default cancels out to 0, side 1 gives the positive end, and side 2
    // gives the negative end, which minValue moves to -2.
    const std::pair<const char*, float> cases[] = {
        {"1DAxis", 0.0f}, {"1DAxis(whichSideWins=1)", 1.0f}, {"1DAxis(whichSideWins=2,minValue=-2)", -2.0f}};
    for (auto [path, expected] : cases) {
        auto axis = InputComposite::FromPath(path);
        ASSERT_TRUE(axis) << path;
        axis->AddPart("negative", InputControl::FromPath("<Keyboard>/a"), {});
        axis->AddPart("positive", InputControl::FromPath("<Keyboard>/d"), {});
        EXPECT_FLOAT_EQ(axis->Read(devices).x, expected) << path;
    }
    devices.keyboard.SetKey(Key::D, false);
    // Only one side is added: the missing positive part counts as zero, and the default minimum is
    // -1.
    auto axis = InputComposite::FromPath("1DAxis");
    axis->AddPart("negative", InputControl::FromPath("<Keyboard>/a"), {});
    EXPECT_FLOAT_EQ(axis->Read(devices).x, -1.0f);
}

TEST(InputCompositeTest, UnknownCompositesPartsAndParametersAreRefused) {
    CaptureSink log;
    EXPECT_FALSE(InputComposite::FromPath("3DVector"));
    EXPECT_FALSE(InputComposite::FromPath("<Keyboard>/w"));
    // A bad parameter value does not refuse the composite; it only costs a warning.
    auto composite = InputComposite::FromPath("2DVector(mode=7)");
    ASSERT_TRUE(composite);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Input composite '2DVector' has a bad parameter 'mode=7'; it keeps its default"),
              1);
    // The control is valid, so the refusal is down to the part name alone.
    EXPECT_FALSE(composite->AddPart("forward", InputControl::FromPath("<Keyboard>/w"), {}));
}

}  // namespace
}  // namespace engine
