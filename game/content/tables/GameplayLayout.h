#pragma once

namespace kitefight {

// Where things stand in the gameplay scene. Enemy kites are placed by the level (x spreading from the
// centre, depth 122 to 145, strings anchored at depth 95); the player stands a little in front of the
// anchors so that a string of 10 to 65 units, swung within the pivot's limits, crosses every enemy string.
namespace layout {
inline constexpr float kPivotX = 0.f;
inline constexpr float kPivotY = 1.5f;
inline constexpr float kPivotZ = 92.f;
inline constexpr float kStartPitch = -28.f;
inline constexpr float kStartStringLength = 30.f;
inline constexpr float kEnemyKiteHeight = 24.f;  // the enemy kite above its root
inline constexpr float kKiteScale = 4.2f;        // kite pictures are 2.56 units wide unscaled
inline constexpr float kCameraY = 4.f;
inline constexpr float kCameraZ = 24.f;
inline constexpr float kStringWidth = 0.22f;
}  // namespace layout

}  // namespace kitefight
