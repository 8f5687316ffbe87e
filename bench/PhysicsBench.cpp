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

// Strings spread over a field as wide as a level with many enemies, and a cast the length of the
// player's string through it: with the grid the cast tests only the boxes along its path, so its
// cost stays nearly flat as boxes are added. Arg 1 = 1 tests every box instead, for comparison.
void BM_Raycast_SpreadBoxes(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    const bool everyBox = state.range(1) != 0;
    World world;
    PhysicsWorld physics;
    world.scenes().Register("PhysicsBench", [](Scene&) {});
    Scene* scene = world.scenes().LoadSceneNow("PhysicsBench");
    const int stringLayer = Layers::Define("EnemyString");
    uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < boxes; ++i) {
        GameObject& object = scene->CreateObject("String");
        object.transform().SetPosition(
            {(next() - 0.5f) * 200.f, 5.f + next() * 20.f, (next() - 0.5f) * 200.f});
        object.transform().SetRotation(Quaternion::Euler(next() * 360.f, next() * 360.f, 0.f));
        object.layer = stringLayer;
        object.AddComponent<BoxCollider>().size = {0.1f, 0.1f, 6.f};
    }
    const int mask = Layers::MaskOf(stringLayer);
    RaycastHit hit;
    int cast = 0;
    int hits = 0;
    physics.Raycast(Ray{{0.f, 0.f, 0.f}, Vector3::Up()}, hit, 30.f, mask);  // the boxes are filed
    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) {
        // From the player's hand up to the kite, at one of a few places over the field.
        const float x = static_cast<float>(cast % 7) * 20.f - 60.f;
        const float z = static_cast<float>(cast % 5) * 20.f - 40.f;
        ++cast;
        const Ray ray{{x, 0.f, z}, Vector3{0.3f, 1.f, 0.2f}.Normalized()};
        const bool found =
            everyBox ? physics.RaycastEveryBox(ray, hit, 30.f, mask) : physics.Raycast(ray, hit, 30.f, mask);
        hits += found ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs/iter"] = kf_bench::AllocationsSince(allocationsBefore);
    state.counters["hit"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.SetLabel(everyBox ? "every box" : "grid");
    world.scenes().UnloadAll();
}
BENCHMARK(BM_Raycast_SpreadBoxes)->ArgsProduct({{100, 1000, 10000}, {0, 1}});

}  // namespace
