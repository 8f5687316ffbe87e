#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kitefight {

// The options of the kitefight executable.
struct CommandLine {
    // The headless frame step's range: finer would make a script's day of steps endless.
    static constexpr double kMinDt = 1e-4;
    static constexpr double kMaxDt = 1.0;

    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<uint32_t> seed;
    std::optional<std::string> dataDir;
    double dt = 1.0 / 60.0;  // headless frame step, seconds
    std::optional<std::string> script;
    std::optional<int> autoplay;  // play this many levels through the menus, then exit
    bool soakReport = false;      // with --autoplay: check the counts and memory after every scene change
    std::optional<std::string> scene;  // developer option: start straight in this scene
    std::optional<int> level;          // developer option: level index for --scene Gameplay
    bool freshData = false;            // forget the game's files in the data folder first
    std::optional<std::string>
        runReport;  // at exit, write the run's peak memory, sound output and first frame's time here
    // Developer options for the house ad, so the ad service's retries can be watched.
    std::optional<int> adFailLoads;         // the first N loads fail (-1: every load)
    std::optional<double> adLoadSeconds;    // real-time seconds a load takes
    std::optional<double> adRewardSeconds;  // real-time seconds the card counts down

    // The longest a house-ad load or countdown may be set to take.
    static constexpr double kMaxAdSeconds = 600.0;
    // The most levels one autoplay run takes on.
    static constexpr int kMaxAutoplayLevels = 1000000;

    // Parses argv. On a bad flag or value returns false with a one-line reason in `error`.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string Usage();
};

}  // namespace kitefight
