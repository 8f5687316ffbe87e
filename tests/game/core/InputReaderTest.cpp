/*
 * Drives the game's input with simulated devices and checks which move vectors reach a listener.
 * The fixture subscribes to the reader's MoveEvent, and Step() runs one input update and returns
 * what was raised during it. Leaving rest raises the vector twice, for started and performed; a
 * change while moving raises it once, and coming back to rest raises a single zero. The last tests
 * take the GameInput wrapper without a reader: its built-in map, its state after Dispose, and
 * texts that lack what it needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/core/InputReader.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight {
namespace {

using engine::Key;
using engine::Vector2;
using engine::testing::Near;

class InputReaderTest : public engine::testing::InputTest {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, so the reader is created and the listener
        // removed while the base fixture's input state is still there.
        InputTest::SetUp();
        reader = &registry.Create<InputReader>("InputReader");
        reader->MoveEvent.Add(this, &InputReaderTest::OnMove);
    }
    void TearDown() override {
        reader->MoveEvent.Remove(this, &InputReaderTest::OnMove);
        InputTest::TearDown();
    }

    // The move vectors raised by one update of the input system.
    std::vector<Vector2> Step() {
        // Emptied first, so the result holds the raises of this update alone. Raises made outside
        // an update, as by DisableAllInput, have to be read from `moves` directly, after clearing
        // it by hand.
        moves.clear();
        system.Update();
        return moves;
    }

    // Success when the moves are the expected ones (within Near) in order.
    static ::testing::AssertionResult MovesAre(const std::vector<Vector2>& actual,
                                               const std::vector<Vector2>& expected) {
        // The sizes are compared first: a missing or surplus raise is a failure in itself, and the
        // loop below then stays within both lists.
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << actual.size() << " moves, expected " << expected.size();
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Near(actual[i], expected[i]))
                return ::testing::AssertionFailure()
                       << "move " << i << " is (" << actual[i].x << ", " << actual[i].y << "), expected ("
                       << expected[i].x << ", " << expected[i].y << ")";
        return ::testing::AssertionSuccess();
    }

    void OnMove(Vector2 move) { moves.push_back(move); }

    engine::AssetRegistry registry;
    InputReader* reader = nullptr;
    std::vector<Vector2> moves;
};

// Each part is one over the square root of two, which gives the diagonal a length of 1.
const Vector2 kDiagonal{0.70710678f, 0.70710678f};

struct MoveStep {
    Vector2 stick;
    // The full set of keys held in this step; a key from the step before that is not repeated here
    // counts as released.
    std::vector<Key> keysDown;
    std::vector<Vector2> expected;  // started and performed both raise the vector
};

struct MoveCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<MoveStep> steps;
};

class InputReaderMoveTest : public InputReaderTest, public ::testing::WithParamInterface<MoveCase> {};

// The steps of a case share one reader without a reset, so what a step expects depends on where
// the one before it ended: from rest the vector comes twice, while moving once.
TEST_P(InputReaderMoveTest, RaisesTheMoveVector) {
    reader->EnableGameplayInput();
    int index = 0;
    for (const MoveStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        gamepad().SetLeftStick(step.stick);
        // A key held through two steps goes up and down again between the updates. That adds no
        // zero: going from Up to Up and Right raises just one diagonal.
        keyboard().ReleaseAll();
        for (Key key : step.keysDown) keyboard().SetKey(key, true);
        EXPECT_TRUE(MovesAre(Step(), step.expected));
    }
}

// W and S cancel out: pressed together from rest they raise nothing, but S added to a held W
// brings the move back to rest and raises one zero. Stick vectors are scaled to length 1: (0.5, 0)
// arrives as (1, 0), and (-0.25, 0.25) as about (-0.71, 0.71).
INSTANTIATE_TEST_SUITE_P(
    Cases, InputReaderMoveTest,
    ::testing::Values(
        MoveCase{"WAndDGiveTheDiagonal", {{{}, {Key::W, Key::D}, {kDiagonal, kDiagonal}}}},
        MoveCase{"WAndSGiveNoInput", {{{}, {Key::W, Key::S}, {}}}},
        MoveCase{"AddingSToWReturnsToRest",
                 {{{}, {Key::W}, {{0, 1}, {0, 1}}}, {{}, {Key::W, Key::S}, {{0, 0}}}}},
        MoveCase{
            "AHalfDeflectedStickGivesAUnitVector",
            {{{0.5f, 0.0f}, {}, {{1, 0}, {1, 0}}}, {{-0.25f, 0.25f}, {}, {{-kDiagonal.x, kDiagonal.y}}}}},
        MoveCase{"ArrowKeysFlyLikeWASD",
                 {{{}, {Key::UpArrow}, {{0, 1}, {0, 1}}},
                  {{}, {Key::UpArrow, Key::RightArrow}, {kDiagonal}},
                  {{}, {Key::LeftArrow}, {{-1, 0}}},
                  {{}, {Key::DownArrow}, {{0, -1}}}}},
        MoveCase{"AnArrowAndALetterMix", {{{}, {Key::W, Key::RightArrow}, {kDiagonal, kDiagonal}}}},
        MoveCase{"WAndUpArrowTogetherAreOneUp", {{{}, {Key::W, Key::UpArrow}, {{0, 1}, {0, 1}}}}},
        MoveCase{"LettingGoRaisesZeroOnce",
                 {{{0.0f, -0.5f}, {}, {{0, -1}, {0, -1}}}, {{}, {}, {{0, 0}}}, {{}, {}, {}}}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(InputReaderTest, GameplayInputStartsOff) {
    keyboard().SetKey(Key::W, true);
    EXPECT_TRUE(MovesAre(Step(), {}));
    EXPECT_FALSE(reader->gameInput->Gameplay().enabled());
}

// The stick stays deflected throughout, so the zero and the renewed direction come from switching
// the input alone.
TEST_F(InputReaderTest, DisablingWhileHeldRaisesZeroAndEnablingWhileHeldRaisesTheHeldDirection) {
    reader->EnableGameplayInput();
    gamepad().SetLeftStick({0.0f, 0.3f});
    EXPECT_TRUE(MovesAre(Step(), {{0, 1}, {0, 1}}));

    // DisableAllInput raises its zero during the call, not in the next update, so the list is
    // cleared here and read without Step().
    moves.clear();
    reader->DisableAllInput();
    EXPECT_TRUE(MovesAre(moves, {{0, 0}}));
    EXPECT_TRUE(MovesAre(Step(), {}));

    reader->EnableGameplayInput();  // reported at once: the kite turns on the frame input comes on
    EXPECT_TRUE(MovesAre(moves, {{0, 1}, {0, 1}}));
    // The update after enabling must not repeat what enabling has already reported.
    EXPECT_TRUE(MovesAre(Step(), {}));
}

// Press and release both happen before the first update, yet the press is not lost: that update
// reports the direction, the second the zero, and the third nothing.
TEST_F(InputReaderTest, ATapBetweenFramesMovesTheKiteForOneFrame) {
    reader->EnableGameplayInput();
    keyboard().SetKey(Key::W, true);
    keyboard().SetKey(Key::W, false);
    EXPECT_TRUE(MovesAre(Step(), {{0, 1}, {0, 1}}));
    EXPECT_TRUE(MovesAre(Step(), {{0, 0}}));
    EXPECT_TRUE(MovesAre(Step(), {}));
}

// The listener must not notice a repeated switch: two enables still lead to one started and
// performed pair, and two disables to one zero.
TEST_F(InputReaderTest, SwitchingInputInTheSameStateChangesNothing) {
    reader->DisableAllInput();
    reader->EnableGameplayInput();
    reader->EnableGameplayInput();
    keyboard().SetKey(Key::A, true);
    EXPECT_TRUE(MovesAre(Step(), {{-1, 0}, {-1, 0}}));
    moves.clear();
    reader->DisableAllInput();
    reader->DisableAllInput();
    EXPECT_TRUE(MovesAre(moves, {{0, 0}}));
}

TEST_F(InputReaderTest, DisablingTheAssetSwitchesInputOffAndKeepsItsGameInput) {
    // Kept only to compare addresses later; a wrapper rebuilt by OnEnable would show up as a
    // different pointer.
    GameInput* gameInput = reader->gameInput.get();
    reader->EnableGameplayInput();
    keyboard().SetKey(Key::D, true);
    Step();
    moves.clear();
    reader->OnDisable();
    EXPECT_TRUE(MovesAre(moves, {{0, 0}}));
    reader->OnEnable();  // enabling again reuses the wrapper and leaves input off
    EXPECT_EQ(reader->gameInput.get(), gameInput);
    // D is still held, so a move would be raised here if enabling the asset had also switched
    // gameplay input on.
    EXPECT_TRUE(MovesAre(Step(), {}));
}

TEST_F(InputReaderTest, SettingTheSameReceiverTwiceRegistersItOnce) {
    GameInput::GameplayActions gameplay = reader->gameInput->Gameplay();
    // The reader is registered from its creation, so this call and the next are both repeats, and
    // a null receiver is ignored. Each of the three phases must still hold one entry, or a key
    // press would raise its vectors more than twice.
    gameplay.SetCallbacks(reader);
    gameplay.AddCallbacks(reader);
    gameplay.AddCallbacks(nullptr);
    engine::InputAction* move = gameplay.Move();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->started.size(), 1u);
    EXPECT_EQ(move->performed.size(), 1u);
    EXPECT_EQ(move->canceled.size(), 1u);

    reader->EnableGameplayInput();
    keyboard().SetKey(Key::W, true);
    EXPECT_TRUE(MovesAre(Step(), {{0, 1}, {0, 1}}));
}

TEST_F(InputReaderTest, SetCallbacksReplacesTheReceiver) {
    struct Receiver : GameInput::IGameplayActions {
        int calls = 0;
        void OnMove(const engine::InputAction::CallbackContext&) override { ++calls; }
    } other;
    GameInput::GameplayActions gameplay = reader->gameInput->Gameplay();
    gameplay.SetCallbacks(&other);
    reader->EnableGameplayInput();
    keyboard().SetKey(Key::W, true);
    EXPECT_TRUE(MovesAre(Step(), {}));
    // Started and performed are one call each. The reader's own list stays empty because
    // SetCallbacks took it out.
    EXPECT_EQ(other.calls, 2);
    gameplay.SetCallbacks(reader);  // `other` is about to go away
}

// A press and a release are both raised with no outside subscriber, and the event must end with
// the same single entry it began with.
TEST_F(InputReaderTest, EnablingBeforeAnyListenerIsHarmless) {
    InputReader& lonely = registry.Create<InputReader>("LonelyInputReader");
    EXPECT_EQ(lonely.MoveEvent.size(), 1u);  // the do-nothing callback
    lonely.EnableGameplayInput();
    gamepad().SetLeftStick({1.0f, 0.0f});
    system.Update();
    gamepad().SetLeftStick({});
    system.Update();
    EXPECT_EQ(lonely.MoveEvent.size(), 1u);
}

TEST(GameInputTest, BuildsTheGameplayMapWithItsMoveActionAndTenBindings) {
    // Created before the wrapper, so that it also catches what building the map from its text
    // might log.
    engine::CaptureSink log;
    GameInput input;
    ASSERT_NE(input.asset(), nullptr);
    EXPECT_EQ(input.asset()->name(), "GameInput");
    engine::InputActionMap* gameplay = input.Gameplay().Get();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->name(), "Gameplay");
    EXPECT_EQ(gameplay->id(), "1db1f279-4769-4ae7-a6bc-79b52656f059");
    EXPECT_FALSE(gameplay->enabled());

    engine::InputAction* move = input.Gameplay().Move();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->id(), "34b27f31-0878-4a40-86f2-7144b2358dd0");
    EXPECT_EQ(move->type(), engine::InputActionType::Value);
    EXPECT_EQ(move->expectedControlType(), "Vector2");
    EXPECT_TRUE(move->initialStateCheck());

    // An ASSERT, because the lines below index up to 13 and would read past the end of a shorter
    // list.
    ASSERT_EQ(gameplay->bindings().size(), 14u);
    EXPECT_EQ(gameplay->bindings()[0].path, "2DVector(mode=2)");
    EXPECT_EQ(gameplay->bindings()[0].processors, "NormalizeVector2");
    EXPECT_EQ(gameplay->bindings()[5].id, "83003f25-064f-4589-afe2-c3e551ed5dfb");
    EXPECT_EQ(gameplay->bindings()[9].path, "<Keyboard>/d");
    EXPECT_EQ(gameplay->bindings()[13].path, "<Keyboard>/rightArrow");
    EXPECT_TRUE(gameplay->bindings()[13].isPartOfComposite);

    std::vector<std::string> actions;
    for (engine::InputAction* action : input) actions.push_back(action->name());
    EXPECT_EQ(actions, std::vector<std::string>{"Move"});
    EXPECT_TRUE(log.lines().empty());
}

// After Dispose the accessors stay callable: they answer with null or an empty range, and Enable
// has no effect.
TEST(GameInputTest, DisposingLeavesAWrapperThatDeliversNothing) {
    GameInput input;
    input.Dispose();
    EXPECT_EQ(input.asset(), nullptr);
    EXPECT_EQ(input.Gameplay().Move(), nullptr);
    EXPECT_EQ(input.begin(), input.end());
    input.Gameplay().Enable();
    EXPECT_FALSE(input.Gameplay().enabled());
}

struct MissingCase {
    const char* name;
    const char* text;
    const char* error;
};

class GameInputMissingTest : public engine::testing::InputTest,
                             public ::testing::WithParamInterface<MissingCase> {};

// Construction still completes when the text is unusable. It logs one error, Move() is null, and
// setting callbacks or enabling is accepted without leading to any call.
TEST_P(GameInputMissingTest, IsAnErrorAndDeliversNoInput) {
    GameInput input(GetParam().text);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, GetParam().error), 1);
    EXPECT_EQ(input.Gameplay().Move(), nullptr);

    struct Receiver : GameInput::IGameplayActions {
        int calls = 0;
        void OnMove(const engine::InputAction::CallbackContext&) override { ++calls; }
    } receiver;
    input.Gameplay().SetCallbacks(&receiver);
    input.Gameplay().Enable();
    keyboard().SetKey(Key::W, true);
    system.Update();
    EXPECT_EQ(receiver.calls, 0);
}

// In the first text a Move action exists, but in another map, so it does not count. In the second
// W is bound, but to Look, so pressing it must not reach the Move receiver. The third already
// fails at parsing.
INSTANTIATE_TEST_SUITE_P(
    Texts, GameInputMissingTest,
    ::testing::Values(
        MissingCase{"NoGameplayMap",
                    R"({"name": "GameInput", "maps": [{"name": "Menus", "actions": [{"name": "Move"}]}]})",
                    "Cannot find action map 'Gameplay' in actions 'GameInput'"},
        MissingCase{"NoMoveAction",
                    R"({"name": "GameInput", "maps": [{"name": "Gameplay", "actions": [{"name": "Look"}],
                        "bindings": [{"path": "<Keyboard>/w", "action": "Look"}]}]})",
                    "Cannot find action 'Move' in action map 'Gameplay'"},
        MissingCase{"NotJson", "not json", "Input action map text is not valid JSON"}),
    engine::testing::CaseName{});

}  // namespace
}  // namespace kitefight
