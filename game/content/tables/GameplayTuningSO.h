#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector3.h"

namespace kitefight {

// The numbers of a level of kite fighting: where things stand, how the kite handles, how many enemies
// each level has. The gameplay scene builds from the run's one instance (assets::GameplayTuning); a test
// builds from its own and changes what it needs.
//
// Enemy kites are placed by the level (x spreading from the centre, depth 122 to 145, strings anchored at
// depth 95); the player stands a little in front of the anchors so that a string of 10 to 65 units,
// swung within the pivot's limits, crosses every enemy string.
class GameplayTuningSO : public engine::Asset {
public:
    // The player's rig: the pivot the string swings about, and the kite at the string's end.
    engine::Vector3 pivotPosition{0.f, 1.5f, 92.f};
    float startPitch = -28.f;        // the pivot's pitch at the start, degrees
    float startStringLength = 30.f;  // the kite's distance from the pivot at the start
    float kiteScale = 4.2f;          // kite pictures are 2.56 units wide unscaled
    float stringTie = -0.35f;        // where a string ties on below a kite's centre, in kite scales
    float stringWidth = 0.22f;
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
    float enemyKiteHeight = 24.f;
    std::vector<int> enemiesPerLevel{1, 2, 3, 4, 5, 5, 6, 7, 7, 8};

    // The camera behind the player.
    engine::Vector3 cameraPosition{0.f, 4.f, 24.f};
    engine::Vector3 cameraLookAt{0.f, 25.f, 110.f};
    float fieldOfView = 62.f;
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
