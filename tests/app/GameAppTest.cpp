/*
 * Runs the built game as a child process and judges it from outside, by its exit status, its
 * printed text and the files it leaves. StartKitefight spawns it with both output streams in one
 * file, and RunKitefight adds the wait and collects the result; the quit test uses StartKitefight
 * directly because it must act while the game runs. The tests work in temporary folders named
 * after the process id, and most pass a data folder inside, which keeps saved data and cached
 * pictures apart from a player's own.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"

// Handed to the child, so environment variables changed for a test case reach the game.
extern char** environ;

namespace kitefight {
namespace {

namespace fs = std::filesystem;

// One finished run. The status stays -1 when the game could not be started or waited for, which
// matches no status the tests expect.
struct Finished {
    int status = -1;     // the exit status, or 128 + the signal that ended it
    std::string output;  // standard output and error together
};

// Starts the game's own executable, as a developer or CI would, its standard output and error
// together in `outputFile`. The spawn's error number when it cannot start.
int StartKitefight(const std::vector<std::string>& args, const fs::path& outputFile, pid_t& pid) {
    // The child carries out these actions in the order they are added. Descriptor 1 must be opened
    // on the file before 2 is made a copy of it; as a copy, 2 shares the file position, so the two
    // streams follow each other in the file instead of overwriting one another.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // By convention the first argument is the program itself. The vector also owns the text that
    // `argv` points into.
    std::vector<std::string> all{KF_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers stay good only while `all` is left unchanged, so everything must be added
    // before this loop. The null after them marks the end of the list.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error number instead of setting errno, so the caller can pass the
    // result straight to strerror.
    const int spawned = posix_spawn(&pid, KF_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

// Turns a waitpid status into one number, as a shell does: an exit with 3 gives 3, and an end by
// SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int wait) {
    return WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0);
}

// A file that cannot be opened reads as no text, so this can be polled while the game is still
// starting.
std::string TextOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game's own executable to its end.
Finished RunKitefight(const std::vector<std::string>& args, const fs::path& folder) {
    // Each run in the same folder truncates this file, so the text is copied into the result
    // before another run begins.
    const fs::path outputFile = folder / "output.txt";
    pid_t pid = 0;
    const int spawned = StartKitefight(args, outputFile, pid);
    Finished finished;
    if (spawned != 0) {
        // The reason takes the place of the game's output, so a failed status check prints it.
        finished.output = std::string("can't start the game: ") + std::strerror(spawned);
        return finished;
    }
    int wait = 0;
    // This blocks until the child ends, so the file read next holds all that the child wrote.
    if (::waitpid(pid, &wait, 0) == pid) finished.status = StatusOf(wait);
    finished.output = TextOf(outputFile);
    return finished;
}

// One row of the exit status table. In these rows 0 is a run that did what was asked, 2 is a
// script or option that was refused, and 3 is a run that failed a step or was cut short.
struct HeadlessRun {
    const char* name;
    std::vector<std::string> args;  // before --script
    std::string script;             // written to a file and passed with --script, unless empty
    int status;
    const char* output;  // a part of what the game prints
};

// Shown in test names by its case name.
void PrintTo(const HeadlessRun& run, std::ostream* out) { *out << run.name; }

// Gives each row its own folder. The process id and the row's name together keep rows apart even
// when they run at the same time in several processes.
class ExitStatusTest : public testing::TestWithParam<HeadlessRun> {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() /
                  ("kitefight-exit-test-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        // With an error code to fill, remove_all reports a failed removal there instead of
        // throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    fs::path _folder;
};

// Builds the command line from the row, runs the game to its end and compares status and text. The
// whole output is printed on a failure, since the game's own message usually tells more than the
// number.
TEST_P(ExitStatusTest, ExitsWithTheStatusThatTellsWhatHappened) {
    const HeadlessRun& run = GetParam();
    // The row's own arguments come after these shared ones. Fresh data keeps expectations about
    // saved state, such as no unlocked levels, independent of earlier runs.
    std::vector<std::string> args{"--headless", "--data-dir", (_folder / "data").string(), "--fresh-data"};
    args.insert(args.end(), run.args.begin(), run.args.end());
    if (!run.script.empty()) {
        const fs::path script = _folder / "script.json";
        // The unnamed stream closes at the end of this statement, so the script is completely
        // written before the game opens it.
        std::ofstream(script) << run.script;
        args.insert(args.end(), {"--script", script.string()});
    }
    const Finished finished = RunKitefight(args, _folder);
    EXPECT_EQ(finished.status, run.status) << finished.output;
    EXPECT_NE(finished.output.find(run.output), std::string::npos) << finished.output;
}

// On Linux /dev/full fails writes as a full disk would, and /dev/zero can be read without end, so
// they bring about a failed save and an endless script. The nesting row opens 20000 arrays against
// a limit of 64. --level counts from 0 while the label counts from 1, hence level 3 and "Level 4".
// The last argument makes the row names the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Headless, ExitStatusTest,
    testing::Values(
        HeadlessRun{"ScriptToItsEnd",
                    {"--frames", "600"},
                    R"([{"run": 0.1}, {"expect": {"state": "_unlockedLevels", "equals": 0}}])",
                    0,
                    ""},
        HeadlessRun{"FailingStep",
                    {},
                    R"([{"run": 0.1}, {"expect": {"state": "_unlockedLevels", "equals": 5}}])",
                    3,
                    "script: step 2: expected _unlockedLevels to be 5 but it is 0"},
        HeadlessRun{
            "ScreenshotThatCannotBeWritten",
            {},
            R"([{"screenshot": "/dev/full"}])",
            3,
            "script: step 1: can't save the screenshot '/dev/full': cannot write \"/dev/full\" completely"},
        HeadlessRun{"ScriptCutShortByFrames",
                    {"--frames", "5"},
                    R"([{"run": 1}, {"dump": "state"}])",
                    3,
                    "script: stopped after 5 frames (--frames), at step 1 of 2"},
        HeadlessRun{"MisspeltKey",
                    {},
                    R"([{"until": {"scene": "Gameplay"}, "timout": 5}])",
                    2,
                    "script: step 1: 'until' has no key 'timout'"},
        HeadlessRun{"DeepNesting",
                    {},
                    std::string(20000, '[') + std::string(20000, ']'),
                    2,
                    "script: step 1: nested more than 64 deep"},
        HeadlessRun{
            "EndlessFile", {"--script", "/dev/zero"}, "", 2, "script: '/dev/zero' is not a regular file"},
        HeadlessRun{"TinyFrameStep", {"--dt", "1e-300"}, R"([{"run": 1}])", 2, "--dt expects"},
        HeadlessRun{"UnknownScene", {"--scene", "Nowhere"}, "", 2, "kitefight: unknown scene 'Nowhere'"},
        HeadlessRun{"ManagersAreNoPlaceToStart",
                    {"--scene", "PersistentManagers"},
                    "",
                    2,
                    "kitefight: unknown scene 'PersistentManagers'"},
        HeadlessRun{"BareStartAsksForConsent",
                    {},
                    R"([{"until": {"active": "PrivacyPolicyPanel"}, "timeout": 5}])",
                    0,
                    "[info] has saved data = False"},
        HeadlessRun{"LevelAloneStartsThatLevel",
                    {"--level", "3"},
                    R"([{"until": {"scene": "Gameplay"}, "timeout": 20},
                        {"run": 0.6}, {"expect": {"text": "LevelNumText", "equals": "Level 4"}}])",
                    0,
                    ""},
        HeadlessRun{
            "AutoplayThroughItsLevels", {"--scene", "Gameplay", "--autoplay", "2"}, "", 0, "(2 of 2)"},
        HeadlessRun{"AutoplayCutShortByFrames",
                    {"--scene", "MainMenu", "--autoplay", "5", "--frames", "300"},
                    "",
                    3,
                    "autoplay: stopped after 0 of 5 levels"}),
    [](const testing::TestParamInfo<HeadlessRun>& info) { return std::string(info.param.name); });

// Holds one data folder across several runs of the game, so a test can see what one run leaves for
// the next.
class HeadlessPicturesTest : public testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("kitefight-pictures-test-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id could hold cached pictures and
        // upset the count of 0 that the test starts from.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    // Runs the level with the script; the data folder is kept from run to run.
    Finished Run(const std::string& script) {
        std::ofstream(_folder / "script.json") << script;
        // No --fresh-data here, because that would defeat the test of the cache. The fixed seed
        // and level make the runs comparable frame by frame.
        return RunKitefight(
            {"--headless", "--seed", "7", "--data-dir", (_folder / "data").string(), "--scene", "Gameplay",
             "--level", "0", "--script", (_folder / "script.json").string()},
            _folder);
    }
    // Counts the entries directly inside the cache folder.
    size_t CachedPictures() const {
        const fs::path cache = _folder / "data" / "cache" / "pictures";
        // A directory iterator throws on a missing folder, and before the first painting a missing
        // folder simply means no pictures.
        if (!fs::is_directory(cache)) return 0;
        return size_t(std::distance(fs::directory_iterator(cache), fs::directory_iterator()));
    }
    // Reads in binary mode, so the comparison sees the image file's bytes unchanged.
    std::string Bytes(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path _folder;
};

// Without a screen nothing is painted; a screenshot paints what it shows, and the next run draws the
// same frame from the cached pictures.
TEST_F(HeadlessPicturesTest, OnlyAScreenshotPaintsAndTheCacheDrawsTheSameFrame) {
    // This run takes no screenshot and must leave the cache empty; otherwise the later count would
    // not show what the screenshot painted.
    Finished finished = Run(R"([{"run": 1.0}])");
    ASSERT_EQ(finished.status, 0) << finished.output;
    EXPECT_EQ(CachedPictures(), 0u);

    const std::string shot = (_folder / "first.png").string();
    // The next run waits the same 0.6 seconds, so both screenshots show the same moment of the
    // level.
    finished = Run(R"([{"run": 0.6}, {"screenshot": ")" + shot + R"("}])");
    ASSERT_EQ(finished.status, 0) << finished.output;
    const size_t painted = CachedPictures();
    EXPECT_GT(painted, 3u);

    const std::string again = (_folder / "again.png").string();
    finished = Run(R"([{"run": 0.6}, {"screenshot": ")" + again + R"("}])");
    ASSERT_EQ(finished.status, 0) << finished.output;
    // An unchanged count shows that the second screenshot added no pictures to the cache.
    EXPECT_EQ(CachedPictures(), painted);
    // Equal files mean that the frame drawn from the cache matches the freshly painted one in each
    // pixel.
    EXPECT_EQ(Bytes(again), Bytes(shot));
}

// A game in a window hears the window's events: a quit asked of it (SDL turns the system's termination
// signal into the same quit event as the window's close button) ends it with status 0, whether it
// comes while the window opens or later. The devices that read those events start after the first
// frame; a quit that came before waits for them rather than going unheard.
TEST(WindowedRunTest, AQuitAskedOfTheGameEndsItCleanly) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display to open a window on";
    const fs::path folder = fs::temp_directory_path() / ("kitefight-quit-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path output = folder / "output.txt";
    pid_t pid = 0;
    ASSERT_EQ(StartKitefight({"--data-dir", (folder / "data").string()}, output, pid), 0);
    // Polls up to 3000 times with 10 ms between, about 30 seconds plus the time the checks take.
    // The condition is asked once more for the result, so it must bear being called again after it
    // has come true.
    const auto waitFor = [&](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) ::usleep(10000);
        return done();
    };
    int wait = 0;
    bool ended = false;
    // Once the child has been collected, another waitpid on it would fail, so `ended` remembers
    // the success and skips the call. WNOHANG makes waitpid return at once while the game is still
    // running.
    const auto hasEnded = [&] { return ended = ended || ::waitpid(pid, &wait, WNOHANG) == pid; };
    // SDL hears the signal from the time the window opens.
    const bool open =
        waitFor([&] { return hasEnded() || TextOf(output).find("Window open") != std::string::npos; });
    // A collected child's id may be given to another process, so the signal goes out only while
    // the child has not been collected.
    if (!ended) ::kill(pid, SIGTERM);
    const bool heard = waitFor(hasEnded);
    if (!heard) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &wait, 0);
    }
    // An ASSERT that fails leaves the test at once, so the output is read and the folder removed
    // before the first one.
    const std::string text = TextOf(output);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ASSERT_TRUE(open) << text;
    ASSERT_TRUE(heard) << "the game did not end on the quit\n" << text;
    // A game ended by the signal itself would give 128 + 15 = 143, so 0 shows that it exited on
    // its own.
    EXPECT_EQ(StatusOf(wait), 0) << text;
}

// One way for the window to fail, set up through the environment the game is started with.
struct NoWindowCase {
    const char* name;
    const char* display;      // DISPLAY for the run (WAYLAND_DISPLAY unset), or none
    const char* videoDriver;  // SDL_VIDEODRIVER for the run, or none
    const char* says;         // a part of what the game says last
    int errorLines;           // how many [error] lines the log has on the way
};

// GoogleTest finds this through the type's namespace, so it has to stay beside NoWindowCase.
void PrintTo(const NoWindowCase& run, std::ostream* out) { *out << run.name; }

using engine::testing::ScopedEnv;

class NoWindowTest : public testing::TestWithParam<NoWindowCase> {};

// A game that cannot open its window says why, logs the fault once, and ends with status 1.
TEST_P(NoWindowTest, SaysWhyOnceAndEnds) {
    const NoWindowCase& run = GetParam();
    // These three must live until the run is over, because the child receives the environment as
    // it stands when it is spawned.
    ScopedEnv display{"DISPLAY", run.display};
    // A Wayland display on the test machine could otherwise give the game somewhere to open its
    // window.
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv driver{"SDL_VIDEODRIVER", run.videoDriver};
    const fs::path folder =
        fs::temp_directory_path() / ("kitefight-no-window-" + std::to_string(::getpid()) + "-" + run.name);
    fs::create_directories(folder);
    const Finished finished = RunKitefight({"--data-dir", (folder / "data").string()}, folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    EXPECT_EQ(finished.status, 1) << finished.output;
    EXPECT_NE(finished.output.find(run.says), std::string::npos) << finished.output;
    int errorLines = 0;
    // Counts lines that begin with the tag; the same text further along a line does not count.
    std::istringstream lines(finished.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[error]", 0) == 0) ++errorLines;
    EXPECT_EQ(errorLines, run.errorLines) << finished.output;
}

// With no display named at all the reason comes without an [error] line, so that row expects 0 and
// the others 1. The last two rows share a display and differ in the driver, which changes the
// reason the game must give.
INSTANTIATE_TEST_SUITE_P(
    Runs, NoWindowTest,
    testing::Values(NoWindowCase{"no_display", nullptr, nullptr,
                                 "kitefight: there is no display to open a window on", 0},
                    NoWindowCase{"a_display_that_is_not_there", ":97531", nullptr, "which shows nothing", 1},
                    NoWindowCase{"video_that_does_not_start", ":97531", "no-such-driver",
                                 "the video system did not start", 1}),
    [](const testing::TestParamInfo<NoWindowCase>& info) { return std::string(info.param.name); });

}  // namespace
// The lines an autoplay run prints about its levels.
std::vector<std::string> AutoplayLines(const std::string& output) {
    // Keeps only lines that start with the prefix, in their order, so other output that may differ
    // between two runs stays out of the comparison.
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("autoplay: ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameLevelsTheSameWay) {
    const fs::path folder =
        fs::temp_directory_path() / ("kitefight-autoplay-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Both runs start from fresh data, since levels unlocked by the first could otherwise change
    // what the second plays.
    const auto run = [&](const char* seed) {
        return RunKitefight({"--headless", "--data-dir", (folder / "data").string(), "--fresh-data",
                             "--scene", "MainMenu", "--seed", seed, "--autoplay", "4"},
                            folder);
    };
    const Finished first = run("11");
    const Finished again = run("11");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(again.status, 0) << again.output;
    const std::vector<std::string> lines = AutoplayLines(first.output);
    // The run must print one line for each of its 4 levels. This is asserted first because back()
    // on an empty vector is undefined.
    ASSERT_EQ(lines.size(), 4u) << first.output;
    EXPECT_NE(lines.back().find("(4 of 4)"), std::string::npos) << lines.back();
    // Whole lines are compared in order, so a difference in any detail they print about a level
    // fails the test.
    EXPECT_EQ(AutoplayLines(again.output), lines);
}

}  // namespace kitefight
