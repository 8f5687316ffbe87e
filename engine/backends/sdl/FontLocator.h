#pragma once

#include <string>

namespace engine::sdl {

// The file of the game's text face (DejaVu Sans, or DejaVu Sans Bold), found through fontconfig.
// Empty when fontconfig knows no scalable font at all. When DejaVu Sans itself is missing the
// closest scalable face fontconfig offers is used and a warning says so once. Looked up once per
// process.
const std::string& FindFontFile(bool bold);

}  // namespace engine::sdl
