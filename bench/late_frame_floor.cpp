/*
 * Simulates one frame of cubes riding on turning pictures and cubes being pulled into holes, over
 * flat arrays that the constructor fills. Riding cubes take the front of the world arrays, grouped
 * by parent, and pulled cubes take the tail, so pulled cube i sits at the riding count plus i.
 * Step refreshes the parent matrices, then the riding cubes that read them, then the pulled cubes,
 * and tests holes last because that pass reads the positions and radii the others wrote. Setup,
 * restarts and pull steps draw from one random state, so changing the number or order of draws
 * changes the whole run. The benchmark at the end times Step on its own.
 */
#include "late_frame_floor.h"

#include <algorithm>
#include <cmath>

#include <benchmark/benchmark.h>

namespace pm::bench {

namespace {

constexpr float kCubeRadius = 0.5f;
constexpr float kHoleRadius = 3.0f;
constexpr float kFallDepth = -25.0f;
constexpr float kDropRange = 18.0f;  // the drop range of a size-1 hole

// Moves by at most maxStep and returns the target itself once it is in reach, so a step cannot
// overshoot. The tiny-length test also keeps a near-zero length out of the division.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 delta = to - from;
    const float length = delta.Length();
    if (length <= maxStep || length <= 1e-6f) return to;
    return from + delta * (maxStep / length);
}

}  // namespace

// Setting the low bit keeps the random state from being zero, a value the xorshift in Random01
// could never leave. Seeds 2 and 3 therefore give the same run.
LateFrameFloor::LateFrameFloor(LateFrameCounts counts, uint32_t seed) : mCounts(counts), mRandom(seed | 1u) {
    // Parents and holes are at least one: the cube split below divides by the first, and StartPull
    // takes a remainder by the second.
    const auto parents = static_cast<size_t>(std::max(counts.parents, 1));
    const auto riding = static_cast<size_t>(std::max(counts.riding, 0));
    const auto pulled = static_cast<size_t>(std::max(counts.pulled, 0));
    const auto holes = static_cast<size_t>(std::max(counts.holes, 1));
    const size_t cubes = riding + pulled;

    // Holes on a grid in the middle of the field; rings around the origin pass over them.
    for (size_t h = 0; h < holes; ++h) {
        // Five holes to a row, 14 units apart. Hole 7 gets col 0 and row -0.5, so it lies at x 0,
        // z -7.
        const float col = static_cast<float>(h % 5) - 2.0f, row = static_cast<float>(h / 5) - 1.5f;
        mHoles.push_back({{col * 14.0f, 0, row * 14.0f}, kHoleRadius});
    }
    // Pictures spread over four rings, their cubes in square grids.
    mParentMatrix.assign(parents * 12, 0);
    size_t next = 0;
    for (size_t p = 0; p < parents; ++p) {
        Parent parent{};
        parent.ringCenter = Vec3::Zero();
        parent.ringRadius = 12.0f + 9.0f * static_cast<float>(p % 4);
        parent.angle = Random01() * 6.2831853f;
        parent.angularSpeed = (p % 2 ? 0.3f : -0.25f) * (1.0f + Random01());
        parent.spin = Random01() * 6.2831853f;
        parent.spinSpeed = 0.5f + Random01();
        parent.scale = 1.0f;
        parent.firstCube = static_cast<int>(next);
        // Integer split that leaves no gaps and ends exactly at the riding count. With 1970 cubes
        // and 40 parents the first ends are 49, 98, 147 and 197, so a picture holds 49 or 50
        // cubes.
        const size_t end = riding * (p + 1) / parents;
        parent.cubeCount = static_cast<int>(end - next);
        // Side of the smallest square grid that holds the cubes: 49 need 7, 50 need 8.
        const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(parent.cubeCount)))));
        for (int c = 0; c < parent.cubeCount; ++c) {
            mRidingParent.push_back(static_cast<int>(p));
            mLocalX.push_back(static_cast<float>(c % side) - 0.5f * static_cast<float>(side));
            mLocalY.push_back(0.5f);
            mLocalZ.push_back(static_cast<float>(c / side) - 0.5f * static_cast<float>(side));
            mRadius.push_back(kCubeRadius);
        }
        next = end;
        mParents.push_back(parent);
    }
    mX.assign(cubes, 0);
    mY.assign(cubes, 0);
    mZ.assign(cubes, 0);
    mWorldRadius.assign(cubes, kCubeRadius);
    // All flags start as outside, so a cube already within a hole at the first test counts as an
    // enter.
    mInside.assign(holes * cubes, 0);

    mPullHole.assign(pulled, 0);
    mPullRotation.assign(pulled, Quat::Identity());
    mPullScale.assign(pulled, 1);
    mPullSpeed.assign(pulled, 0);
    mPullTime.assign(pulled, 0);
    mStartDistance.assign(pulled, 0);
    mShrinkLeft.assign(pulled, 0);
    mShrinkSeconds.assign(pulled, 0);
    mFalling.assign(pulled, 0);
    // Needs the holes, the riding count and the sized arrays above.
    for (size_t i = 0; i < pulled; ++i) StartPull(i);
}

// Xorshift step; the top 24 bits divided by 2^24 fit a float exactly, so the result can be 0 but
// never reaches 1.
float LateFrameFloor::Random01() {
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return static_cast<float>(mRandom >> 8) * (1.0f / 16777216.0f);
}

// Puts pulled cube i 20 to 40 units from a random hole, which is outside the drop range, so a pull
// begins by moving in. The shrink timers are left alone because Pull sets them when the fall
// starts.
void LateFrameFloor::StartPull(size_t i) {
    const size_t cube = mRidingParent.size() + i;
    const auto hole = static_cast<size_t>(mRandom % mHoles.size());
    Random01();
    const float angle = Random01() * 6.2831853f, distance = 20.0f + 20.0f * Random01();
    const Vec3 h = mHoles[hole].position;
    mX[cube] = h.x + std::cos(angle) * distance;
    mY[cube] = 0.5f;
    mZ[cube] = h.z + std::sin(angle) * distance;
    mPullHole[i] = static_cast<int>(hole);
    mPullRotation[i] = Quat::Identity();
    mPullScale[i] = 1;
    mPullSpeed[i] = 15.0f + 10.0f * Random01();
    mPullTime[i] = 0;
    mStartDistance[i] = distance;
    mFalling[i] = 0;
}

void LateFrameFloor::MoveParents(float dt) {
    for (size_t p = 0; p < mParents.size(); ++p) {
        Parent& parent = mParents[p];
        parent.angle += parent.angularSpeed * dt;
        parent.spin += parent.spinSpeed * dt;
        const Vec3 origin = parent.ringCenter + Vec3{std::cos(parent.angle) * parent.ringRadius, 0,
                                                     std::sin(parent.angle) * parent.ringRadius};
        const float c = std::cos(parent.spin) * parent.scale, s = std::sin(parent.spin) * parent.scale;
        float* m = &mParentMatrix[p * 12];  // a turn about up, scaled
        // Rows of the matrix, with the scale already in c and s. At a quarter turn c is 0 and s is
        // the scale, so local +x points to world -z.
        m[0] = c, m[1] = 0, m[2] = s, m[3] = origin.x;
        m[4] = 0, m[5] = parent.scale, m[6] = 0, m[7] = origin.y;
        m[8] = -s, m[9] = 0, m[10] = c, m[11] = origin.z;
    }
}

void LateFrameFloor::RidingToWorld() {
    const float* __restrict lx = mLocalX.data();
    const float* __restrict ly = mLocalY.data();
    const float* __restrict lz = mLocalZ.data();
    const float* __restrict lr = mRadius.data();
    float* __restrict xs = mX.data();
    float* __restrict ys = mY.data();
    float* __restrict zs = mZ.data();
    float* __restrict radii = mWorldRadius.data();
    for (size_t p = 0; p < mParents.size(); ++p) {
        const Parent& parent = mParents[p];
        const float* m = &mParentMatrix[p * 12];
        // Copied to locals so that the float writes in the loop cannot force the matrix to be
        // reloaded for each cube.
        const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7], m8 = m[8],
                    m9 = m[9], m10 = m[10], m11 = m[11], scale = parent.scale;
        const auto end = static_cast<size_t>(parent.firstCube + parent.cubeCount);
        for (auto i = static_cast<size_t>(parent.firstCube); i < end; ++i) {
            const float x = lx[i], y = ly[i], z = lz[i];
            xs[i] = m0 * x + m1 * y + m2 * z + m3;
            ys[i] = m4 * x + m5 * y + m6 * z + m7;
            zs[i] = m8 * x + m9 * y + m10 * z + m11;
            radii[i] = lr[i] * scale;
        }
    }
}

void LateFrameFloor::TestHoles() {
    const size_t cubes = mX.size();
    const float* __restrict xs = mX.data();
    const float* __restrict ys = mY.data();
    const float* __restrict zs = mZ.data();
    const float* __restrict radii = mWorldRadius.data();
    for (size_t h = 0; h < mHoles.size(); ++h) {
        const Hole hole = mHoles[h];
        uint8_t* __restrict inside = &mInside[h * cubes];
        int enters = 0;
        for (size_t i = 0; i < cubes; ++i) {
            const float dx = xs[i] - hole.position.x, dy = ys[i] - hole.position.y, dz = zs[i] - hole.position.z;
            const float r = hole.radius + radii[i];
            const uint8_t now = dx * dx + dy * dy + dz * dz <= r * r;
            // Adds 1 only when the cube is inside now and its old flag was 0, without a branch.
            // The old flag must be read before the next line replaces it.
            enters += now & ~inside[i] & 1;
            inside[i] = now;
        }
        mEnters += enters;
    }
}

void LateFrameFloor::Pull(float dt) {
    const size_t first = mRidingParent.size();
    for (size_t i = 0; i < mPullHole.size(); ++i) {
        const size_t cube = first + i;
        const Vec3 hole = mHoles[static_cast<size_t>(mPullHole[i])].position;
        Vec3 p{mX[cube], mY[cube], mZ[cube]};
        // Still valid after the swirl, since a turn about the hole's vertical axis keeps the
        // distance.
        const float d = Distance(p, hole);
        // Swirl: faster as the pull goes on and as the cube comes closer.
        mPullTime[i] += dt;
        // The rate climbs from 20 to 200 degrees per second over the first second, then is scaled
        // by closeness: a cube that began at 40 and is now at 20 turns at up to 400. The floor of
        // 1 on d bounds that factor.
        const float degrees =
            (20.0f + 180.0f * std::min(1.0f, mPullTime[i])) * dt * (mStartDistance[i] / std::max(1.0f, d));
        const Quat turn = Quat::AngleAxis(degrees, Vec3::Up());
        p = hole + turn * (p - hole);
        // Renormalized so rounding does not build up over many small turns.
        mPullRotation[i] = (turn * mPullRotation[i]).Normalized();
        // Move: in, then down once within the drop range.
        const float speed = mPullSpeed[i];
        // The flag latches the fall. Dropping makes d grow again, and without the flag a cube
        // could pass 18 and go back to moving in.
        if (!mFalling[i] && d > kDropRange) {
            p = MoveTowards(p, hole, speed * (0.5f + 0.5f * Random01()) * dt);
        } else {
            if (!mFalling[i]) {
                mFalling[i] = 1;
                // The shrink lasts as long as covering d at full speed would: 18 units at speed 20
                // give 0.9 seconds.
                mShrinkSeconds[i] = d / speed;
                mShrinkLeft[i] = mShrinkSeconds[i];
            }
            p = MoveTowards(p, {p.x, kFallDepth, p.z}, speed * dt);
            // Shrink, eased.
            mShrinkLeft[i] -= dt;
            // k runs from 0 to 1, and clamping the time left stops it passing 1 on the last frame.
            // At k 0.25 the scale is about 0.84, at 0.5 it is 0.5, and at 1 it is 0.
            const float k = 1.0f - std::max(mShrinkLeft[i], 0.0f) / mShrinkSeconds[i];
            mPullScale[i] = 1.0f - k * k * (3.0f - 2.0f * k);
        }
        mX[cube] = p.x;
        mY[cube] = p.y;
        mZ[cube] = p.z;
        mWorldRadius[cube] = kCubeRadius * mPullScale[i];
        // Must follow the write-back above, which would otherwise overwrite the new start
        // position.
        if (mFalling[i] && mShrinkLeft[i] <= 0) {
            ++mSwallowed;
            StartPull(i);
        }
    }
}

void LateFrameFloor::Step(float dt) {
    MoveParents(dt);
    RidingToWorld();
    Pull(dt);
    TestHoles();
}

float LateFrameFloor::Checksum() const {
    float sum = 0;
    // Samples every seventh cube, enough to make the result depend on the arrays at little cost.
    for (size_t i = 0; i < mX.size(); i += 7) sum += mX[i] + mY[i] + mZ[i];
    return sum;
}

namespace {

// The floor alone, at the late field's counts (arg: riding cubes; 630 pulled, 40 pictures).
void BM_LateFrameFloor(benchmark::State& state) {
    LateFrameCounts counts;
    counts.riding = static_cast<int>(state.range(0));
    LateFrameFloor floor(counts);
    // Two simulated seconds untimed, so the pulled cubes are spread over different stages when
    // timing begins.
    for (int i = 0; i < 120; ++i) floor.Step(1.0f / 60.0f);
    for (auto _ : state) {
        floor.Step(1.0f / 60.0f);
        // Makes the compiler treat memory as observed, so the frame's array writes are kept.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(floor.Checksum());
    state.counters["enters_per_frame"] =
        benchmark::Counter(static_cast<double>(floor.Enters()), benchmark::Counter::kAvgIterations);
    state.counters["swallowed_per_frame"] =
        benchmark::Counter(static_cast<double>(floor.Swallowed()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LateFrameFloor)->Arg(1970)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace pm::bench
