/*
 * Lets a LevelManager place enemies and checks where they stand, how their strings and boxes lie
 * and which looks they wear. Placement happens in the Tick after AddSpawner, so a test has to
 * choose data->selectedLevel before that Tick. Sides and looks are drawn at random, so the tests
 * about them repeat over a range of seeds, each in a newly loaded scene. The last test uses no
 * spawner: it places one enemy itself and follows it after its string is cut.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "game/gameplay/LevelManager.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace kitefight::gameplaytest {
namespace {

class LevelManagerTest : public GameplayTest {
protected:
    // Adds to whatever `scene` points at, so a test that reloads the scene must reassign it first.
    // Nothing is placed yet, and the selected level may still be changed until the next Tick.
    LevelManager& AddSpawner(std::vector<int> perLevel) {
        engine::GameObject& object = scene->CreateObject("Level");
        auto& spawner = object.AddComponent<LevelManager>();
        spawner.dataController = data;
        spawner.enemyTemplate = &enemyTemplate;
        spawner.enemiesPerLevel = std::move(perLevel);
        return spawner;
    }
};

TEST_F(LevelManagerTest, EnemiesSpreadOutwardOnTheirSidesWithTheirStringsAnchoredOnTheGround) {
    // Gathered over all seeds: a single level has just one first enemy, so it can show only one of
    // the two sides.
    bool sawFirstOnLeft = false;
    bool sawFirstOnRight = false;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Without the unload, enemies of the previous seed could still be counted by Enemies(),
        // and the size check below would fail.
        world.scenes().UnloadAll();
        scene = world.scenes().LoadSceneNow("Gameplay");
        // Seeded before the Tick that places the enemies, so a failing seed gives the same
        // placement when run again.
        engine::Random::Seed(seed);
        data->selectedLevel = 1;
        AddSpawner({2, 7});
        Tick();

        const std::vector<EnemyKite*> enemies = Enemies();
        ASSERT_EQ(enemies.size(), 7u);
        // The very first enemy steps kFirstStep from the centre, every later one kStep beyond the last
        // on its side.
        float right = 0.f;
        // Distance reached so far on each side. If the sides fall right, left, right, the expected
        // x values are kFirstStep, -kStep and kFirstStep + kStep: only the very first enemy takes
        // the short count, not the first on each side.
        float left = 0.f;
        for (size_t i = 0; i < enemies.size(); ++i) {
            const engine::Vector3 at = enemies[i]->transform().position();
            // The side is random, so it is read back from the position, and the expected value is
            // then worked out for that side.
            const bool onRight = at.x > 0.f;
            const float step = i == 0 ? LevelManager::kFirstStep : LevelManager::kStep;
            if (i == 0) (onRight ? sawFirstOnRight : sawFirstOnLeft) = true;
            if (onRight) {
                right += step;
                EXPECT_FLOAT_EQ(at.x, right);
                EXPECT_FLOAT_EQ(at.y, LevelManager::kRightHeight);
            } else {
                left -= step;
                EXPECT_FLOAT_EQ(at.x, left);
                EXPECT_FLOAT_EQ(at.y, LevelManager::kLeftHeight);
            }
            EXPECT_GE(at.z, LevelManager::kMinDepth);
            EXPECT_LE(at.z, LevelManager::kMaxDepth);
            EXPECT_EQ(enemies[i]->transform().rotation(), engine::Quaternion::Identity());

            const EnemyKiteString& string = *enemies[i]->gameObject().GetComponent<EnemyKiteString>();
            EXPECT_EQ(string.stringStartPoint->position(),
                      (engine::Vector3{at.x, 0.f, LevelManager::kAnchorDepth}));
            // Point 0 of the line is the ground end and point 1 the kite end, so the drawn string
            // has to match both anchors exactly.
            EXPECT_EQ(string.lineRenderer->GetPosition(0), string.stringStartPoint->position());
            EXPECT_EQ(string.lineRenderer->GetPosition(1), string.stringEndPoint->position());
        }
    }
    EXPECT_TRUE(sawFirstOnLeft);
    EXPECT_TRUE(sawFirstOnRight);
}

// However the sides fall, no enemy stands beyond the reach of the longest string: a level whose
// enemies all went to one side still has every kite within reach.
TEST_F(LevelManagerTest, EveryEnemyStandsWithinReachOfTheLongestString) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        world.scenes().UnloadAll();
        scene = world.scenes().LoadSceneNow("Gameplay");
        engine::Random::Seed(seed);
        data->selectedLevel = 0;
        // Counted in steps as above, ten enemies on one side would put the last one kFirstStep + 9
        // * kStep from the centre. That is the widest spread this level can ask for, and it too
        // must stay within kMaxSide.
        AddSpawner({10});
        Tick();
        ASSERT_EQ(Enemies().size(), 10u);
        for (EnemyKite* enemy : Enemies())
            EXPECT_LE(std::fabs(enemy->transform().position().x), LevelManager::kMaxSide);
    }
}

TEST_F(LevelManagerTest, DepthsAreDrawnAcrossTheirRange) {
    data->selectedLevel = 0;
    AddSpawner({40});
    Tick();
    float nearest = 1000.f;
    float farthest = 0.f;
    for (EnemyKite* enemy : Enemies()) {
        nearest = std::min(nearest, enemy->transform().position().z);
        farthest = std::max(farthest, enemy->transform().position().z);
    }
    const float span = LevelManager::kMaxDepth - LevelManager::kMinDepth;
    // Forty draws make these bounds dependable: if they are uniform, the chance that none falls in
    // a given fifth of the range is 0.8 to the power 40, about 0.013 percent.
    EXPECT_LT(nearest, LevelManager::kMinDepth + 0.2f * span);
    EXPECT_GT(farthest, LevelManager::kMaxDepth - 0.2f * span);
}

TEST_F(LevelManagerTest, EachStringGetsOneBoxAlongItOnTheEnemyStringLayer) {
    data->selectedLevel = 0;
    AddSpawner({3});
    Tick();
    for (EnemyKite* enemy : Enemies()) {
        const EnemyKiteString& string = *enemy->gameObject().GetComponent<EnemyKiteString>();
        const engine::Vector3 s = string.stringStartPoint->position();
        const engine::Vector3 e = string.stringEndPoint->position();
        ASSERT_NE(string.col, nullptr);
        EXPECT_EQ(string.col->gameObject().name, "Collider");
        EXPECT_EQ(string.col->gameObject().layer, engine::Layers::NameToLayer("EnemyString"));
        // The box's z side runs along the string, so its length equals the distance between the
        // ends. Together with the centre at the midpoint, this makes it cover the string from end
        // to end.
        EXPECT_NEAR(string.col->size.z, engine::Vector3::Distance(s, e), 1e-3f);
        EXPECT_NEAR(string.col->size.x, 0.1f, 1e-6f);
        const engine::Vector3 centre = string.col->worldCenter();
        EXPECT_NEAR(engine::Vector3::Distance(centre, (s + e) * 0.5f), 0.f, 1e-3f);
        // Searches the enemy's whole hierarchy, so a second box left on any child would be found
        // as well.
        std::vector<engine::BoxCollider*> boxes;
        enemy->gameObject().GetComponentsInChildren(boxes);
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(LevelManagerTest, ALevelOfNoEnemiesPlacesNone) {
    // The zero stands between two non-zero counts, so reading a neighbouring entry by mistake
    // would place 2 or 9 enemies and fail.
    AddSpawner({2, 0, 9});
    data->selectedLevel = 1;
    Tick();
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(LevelManagerTest, EnemiesWearTheOtherKitesNeverThePlayersOwn) {
    engine::Sprite* own = &world.assets().Create<engine::Sprite>("OwnLook");
    engine::Sprite* other1 = &world.assets().Create<engine::Sprite>("OtherLook1");
    engine::Sprite* other2 = &world.assets().Create<engine::Sprite>("OtherLook2");
    data->selectedKite = own;
    int worn1 = 0;
    int worn2 = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        world.scenes().UnloadAll();
        scene = world.scenes().LoadSceneNow("Gameplay");
        engine::Random::Seed(seed);
        data->selectedLevel = 0;
        AddSpawner({5});
        Tick();  // placed; their looks are drawn when they start, in the next frame
        for (EnemyKite* enemy : Enemies()) {
            EXPECT_EQ(enemy->playerKite, own);
            // Replaced between placement and the first frame of the enemies, while their looks are
            // still undrawn. The player's own look sits in the middle of the list, so leaving out
            // just the first or last entry would not be enough.
            enemy->availableKites = {other1, own, other2};
        }
        Tick();
        for (EnemyKite* enemy : Enemies()) {
            EXPECT_NE(enemy->kiteRenderer->sprite, own);
            worn1 += enemy->kiteRenderer->sprite == other1 ? 1 : 0;
            worn2 += enemy->kiteRenderer->sprite == other2 ? 1 : 0;
        }
    }
    // Six seeds of five enemies give 30, so each enemy must wear one of the two other looks and
    // none may be left without.
    EXPECT_EQ(worn1 + worn2, 30);
    EXPECT_GT(worn1, 0) << "each other look is drawn";
    EXPECT_GT(worn2, 0);
}

TEST_F(LevelManagerTest, WhenThePlayersKiteIsTheOnlyLookTheEnemiesWearItToo) {
    data->selectedKite = enemyLook;
    data->selectedLevel = 0;
    AddSpawner({3});
    // Two frames are needed: the first places the enemies and the second draws their looks.
    Run(2 * kFrame);
    ASSERT_EQ(Enemies().size(), 3u);
    for (EnemyKite* enemy : Enemies()) EXPECT_EQ(enemy->kiteRenderer->sprite, enemyLook);
}

TEST_F(LevelManagerTest, ACutEnemyKeepsItsBoxUntilItIsGone) {
    EnemyKite& enemy = PlaceEnemy({3.f, 6.1f, 130.f}, {3.f, 0.f, 95.f});
    Tick();
    enemy.CutKite();
    // The checks at 1.4 and 1.6 seconds after the cut bracket the moment the enemy goes inactive.
    // Until then the box still collides although the line is already hidden.
    Run(1.4);
    EXPECT_TRUE(enemy.enemyKiteString->col->collides());
    EXPECT_FALSE(enemy.enemyKiteString->lineRenderer->enabled());
    Run(0.2);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_FALSE(enemy.enemyKiteString->col->collides());
}

}  // namespace
}  // namespace kitefight::gameplaytest
