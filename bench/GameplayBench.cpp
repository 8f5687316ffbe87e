#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/PlayerKiteManager.h"

namespace {

// One headless frame of the gameplay scene on the last level while a kite fight runs, with the
// level's own enemy count or with many more enemies to show how the cost grows.
void BM_GameplayFrame_Fight(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    engine::Time::Reset();
    engine::World world;
    engine::EngineServices services;
    kitefight::ContentOptions options;
    options.startScene = kitefight::scenes::Gameplay;
    options.level = 9;
    kitefight::InstallContent(world, options);
    kitefight::FindPlayerData(world)->showTutorial = false;
    engine::Scene* scene = world.scenes().LoadSceneNow(kitefight::scenes::Gameplay);
    auto* level = scene->Find("GameManager")->GetComponent<kitefight::LevelManager>();
    if (enemies > 0) level->enemiesPerLevel[9] = enemies;
    auto* player = scene->Find("PlayerPivot")->GetComponent<kitefight::PlayerKiteManager>();

    world.Tick(1.0 / 60.0);  // enemies are placed
    std::vector<kitefight::EnemyKite*> kites;
    for (const auto& root : scene->roots())
        if (auto* kite = root->GetComponent<kitefight::EnemyKite>()) kites.push_back(kite);
    player->AnouncePeechaStart(kites.front());
    for (int i = 0; i < 90; ++i) world.Tick(1.0 / 60.0);  // the announcement passes, the fight runs
    if (!player->isInPeecha) state.SkipWithError("the fight did not start");

    const uint64_t before = kf_bench::AllocationCount();
    for (auto _ : state) {
        player->peechaProgressSlider->SetValue(0.5f);  // keep the fight going
        world.Tick(1.0 / 60.0);
    }
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(before);
    state.counters["enemies"] = static_cast<double>(kites.size());
    world.scenes().UnloadAll();
}
BENCHMARK(BM_GameplayFrame_Fight)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
