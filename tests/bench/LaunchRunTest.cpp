#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/LaunchRun.h"
#include "support/CaseName.h"

namespace kitefight::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMiB = 1024 * 1024;

// The launch benchmarks run after heavier ones: a child's peak as its parent sees it (ru_maxrss of a
// child started with vfork) begins at the parent's own. The figure the helper gives is the game's.
TEST(LaunchRunTest, ThePeakIsTheGamesOwnNotThatOfWhoeverStartedIt) {
    const fs::path folder = fs::path(::testing::TempDir()) / "launch-run-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto run = [&] {
        return RunGame(KF_GAME_BINARY,
                       {"--headless", "--frames", "1", "--data-dir", (folder / "data").string()},
                       (folder / "report.txt").string());
    };
    // The game's peak as this build makes it (a sanitizer build's is many times a release's).
    const LaunchResult alone = run();
    ASSERT_TRUE(alone.ok);
    ASSERT_GT(alone.peakMiB, 1.0);

    // This process then holds twice that and at least 100 MiB more, every page touched, while it
    // starts the game again.
    const size_t size = static_cast<size_t>(2.0 * alone.peakMiB * double(kMiB)) + 100 * kMiB;
    std::unique_ptr<char[]> ballast(new char[size]);
    std::memset(ballast.get(), 1, size);
    const LaunchResult result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_LT(result.peakMiB, alone.peakMiB + 50.0)
        << "the game's own peak, not the " << size / kMiB << " MiB of the process that started it";
    EXPECT_FALSE(result.soundOutput) << "a headless run has no sound device";
    EXPECT_GT(result.toExitSeconds, 0.0);
    // The report file is the helper's, gone once it has read it.
    EXPECT_FALSE(fs::exists(folder / "report.txt"));

    EXPECT_EQ(ballast[size - 1], 1);
    fs::remove_all(folder);
}

struct FirstFrameRun {
    const char* name;
    std::vector<std::string> args;  // before --data-dir
    bool window;
    bool frame;  // whether the run does a frame
    // How long at least the run goes on after its first frame (the later frames a window paces).
    double secondsAfter = 0.0;
};

class LaunchFirstFrameTest : public ::testing::TestWithParam<FirstFrameRun> {};

// The game's first frame, on its clock, lies between the helper's spawn and the exit it waited for: the
// two processes read the same clock, and the report says when the frame was done, not when the game
// ended. A run that does no frame has no such time rather than one made up.
TEST_P(LaunchFirstFrameTest, TheFirstFrameComesAfterTheSpawnAndBeforeTheExit) {
    const FirstFrameRun& run = GetParam();
    if (run.window && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display to open a window on";
    const fs::path folder = fs::path(::testing::TempDir()) / ("launch-first-frame-" + std::string(run.name));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> args = run.args;
    args.insert(args.end(), {"--data-dir", (folder / "data").string()});
    const LaunchResult result = RunGame(KF_GAME_BINARY, args, (folder / "report.txt").string());
    ASSERT_TRUE(result.ok);
    if (run.frame) {
        EXPECT_GT(result.toFirstFrameSeconds, 0.0);
        EXPECT_LT(result.toFirstFrameSeconds, result.toExitSeconds - run.secondsAfter);
    } else {
        EXPECT_EQ(result.toFirstFrameSeconds, -1.0);
        EXPECT_GT(result.toExitSeconds, 0.0);
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LaunchFirstFrameTest,
    ::testing::Values(FirstFrameRun{"headless", {"--headless", "--frames", "1"}, false, true},
                      FirstFrameRun{"window", {"--frames", "1"}, true, true},
                      // 29 more frames, paced to the frame rate, do not move the first one's time on.
                      FirstFrameRun{"window_thirty_frames", {"--frames", "30"}, true, true, 0.2},
                      FirstFrameRun{"version", {"--version"}, false, false}),
    engine::testing::CaseName());

struct SubtractionCase {
    const char* name;
    int64_t spawnNs;
    int64_t firstFrameNs;
    double seconds;
};

class SecondsToFirstFrameTest : public ::testing::TestWithParam<SubtractionCase> {};

TEST_P(SecondsToFirstFrameTest, IsTheFrameLessTheSpawnOrNoneWhereThatCannotBe) {
    EXPECT_DOUBLE_EQ(SecondsToFirstFrame(GetParam().spawnNs, GetParam().firstFrameNs), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondsToFirstFrameTest,
    ::testing::Values(
        // A machine up for days: the readings are large, their difference small and exact.
        SubtractionCase{"frame_after_spawn", 345'600'000'000'000, 345'600'081'250'000, 0.08125},
        SubtractionCase{"no_frame", 345'600'000'000'000, -1, -1.0},
        // A time from another clock (the wall clock, a process's own) would not follow the spawn.
        SubtractionCase{"frame_before_spawn", 345'600'000'000'000, 81'250'000, -1.0},
        SubtractionCase{"frame_at_the_spawn", 345'600'000'000'000, 345'600'000'000'000, -1.0}),
    engine::testing::CaseName());

TEST(LaunchRunTest, AFailedRunIsNotOk) {
    const fs::path folder = fs::path(::testing::TempDir()) / "launch-run-fail-test";
    fs::create_directories(folder);
    EXPECT_FALSE(RunGame(KF_GAME_BINARY, {"--bogus"}, (folder / "report.txt").string()).ok);
    EXPECT_FALSE(
        RunGame((folder / "no-such-game").string(), {"--version"}, (folder / "report.txt").string()).ok);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kitefight::bench
