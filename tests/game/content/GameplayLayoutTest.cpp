#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"

namespace kitefight {
namespace {

using engine::Vector3;

constexpr float kRad = 3.14159265f / 180.f;

// The real gameplay scene of one level, placed with one seed.
class GameplayLayoutTest : public ::testing::Test {
protected:
    void Load(int level, uint32_t seed) {
        if (scene) world.scenes().UnloadAll();
        engine::Time::Reset();
        ContentOptions options;
        options.startScene = scenes::Gameplay;
        options.level = level;
        if (!installed) InstallContent(world, options);
        installed = true;
        FindPlayerData(world)->selectedLevel = level;
        FindPlayerData(world)->showTutorial = false;
        scene = world.scenes().LoadSceneNow(scenes::Gameplay);
        engine::Random::Seed(seed);
        world.Tick(1.0 / 60.0);
        engine::GameObject* pivot = scene->Find("PlayerPivot");
        player = pivot->GetComponent<PlayerKiteManager>();
        string = pivot->GetComponent<PlayerKiteString>();
        picture = scene->Find("PlayerPivot/Kite/KiteVisual")->GetComponent<engine::SpriteRenderer>();
        enemies.clear();
        for (const auto& root : scene->roots())
            if (auto* s = root->GetComponent<EnemyKiteString>()) enemies.push_back(s);
    }
    void TearDown() override { world.scenes().UnloadAll(); }

    // The lowest point of the kite's picture (its four corners) and of the string.
    float LowestPoint() const {
        const engine::Sprite& sprite = *picture->sprite;
        const float w = sprite.rect.width / sprite.pixelsPerUnit;
        const float h = sprite.rect.height / sprite.pixelsPerUnit;
        float lowest = std::min(string->stringStartPoint->position().y, string->stringEndPoint->position().y);
        for (float x : {0.f, 1.f})
            for (float y : {0.f, 1.f})
                lowest = std::min(
                    lowest, picture->transform()
                                .TransformPoint({(x - sprite.pivot.x) * w, (y - sprite.pivot.y) * h, 0.f})
                                .y);
        return lowest;
    }

    engine::World world;
    engine::EngineServices services;
    bool installed = false;
    engine::Scene* scene = nullptr;
    PlayerKiteManager* player = nullptr;
    PlayerKiteString* string = nullptr;
    engine::SpriteRenderer* picture = nullptr;
    std::vector<EnemyKiteString*> enemies;
};

TEST_F(GameplayLayoutTest, NoReachablePosePutsTheKiteOrItsStringUnderTheGround) {
    Load(0, 1);
    float lowest = 1e9f;
    // The pivot's whole range, every string length and every roll the stick can give the kite.
    for (float pitch = PlayerKiteManager::kMinPitch; pitch <= PlayerKiteManager::kMaxPitch + 1e-3f;
         pitch += 1.f)
        for (float yaw : {PlayerKiteManager::kMinYaw, -45.f, 0.f, 45.f, PlayerKiteManager::kMaxYaw})
            for (float length : {player->minZPos, 30.f, player->maxZPos})
                for (float roll = -180.f; roll < 180.f; roll += 15.f) {
                    player->transform().SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.f));
                    player->kite->SetLocalPosition({0.f, 0.f, length});
                    player->kite->SetLocalRotation(engine::Quaternion::Euler(0.f, 0.f, roll));
                    lowest = std::min(lowest, LowestPoint());
                    if (LowestPoint() < 0.f) {
                        ADD_FAILURE() << "pitch " << pitch << " yaw " << yaw << " length " << length
                                      << " roll " << roll << ": " << LowestPoint();
                        return;
                    }
                }
    // The lowest pose: 2 degrees down on the longest string.
    EXPECT_LT(lowest, 4.f) << "the check did not reach the low poses";
}

// Seen from the hand, every enemy string runs from below the lowest pitch to above the highest, so
// whatever pitch the player holds, swinging across an enemy string meets it once the string is long
// enough; and it stands nearly upright, so the eye above the hand sees the strings meet where they do.
TEST_F(GameplayLayoutTest, EveryPitchMeetsEveryEnemyStringAndTheStringsStandNearlyUpright) {
    for (int level = 0; level < static_cast<int>(GameplayTuningSO{}.enemiesPerLevel.size()); ++level) {
        for (uint32_t seed : {3u, 17u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            Load(level, seed);
            ASSERT_EQ(enemies.size(), static_cast<size_t>(GameplayTuningSO{}.enemiesPerLevel[level]));
            const Vector3 hand = string->stringStartPoint->position();
            for (EnemyKiteString* enemy : enemies) {
                const Vector3 anchor = enemy->stringStartPoint->position();
                const Vector3 top = enemy->stringEndPoint->position();
                auto elevation = [&](Vector3 p) {
                    const Vector3 d = p - hand;
                    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) / kRad;
                };
                EXPECT_LT(elevation(anchor), -PlayerKiteManager::kMaxPitch);
                // The steepest string meets the enemy kite's string wherever it can reach it.
                const float across =
                    std::sqrt((top.x - hand.x) * (top.x - hand.x) + (top.z - hand.z) * (top.z - hand.z));
                if (across / std::cos(-PlayerKiteManager::kMinPitch * kRad) <= player->maxZPos) {
                    EXPECT_GT(elevation(top), -PlayerKiteManager::kMinPitch);
                }
                const float lean = std::abs(top.z - anchor.z) / (top.y - anchor.y);
                EXPECT_LT(lean, 0.06f);
            }
        }
    }
}

// The camera is the eye straight above the hand: the planes through the hand that stand upright
// show as lines, which is what makes an overlap on the screen a crossing in the sky.
TEST_F(GameplayLayoutTest, TheEyeStandsStraightAboveTheHand) {
    Load(0, 1);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->transform().position();
    const Vector3 hand = string->stringStartPoint->position();
    EXPECT_NEAR(eye.x, hand.x, 1e-4f);
    EXPECT_NEAR(eye.z, hand.z, 1e-4f);
    EXPECT_GT(eye.y, hand.y);
}

}  // namespace
}  // namespace kitefight
