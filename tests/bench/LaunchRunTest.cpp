#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/LaunchRun.h"

namespace kitefight::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMiB = 1024 * 1024;

// The launch benchmarks run after heavier ones: a child's peak as its parent sees it (ru_maxrss of a
// child started with vfork) begins at the parent's own. The figure the helper gives is the game's.
TEST(LaunchRunTest, ThePeakIsTheGamesOwnNotThatOfWhoeverStartedIt) {
    // This process holds 100 MiB, every page touched, while it starts the game.
    const size_t size = 100 * kMiB;
    std::unique_ptr<char[]> ballast(new char[size]);
    std::memset(ballast.get(), 1, size);

    const fs::path folder = fs::path(::testing::TempDir()) / "launch-run-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const LaunchResult result =
        RunGame(KF_GAME_BINARY, {"--headless", "--frames", "1", "--data-dir", (folder / "data").string()},
                (folder / "report.txt").string());
    ASSERT_TRUE(result.ok);
    EXPECT_GT(result.peakMiB, 1.0);
    EXPECT_LT(result.peakMiB, 60.0) << "the game's own peak, not the 100 MiB of the process that started it";
    EXPECT_FALSE(result.soundOutput) << "a headless run has no sound device";
    EXPECT_GT(result.seconds, 0.0);
    // The report file is the helper's, gone once it has read it.
    EXPECT_FALSE(fs::exists(folder / "report.txt"));

    EXPECT_EQ(ballast[size - 1], 1);
    fs::remove_all(folder);
}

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
