#pragma once

#include <string>

namespace engine::sdl {

// The file of the game's text face (DejaVu Sans, or DejaVu Sans Bold), found through fontconfig.
// Empty when fontconfig knows no scalable font at all. When DejaVu Sans itself is missing the
// closest scalable face fontconfig offers is used and a warning says so once. Looked up once per
// process.
const std::string& FindFontFile(bool bold);

// Starts the lookup on a worker thread, so that the first FindFontFile (the first text drawn) takes
// the answer instead of waiting for fontconfig to read its configuration. Calling it again, or after
// the first FindFontFile, does nothing.
void PrefetchFontFiles();

}  // namespace engine::sdl
