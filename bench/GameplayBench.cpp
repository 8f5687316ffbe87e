#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/DataControllerSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"

namespace {

// The gameplay scene on the last level with a kite fight running, with the level's own enemy count
// (0) or with that many enemies, to show how a frame's cost grows with them.
class FightScene {
public:
    explicit FightScene(int enemies) {
        engine::Time::Reset();
        kitefight::ContentOptions options;
        options.startScene = kitefight::scenes::Gameplay;
        options.level = 9;
        kitefight::InstallContent(world, options);
        kitefight::FindPlayerData(world)->showTutorial = false;
        scene = world.scenes().LoadSceneNow(kitefight::scenes::Gameplay);
        auto* level = scene->Find("GameManager")->GetComponent<kitefight::LevelManager>();
        if (enemies > 0) level->enemiesPerLevel[9] = enemies;
        player = scene->Find("PlayerPivot")->GetComponent<kitefight::PlayerKiteManager>();

        world.Tick(1.0 / 60.0);  // enemies are placed
        for (const auto& root : scene->roots())
            if (auto* kite = root->GetComponent<kitefight::EnemyKite>()) kites.push_back(kite);
        // Entered as the string's cast enters it, so the string stops looking and the reach
        // highlight stops searching, as in the game's fights.
        scene->Find("PlayerPivot")->GetComponent<kitefight::PlayerKiteString>()->BeginPeecha(kites.front());
        for (int i = 0; i < 90; ++i) world.Tick(1.0 / 60.0);  // the announcement passes, the fight runs
    }
    ~FightScene() { world.scenes().UnloadAll(); }

    bool fighting() const { return player->isInPeecha; }
    void Frame() {
        player->peechaProgressSlider->SetValue(0.5f);  // keep the fight going
        world.Tick(1.0 / 60.0);
    }

    engine::World world;
    engine::EngineServices services;
    engine::Scene* scene = nullptr;
    kitefight::PlayerKiteManager* player = nullptr;
    std::vector<kitefight::EnemyKite*> kites;
};

void BM_GameplayFrame_Fight(benchmark::State& state) {
    FightScene fight(static_cast<int>(state.range(0)));
    if (!fight.fighting()) state.SkipWithError("the fight did not start");
    const uint64_t before = kf_bench::AllocationCount();
    for (auto _ : state) fight.Frame();
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(before);
    state.counters["enemies"] = static_cast<double>(fight.kites.size());
}
BENCHMARK(BM_GameplayFrame_Fight)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same frame with its draw list built, as the game does before handing it to a backend.
void BM_GameplayFrame_FightWithDrawList(benchmark::State& state) {
    FightScene fight(static_cast<int>(state.range(0)));
    if (!fight.fighting()) state.SkipWithError("the fight did not start");
    engine::FrameBuilder builder;
    engine::DrawList list;
    fight.Frame();
    builder.Build(list);
    const uint64_t before = kf_bench::AllocationCount();
    for (auto _ : state) {
        fight.Frame();
        builder.Build(list);
    }
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(before);
    state.counters["enemies"] = static_cast<double>(fight.kites.size());
    state.counters["quads"] = static_cast<double>(builder.lastQuadCount());
}
BENCHMARK(BM_GameplayFrame_FightWithDrawList)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
