#pragma once

namespace kitefight {

// The levels: how many enemy kites each of the ten has.
inline constexpr int kEnemiesPerLevel[10] = {1, 2, 3, 4, 5, 5, 6, 7, 7, 8};

}  // namespace kitefight
