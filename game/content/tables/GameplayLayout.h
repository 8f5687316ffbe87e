#pragma once

namespace kitefight {

// Where things stand in the gameplay scene.
//
// The player stands on a rooftop and the camera is the player's eye, straight above the hand. Seen
// from there every plane through the hand that stands upright shows as a line on the screen, so the
// player's string and a nearly upright enemy string overlap on the screen exactly when the string
// swings into the enemy string's plane: what looks like a crossing is one. Enemy strings stand
// nearly upright (anchor depth in the middle of the kites' depths) and their kites fly higher than
// the steepest string can point, so every pitch the stick allows meets every enemy string it
// reaches; the string length alone decides the reach.
namespace layout {
inline constexpr float kPivotX = 0.f;
inline constexpr float kPivotY = 8.f;  // the hand, on a rooftop
inline constexpr float kPivotZ = 92.f;
inline constexpr float kStartPitch = -20.f;
// Long enough at the start pitch to reach the nearest enemy strings.
inline constexpr float kStartStringLength = 45.f;
inline constexpr float kEnemyKiteHeight = 55.f;  // the enemy kite above its root
inline constexpr float kKiteScale = 1.8f;        // kite pictures are 2.56 units wide unscaled
// The eye above the hand, looking up so that the horizon sits in the lower third of the screen
// and the enemy kites, 40 to 52 degrees up, in the top band.
inline constexpr float kCameraY = kPivotY + 1.5f;
inline constexpr float kCameraZ = kPivotZ;
inline constexpr float kCameraPitchUp = 26.f;
inline constexpr float kCameraFieldOfView = 72.f;
inline constexpr float kStringWidth = 0.2f;
// The player's string starts thin at the hand, a metre below the eye, and widens toward the kite.
inline constexpr float kHandStringWidth = 0.02f;
inline constexpr float kKiteStringWidth = 0.14f;
}  // namespace layout

}  // namespace kitefight
