#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/content/scenes/GameContent.h"

namespace {

// One headless frame of the menu, steady on a panel (the focus ring pulsing): it allocates nothing.
void BM_MenuFrame(benchmark::State& state) {
    const bool onLevels = state.range(0) == 1;
    engine::Time::Reset();
    engine::World world;
    engine::EngineServices services;
    kitefight::ContentOptions options;
    options.startScene = kitefight::scenes::Menu;
    kitefight::InstallContent(world, options);
    engine::Random::Seed(7);
    engine::Scene* scene = world.scenes().LoadSceneNow(kitefight::scenes::Menu);
    if (onLevels) {
        scene->Find("MenuCanvas/MainMenuPanel")->SetActive(false);
        scene->Find("MenuCanvas/LevelSelectionPanel")->SetActive(true);
    }
    for (int i = 0; i < 240; ++i) world.Tick(1.0 / 60.0);  // dialogs and pops settled

    const uint64_t before = kf_bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(before);
    state.SetLabel(onLevels ? "level selection" : "main panel");
    world.scenes().UnloadAll();
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame that switches panels, as Play and Back do, alternately: no picture is painted on the way, so
// the next panel is up on the next frame.
void BM_MenuPanelSwitch(benchmark::State& state) {
    engine::Time::Reset();
    engine::World world;
    engine::EngineServices services;
    kitefight::ContentOptions options;
    options.startScene = kitefight::scenes::Menu;
    kitefight::InstallContent(world, options);
    engine::Random::Seed(7);
    engine::Scene* scene = world.scenes().LoadSceneNow(kitefight::scenes::Menu);
    auto* play = scene->Find("MenuCanvas/MainMenuPanel/PlayMenuButton")->GetComponent<engine::Button>();
    auto* back = scene->Find("MenuCanvas/KiteSelectionPanel/KiteBackButton")->GetComponent<engine::Button>();
    for (int i = 0; i < 240; ++i) world.Tick(1.0 / 60.0);
    bool onMain = true;
    for (auto _ : state) {
        (onMain ? play : back)->onClick.Invoke();
        onMain = !onMain;
        world.Tick(1.0 / 60.0);
    }
    world.scenes().UnloadAll();
}
BENCHMARK(BM_MenuPanelSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
