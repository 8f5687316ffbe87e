#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backends/sdl/SdlDevices.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/input/Pointer.h"
#include "engine/log/Log.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnv.h"

namespace engine::sdl {
namespace {

using engine::testing::ScopedEnv;

// Without a display the game must say so instead of showing an invisible window.
class NoDisplayTest : public ::testing::Test {
protected:
    ScopedEnv display{"DISPLAY", nullptr};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(NoDisplayTest, OpenFailsWithAClearMessage) {
    CaptureSink log;
    SdlWindow window;
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.isOpen());
    const std::string expected =
        "Cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    EXPECT_EQ(window.lastError(), expected);
    EXPECT_EQ(log.Count(LogLevel::Error, expected), 1);
}

TEST_F(NoDisplayTest, AnOffscreenWindowMapsPointersAndTogglesFullScreenOnF11) {
    SdlWindow window;
    WindowOptions options;
    options.allowOffscreen = true;
    options.width = 960;
    options.height = 540;
    if (!window.Open(options)) GTEST_SKIP() << "no off-screen window here: " << window.lastError();
    EXPECT_FALSE(window.rendererName().empty());

    const Vector2 size = window.WindowSize();
    const Vector2 centre = window.WindowToReference(size * 0.5f);
    EXPECT_NEAR(centre.x, 960.f, 0.5f);
    EXPECT_NEAR(centre.y, 540.f, 0.5f);

    DrawList list;
    list.AddRect(Rect{0.f, 0.f, 1920.f, 1080.f}, Color::Green());
    window.Present(list);

    SdlDevices devices(&window);
    PointerQueue::Current().Clear();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = static_cast<int>(size.x / 4.f);
    press.button.y = static_cast<int>(size.y / 2.f);
    devices.HandleEvent(press);
    ASSERT_EQ(PointerQueue::Current().events().size(), 1u);
    EXPECT_NEAR(PointerQueue::Current().events()[0].position.x, 480.f, 2.5f);
    EXPECT_NEAR(PointerQueue::Current().events()[0].position.y, 540.f, 2.5f);
    PointerQueue::Current().Clear();

    const bool before = window.isFullscreen();
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    devices.HandleEvent(f11);
    EXPECT_NE(window.isFullscreen(), before);
    f11.type = SDL_KEYUP;
    devices.HandleEvent(f11);
    InputDevices::Current().Reset();
}

// SDL starts text input with the video on a desktop; the game has no text field, so its window
// takes keys with text input off (no input method composing them), and a window opened again after
// one was closed does too.
TEST_F(NoDisplayTest, TheWindowTakesKeysWithTextInputOff) {
    WindowOptions options;
    options.allowOffscreen = true;
    options.software = true;
    for (int opening = 1; opening <= 2; ++opening) {
        SdlWindow window;
        if (!window.Open(options)) GTEST_SKIP() << "no off-screen window here: " << window.lastError();
        EXPECT_FALSE(SDL_IsTextInputActive()) << "opening " << opening;
    }
}

struct ComposeCase {
    const char* name;
    const char* before;  // the player's compose table, or none
};

class ComposeTableTest : public NoDisplayTest, public ::testing::WithParamInterface<ComposeCase> {};

// Starting the video leaves the environment as it found it: the game's own compose setting lasts only
// while SDL starts (nothing started later inherits it) and a player's is neither lost nor changed.
TEST_P(ComposeTableTest, StartingTheVideoLeavesTheEnvironmentAsItWas) {
    ScopedEnv compose{"XCOMPOSEFILE", GetParam().before};
    SdlWindow window;
    ASSERT_TRUE(window.StartVideo()) << window.lastError();
    const char* after = std::getenv("XCOMPOSEFILE");
    if (GetParam().before == nullptr)
        EXPECT_EQ(after, nullptr) << after;
    else
        EXPECT_STREQ(after, GetParam().before);
    WindowOptions options;
    options.allowOffscreen = true;
    options.software = true;
    EXPECT_TRUE(window.Open(options)) << window.lastError();
}

INSTANTIATE_TEST_SUITE_P(Environments, ComposeTableTest,
                         ::testing::Values(ComposeCase{"none_named", nullptr},
                                           ComposeCase{"the_players_own", "my-compose-table"}),
                         engine::testing::CaseName());

}  // namespace
}  // namespace engine::sdl

namespace engine::sdl {
namespace {

TEST(SdlWindowFitTest, AWindowOpensAsAskedWhereItFitsAndSmallerInTheSameShapeWhereNot) {
    struct Case {
        const char* name;
        int usableWidth, usableHeight;
        int width, height;  // expected
    };
    const Case cases[] = {
        {"a large screen", 2560, 1400, 1280, 720},
        {"just room, title bar included", 1280, 760, 1280, 720},
        {"a laptop's short screen", 1366, 728, 1223, 688},
        {"a narrow screen", 1000, 700, 1000, 562},
        {"a tiny one: never below the smallest window", 300, 150, 320, 180},
        {"bounds unknown", 0, 0, 1280, 720},
    };
    for (const Case& c : cases) {
        const SDL_Point size = SdlWindow::FitToDisplay(1280, 720, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.x, c.width) << c.name;
        EXPECT_EQ(size.y, c.height) << c.name;
    }
}

}  // namespace
}  // namespace engine::sdl
