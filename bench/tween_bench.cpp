// Cost of one frame of the tween facility with many running tweens.
// Time per iteration = one TweenManager::Update = one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/animation/tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// The timed loop every benchmark here shares: one Update a frame, writing into `written`.
template <typename T>
void TimeFrames(benchmark::State& state, pm::TweenManager& tweens, T* written) {
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = kTweens;
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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
    TimeFrames(state, tweens, values.data());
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
    TimeFrames(state, tweens, transforms.data());
    for (pm::ObjectId id : ids) pm::ObjectId::Release(id);
}
BENCHMARK(BM_PositionTweensPerFrame)->Unit(benchmark::kMicrosecond);

// What the game's tweens look like late in a run: each plays forward once (speed changes,
// pops, moves) on a live target, and slots freed by finished tweens are taken again in no
// particular order, so the walk meets them scattered over their blocks. Half the tweens here
// sit in reused slots; the targets' ids are spread over the id table.
void BM_ScatteredOneShotTweensPerFrame(benchmark::State& state) {
    pm::TweenManager tweens;
    tweens.Reserve(2 * kTweens);
    std::vector<float> values(2 * kTweens, 0.0f);
    std::vector<pm::ObjectId> ids(8 * kTweens);
    for (pm::ObjectId& id : ids) id = pm::ObjectId::Create();
    std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
    auto make = [&](int i) {
        float* v = &values[static_cast<size_t>(i)];
        return tweens
            .To(
                ids[static_cast<size_t>(i)], [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0e6f)
            .SetEase(pm::Ease::Linear);
    };
    std::vector<pm::TweenHandle> first;
    for (int i = 0; i < kTweens; ++i) first.push_back(make(i));
    std::shuffle(first.begin(), first.end(), std::mt19937(7));
    for (int i = 0; i < kTweens / 2; ++i) first[static_cast<size_t>(i)].Kill();
    tweens.Update(kFrame, kFrame);  // frees the killed slots
    for (int i = kTweens; i < kTweens + kTweens / 2; ++i) make(i);
    tweens.Update(kFrame, kFrame);  // starts them all (reads start values)
    TimeFrames(state, tweens, values.data());
    for (pm::ObjectId id : ids) pm::ObjectId::Release(id);
}
BENCHMARK(BM_ScatteredOneShotTweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
