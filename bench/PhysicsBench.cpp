#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// 100 thin string-like boxes spread over a 10 x 10 grid in front of the ray, each turned
// differently; the ray along +z crosses several of them and must report the nearest.
void BM_Raycast_100Boxes(benchmark::State& state) {
    World world;
    PhysicsWorld physics;
    world.scenes().Register("PhysicsBench", [](Scene&) {});
    Scene* scene = world.scenes().LoadSceneNow("PhysicsBench");
    const int stringLayer = Layers::Define("EnemyString");
    for (int i = 0; i < 100; ++i) {
        GameObject& object = scene->CreateObject("Box");
        const float x = static_cast<float>(i % 10) - 4.5f;
        const float y = static_cast<float>(i / 10) - 4.5f;
        object.transform().SetPosition({x * 0.3f, y * 0.3f, 20.f + static_cast<float>(i)});
        object.transform().SetRotation(
            Quaternion::Euler(static_cast<float>(i * 37 % 360), static_cast<float>(i * 53 % 360), 0.f));
        object.layer = stringLayer;
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = {0.1f, 0.1f, 6.f};
    }
    const Ray ray{{0.f, 0.f, 0.f}, Vector3::Forward()};
    const int mask = Layers::MaskOf(stringLayer);

    RaycastHit hit;
    int hits = 0;
    physics.Raycast(ray, hit, 200.f, mask, QueryTriggerInteraction::Collide);  // the boxes are filed
    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) {
        const bool found = physics.Raycast(ray, hit, 200.f, mask, QueryTriggerInteraction::Collide);
        hits += found ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs/iter"] = kf_bench::AllocationsSince(allocationsBefore);
    state.counters["hit"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    world.scenes().UnloadAll();
}
BENCHMARK(BM_Raycast_100Boxes);

}  // namespace
