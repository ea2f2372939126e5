// Cost of one frame of the tween facility with many running tweens.
// Time per iteration = one TweenManager::Update = one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation/tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// 10 000 float tweens, endless yoyo so they keep running, writing into a flat array.
void BM_FloatTweensPerFrame(benchmark::State& state) {
    pm::TweenManager tweens;
    tweens.Reserve(kTweens);
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        tweens
            .To(
                {}, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * i)
            .SetLoops(-1, pm::LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);  // starts them all (reads start values)
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = kTweens;
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatTweensPerFrame)->Unit(benchmark::kMicrosecond);

// What a "move a transform's position" shortcut costs: a live target id checked every frame,
// getter/setter through a pointer to an object with a Vec3 position.
struct FakeTransform {
    pm::Vec3 position;
    pm::Quat rotation;
    pm::Vec3 scale = pm::Vec3::One();
};

void BM_PositionTweensPerFrame(benchmark::State& state) {
    pm::TweenManager tweens;
    tweens.Reserve(kTweens);
    std::vector<FakeTransform> transforms(kTweens);
    std::vector<pm::ObjectId> ids(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        ids[i] = pm::ObjectId::Create();
        FakeTransform* t = &transforms[i];
        tweens
            .To(
                ids[i], [t] { return t->position; }, [t](pm::Vec3 p) { t->position = p; },
                pm::Vec3{float(i % 100), 1.0f, float(i / 100)}, 0.5f + 0.0001f * i)
            .SetEase(pm::Ease::OutQuad)
            .SetLoops(-1, pm::LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(transforms.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = kTweens;
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (pm::ObjectId id : ids) pm::ObjectId::Release(id);
}
BENCHMARK(BM_PositionTweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
