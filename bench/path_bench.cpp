// Cost of walking a ring path: the shape a hole's ring of riders uses (20 anchors, radius
// 100 local units, closed), queried at scattered distances so the search is not cached.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/animation/bezier_path.h"

namespace {

pm::BezierPath MakeRing() {
    std::vector<pm::Vec3> anchors;
    for (int i = 0; i < 20; ++i) {
        float a = 2.0f * pm::kPi * static_cast<float>(i) / 20.0f;
        anchors.push_back({100.0f * std::cos(a), 0.0f, 100.0f * std::sin(a)});
    }
    return pm::BezierPath(anchors, true);
}

// Distances spread over several laps, forwards and backwards.
std::vector<float> Distances(float length) {
    std::vector<float> d(1024);
    uint32_t state = 12345u;
    for (float& v : d) {
        state = state * 1664525u + 1013904223u;
        v = (static_cast<float>(state >> 8) / 16777216.0f * 6.0f - 3.0f) * length;
    }
    return d;
}

template <class Query>
void RunQueries(benchmark::State& state, pm::EndOfPath end, Query query) {
    pm::BezierPath ring = MakeRing();
    std::vector<float> distances = Distances(ring.Length());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query(ring, distances[i], end));
        i = (i + 1) & (distances.size() - 1);
    }
    state.counters["vertices"] = static_cast<double>(ring.VertexCount());
}

void BM_PathPointAtDistance(benchmark::State& state) {
    RunQueries(state, static_cast<pm::EndOfPath>(state.range(0)),
               [](const pm::BezierPath& p, float d, pm::EndOfPath e) { return p.PointAtDistance(d, e); });
}
BENCHMARK(BM_PathPointAtDistance)
    ->ArgName("end")
    ->Arg(static_cast<int>(pm::EndOfPath::Loop))
    ->Arg(static_cast<int>(pm::EndOfPath::Reverse))
    ->Arg(static_cast<int>(pm::EndOfPath::Stop));

void BM_PathRotationAtDistance(benchmark::State& state) {
    RunQueries(state, pm::EndOfPath::Loop,
               [](const pm::BezierPath& p, float d, pm::EndOfPath e) { return p.RotationAtDistance(d, e); });
}
BENCHMARK(BM_PathRotationAtDistance);

// Rebuilding happens when content or an upgrade reshapes a ring, not per frame.
void BM_PathBuild(benchmark::State& state) {
    for (auto _ : state) {
        pm::BezierPath ring = MakeRing();
        benchmark::DoNotOptimize(ring.Length());
    }
}
BENCHMARK(BM_PathBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
