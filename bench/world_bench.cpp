// Frame costs of the engine on late-game loads.
#include <benchmark/benchmark.h>

#include "platform/physics/physics.h"
#include "support/busy_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One trigger pass: 10 000 moving bodies against 20 spheres (positions refreshed each pass).
void BM_TriggerPass(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    pm::testing::BusyWorld w(bodies / 100, 100, 20);
    for (int i = 0; i < 10; ++i) w.world.Step(kFrame);
    float t = 0;
    for (auto _ : state) {
        t += kFrame;
        for (size_t g = 0; g < w.groups.size(); ++g) {
            float a = t * 0.5f + static_cast<float>(g);
            w.groups[g]->GetTransform().SetLocalPosition({std::cos(a) * 8, 0, std::sin(a) * 8});
        }
        w.world.Physics().Step();
    }
    state.counters["bodies"] = bodies;
    state.counters["enters"] = static_cast<double>(w.holes[0]->enters);
}
BENCHMARK(BM_TriggerPass)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A whole frame of a world of N objects: updates, one fixed step with triggers, late update.
void BM_WorldStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    pm::testing::BusyWorld w(objects / 100, 99, 20);  // 1 group + 99 bodies = 100 objects
    for (int i = 0; i < 10; ++i) w.world.Step(kFrame);
    for (auto _ : state) w.world.Step(kFrame);
    state.counters["objects"] = w.world.ObjectCount();
}
BENCHMARK(BM_WorldStep)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
