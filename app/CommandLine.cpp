/*
 * Turns the program's arguments into the fields of CommandLine, or into a one-line reason why they
 * cannot be used. Parse walks the list once; an option with a value takes the next argument, and
 * numbers go through two strict helpers that accept a text only as a whole. Rules between options
 * are checked after the walk, so the order in which they are given does not matter. The first
 * problem found ends the parse.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kitefight {

namespace {

// Accepts a text only if all of it is the number. "12x" stops at the x, an empty text or a leading
// space or plus sign fails at once, and a number too large for T is reported as an error, so T
// itself sets the outer range.
template <typename T>
bool ParseInteger(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc{} && result.ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
    // With an empty text strtod converts nothing and leaves `end` at the start, which is also the
    // end of the text, so it would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" as numbers and turns "1e999" into infinity; the finite test
    // refuses them. `out` is written even when the result is false.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

// The ranges and defaults are written out by hand here and in Parse's messages, so a changed limit
// has to be changed in those texts too.
std::string CommandLine::Usage() {
    return "Usage: kitefight [options]\n"
           "\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "  --headless         run without a window or sound device (simulated clock)\n"
           "  --script FILE      with --headless: run the steps of a JSON script, then exit\n"
           "  --autoplay N       play N levels through the menus as a player would (attract mode)\n"
           "  --soak-report      with --autoplay: fail if counts or memory creep from scene to scene\n"
           "  --frames N         stop after N frames\n"
           "  --seed N           seed the game's random generator\n"
           "  --data-dir DIR     keep the save file and other data in DIR\n"
           "  --fresh-data       start as a first run: forget the game's files in the data folder\n"
           "  --dt S             headless frame step in seconds, 0.0001 to 1 (default 1/60)\n"
           "  --run-report FILE  at exit, write the run's peak resident memory, sound output and the\n"
           "                     time of its first frame to FILE\n"
           "  --scene NAME       developer option: after start-up, go straight to a scene (MainMenu,\n"
           "                     Gameplay, Sandbox) without the privacy question\n"
           "  --level N          developer option: level number 0-9 (implies --scene Gameplay)\n"
           "  --ad-fail-loads N  developer option: the first N house-ad loads fail (-1: all)\n"
           "  --ad-load-seconds S  developer option: a house-ad load takes S seconds (0-600)\n"
           "  --ad-reward-seconds S  developer option: the house ad counts down S seconds (0-600)\n";
}

// On failure `out` keeps what earlier arguments set, so it should be used only after true. An
// option given twice keeps its last value. Help and version only set their flags; the arguments
// after them are still checked.
bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moving `i` on makes the loop skip the value, while `flag` still refers to the option for
        // messages. The next argument is taken even if it starts with a dash, which
        // "--ad-fail-loads -1" needs.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + flag + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--version") {
            out.version = true;
        } else if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--fresh-data") {
            out.freshData = true;
        } else if (flag == "--soak-report") {
            out.soakReport = true;
        } else if (flag == "--autoplay") {
            if (!value(v)) return false;
            int levels = 0;
            if (!ParseInteger(v, levels) || levels < 1 || levels > kMaxAutoplayLevels) {
                error = "--autoplay expects a number of levels from 1 to 1000000, not '" + v + "'";
                return false;
            }
            out.autoplay = levels;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            int64_t frames = 0;
            // Zero is accepted and stored, which differs from leaving the option out, where the
            // field stays empty.
            if (!ParseInteger(v, frames) || frames < 0) {
                error = "--frames expects a whole number of frames, 0 or more, not '" + v + "'";
                return false;
            }
            out.frames = frames;
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            uint32_t seed = 0;
            // The type does the range check: 4294967296 overflows 32 bits, and a minus sign is not
            // accepted for an unsigned number.
            if (!ParseInteger(v, seed)) {
                error = "--seed expects a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else if (flag == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir expects a folder";
                return false;
            }
            out.dataDir = v;
        } else if (flag == "--dt") {
            if (!value(v)) return false;
            double dt = 0;
            // Both limits are themselves allowed. The value is read into a local, so the default
            // of 1/60 stays until a good one replaces it.
            if (!ParseDouble(v, dt) || dt < kMinDt || dt > kMaxDt) {
                error = "--dt expects a frame step in seconds, from 0.0001 to 1, not '" + v + "'";
                return false;
            }
            out.dt = dt;
        } else if (flag == "--script") {
            if (!value(v)) return false;
            out.script = v;
        } else if (flag == "--run-report") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--run-report expects a file";
                return false;
            }
            out.runReport = v;
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (flag == "--level") {
            if (!value(v)) return false;
            int level = 0;
            if (!ParseInteger(v, level) || level < 0 || level > 9) {
                error = "--level expects a level number from 0 to 9, not '" + v + "'";
                return false;
            }
            out.level = level;
        } else if (flag == "--ad-fail-loads") {
            if (!value(v)) return false;
            int loads = 0;
            if (!ParseInteger(v, loads) || loads < -1) {
                error =
                    "--ad-fail-loads expects a number of loads, 0 or more, or -1 for all, not '" + v + "'";
                return false;
            }
            out.adFailLoads = loads;
        } else if (flag == "--ad-load-seconds" || flag == "--ad-reward-seconds") {
            // Two options share this branch because their rules are the same; the flag then picks
            // which field receives the seconds. Zero is allowed.
            if (!value(v)) return false;
            double seconds = 0;
            if (!ParseDouble(v, seconds) || seconds < 0.0 || seconds > kMaxAdSeconds) {
                error = flag + " expects seconds from 0 to 600, not '" + v + "'";
                return false;
            }
            (flag == "--ad-load-seconds" ? out.adLoadSeconds : out.adRewardSeconds) = seconds;
        } else {
            error = "unknown option '" + flag + "' (see --help)";
            return false;
        }
    }
    if (out.script && !out.headless) {
        error = "--script needs --headless";
        return false;
    }
    // These tests ask whether an option was given, not what its value is.
    if (out.autoplay && out.script) {
        error = "--autoplay and --script both drive the game; give one";
        return false;
    }
    if (out.soakReport && !out.autoplay) {
        error = "--soak-report needs --autoplay";
        return false;
    }
    return true;
}

}  // namespace kitefight
