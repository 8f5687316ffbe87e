/*
 * Spawns the selected level's enemies in one pass at scene start, keeping a running x for each
 * side so that neighbours on a side stay a fixed step apart. Each enemy gets the player's kite and
 * its string anchor as soon as it is created.
 */
#include "game/gameplay/LevelManager.h"

#include "engine/app/Random.h"
#include "game/core/DataControllerSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/EnemyKiteString.h"

namespace kitefight {

int LevelManager::GetNumOfEnemiesForLevel(int level) const {
    return enemiesPerLevel[static_cast<size_t>(level)];
}

void LevelManager::Start() {
    // The count is read again before every placement.
    for (int i = 0; i < enemiesPerLevel[static_cast<size_t>(dataController->selectedLevel)]; ++i) {
        sideToSpawn = engine::Random::Range(0, 2);
        // Only the level's first enemy uses the short step. If it goes right it stands at 4 and
        // later ones there at 14, 24, 34 and 44; the next would be 54, past kMaxSide, so it goes
        // left, where the first stands at -10.
        const float nextRight = xRPos + (i == 0 ? kFirstStep : kStep);
        const float nextLeft = xLPos - (i == 0 ? kFirstStep : kStep);
        if (sideToSpawn == 1 && nextRight > kMaxSide) sideToSpawn = 0;
        if (sideToSpawn == 0 && nextLeft < -kMaxSide) sideToSpawn = 1;
        float x = 0.f;
        float y = 0.f;
        if (sideToSpawn == 1) {
            xRPos += i == 0 ? kFirstStep : kStep;
            x = xRPos;
            y = kRightHeight;
        } else {
            xLPos -= i == 0 ? kFirstStep : kStep;
            x = xLPos;
            y = kLeftHeight;
        }
        zPos = engine::Random::Range(kMinDepth, kMaxDepth);
        engine::GameObject& enemy =
            enemyTemplate->Instantiate({x, y, zPos}, engine::Quaternion::Identity(), gameObject().scene());
        // Set before the enemy's start step draws its look.
        enemy.GetComponent<EnemyKite>()->playerKite = dataController->selectedKite;
        currentEnemy = enemy.GetComponent<EnemyKiteString>();
        currentEnemy->SetStringStartPosition({x, 0.f, kAnchorDepth});
    }
}

}  // namespace kitefight
