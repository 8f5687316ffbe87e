#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector3.h"

namespace kitefight {

// The numbers of a level of kite fighting: where things stand, how the kite handles, how many enemies
// each level has. The gameplay scene builds from the run's one instance (assets::GameplayTuning); a test
// builds from its own and changes what it needs.
//
// The player stands on a rooftop and the camera is the player's eye, straight above the hand. Seen from
// there every plane through the hand that stands upright shows as a line on the screen, so the player's
// string and a nearly upright enemy string overlap on the screen exactly when the string swings into the
// enemy string's plane: what looks like a crossing is one. Enemy strings stand nearly upright (their
// anchors lie in the middle of the kites' depths, see LevelManager) and their kites fly higher than the
// steepest string can point, so every pitch the stick allows meets every enemy string it reaches; the
// string length alone decides the reach.
class GameplayTuningSO : public engine::Asset {
public:
    // The player's rig: the pivot the string swings about, and the kite at the string's end.
    engine::Vector3 pivotPosition{0.f, 8.f, 92.f};  // the hand, on a rooftop
    float startPitch = -20.f;                       // the pivot's pitch at the start, degrees
    // The kite's distance from the pivot at the start: long enough at the start pitch to reach the
    // nearest enemy strings.
    float startStringLength = 45.f;
    float kiteScale = 1.8f;    // kite pictures are 2.56 units wide unscaled
    float stringTie = -0.35f;  // where a string ties on below a kite's centre, in kite scales
    float stringWidth = 0.2f;  // the enemies' strings
    // The player's string starts thin at the hand, just below the eye, and widens toward the kite.
    float handStringWidth = 0.02f;
    float kiteStringWidth = 0.14f;
    int kiteSortingOrder = 10;  // the player's kite draws over the enemies'

    // Kite handling (the player kite manager's settings).
    float movementSpeed = 38.f;
    float rotationSpeed = 240.f;
    float releaseSpeed = 9.f;
    float speedMultiplier = 1.f;

    // The tug shown while a string button is held: a quick shake and a small bob.
    float tugRollDegrees = 9.f;
    float tugRollRate = 18.f;  // radians per second
    float tugBob = 0.12f;
    float tugBobRate = 11.f;  // radians per second

    // Enemies: the kite above the placement point, and each level's count, one entry per level.
    float enemyKiteHeight = 55.f;
    std::vector<int> enemiesPerLevel{1, 2, 3, 4, 5, 5, 6, 7, 7, 8};

    // The camera is the player's eye above the hand, looking up so that the horizon sits in the lower third
    // of the screen and the enemy kites, 40 to 52 degrees up, in the top band.
    engine::Vector3 cameraPosition{0.f, 9.5f, 92.f};
    float cameraPitchUp = 26.f;  // degrees above the horizon
    float fieldOfView = 72.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1200.f;

    // The surroundings: strips standing side by side far behind the play area, wide enough together to
    // fill the view at its edges.
    int surroundingsStrips = 3;
    float surroundingsWidth = 560.f;
    float surroundingsHeight = 110.f;
    float surroundingsDepth = 520.f;
};

}  // namespace kitefight
