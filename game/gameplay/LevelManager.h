#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kitefight {

class DataControllerSO;
class EnemyKiteString;

// Places the selected level's enemy kites when the gameplay scene starts: each on a random side,
// spreading outward along x, at a random depth, its string anchored on the ground.
class LevelManager : public engine::Component {
public:
    // The kites spread 10 apart across the sky; their strings are anchored in the middle of the
    // kites' depths, so they stand nearly upright (at most 1.5 units of lean over 55 of height): a
    // leaning string would seem to cross a string that swings up or down beside it.
    static constexpr float kFirstStep = 4.f;
    static constexpr float kStep = 10.f;
    static constexpr float kRightHeight = 1.f;
    static constexpr float kLeftHeight = 0.f;
    static constexpr float kMinDepth = 125.5f;
    static constexpr float kMaxDepth = 128.5f;
    static constexpr float kAnchorDepth = 127.f;
    // The farthest an enemy stands to either side: the longest string (65) reaches a string this far
    // out at the kites' depths from the hand (depth 92), with a margin. A side that is full sends the
    // next enemy to the other side, so every enemy of a level can be fought.
    static constexpr float kMaxSide = 50.f;

    DataControllerSO* dataController = nullptr;
    const engine::ObjectTemplate* enemyTemplate = nullptr;
    std::vector<int> enemiesPerLevel;  // one entry per level

    int sideToSpawn = 0;  // 1 right (positive x), 0 left
    float xRPos = 0.f;
    float xLPos = 0.f;
    float zPos = 0.f;
    EnemyKiteString* currentEnemy = nullptr;

    int GetNumOfEnemiesForLevel(int level) const;

protected:
    void Start() override;
};

}  // namespace kitefight
