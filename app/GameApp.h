#pragma once

#include <string>
#include <vector>

namespace kitefight {

// Runs the game with the given command-line arguments (without the program name) and returns the
// process exit status: 0 done, 1 could not run here, 2 bad command line or script, 3 a script step failed
// (or the autoplayer got stuck), 4 the autoplayer's soak check failed.
int RunGame(const std::vector<std::string>& args);

}  // namespace kitefight
