#pragma once

namespace kitefight {

// The game's version, from the project's one declaration of it in the build.
inline constexpr const char* kGameVersion = KF_VERSION;

}  // namespace kitefight
