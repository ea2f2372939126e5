#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/enabled_list.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

// --- ColorGradient ----------------------------------------------------------------------------

void ColorGradient::SortKeys() {
    std::stable_sort(mKeys.begin(), mKeys.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
}

namespace {

// The gradient at `t` over sorted keys; inlined into the particle loop, which runs it once per
// particle per frame.
inline Color EvaluateKeys(const ColorKey* keys, size_t count, float t) {
    if (count == 0) return Color::White();
    if (t <= keys[0].time) return keys[0].color;
    for (size_t i = 1; i < count; ++i) {
        const ColorKey& b = keys[i];
        if (t <= b.time) {
            const ColorKey& a = keys[i - 1];
            float span = b.time - a.time;
            return span > 0 ? Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys[count - 1].color;
}

}  // namespace

Color ColorGradient::Evaluate(float t) const { return EvaluateKeys(mKeys.data(), mKeys.size(), t); }

// --- ParticleEffect ---------------------------------------------------------------------------

void ParticleEffect::Play() {
    mPlaying = true;
    mCycleOver = false;
    mPlaybackTime = 0;
    mEmitDebt = 0;
    Emit(mEmission.burstCount);
}

void ParticleEffect::Stop() { mPlaying = false; }

namespace {

EnabledList<ParticleEffect>& EffectList() {
    static EnabledList<ParticleEffect> list;
    return list;
}

}  // namespace

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other),
      mMain(other.mMain),
      mEmission(other.mEmission),
      mShape(other.mShape),
      mColorOverLifetime(other.mColorOverLifetime),
      mFields(other.mFields),
      mStride(other.mStride),
      mCapacity(other.mCapacity),
      mAliveCount(other.mAliveCount),
      mPlaying(other.mPlaying),
      mCycleOver(other.mCycleOver),
      mPlaybackTime(other.mPlaybackTime),
      mEmitDebt(other.mEmitDebt),
      mRandomState(other.mRandomState) {}

ParticleEffect::~ParticleEffect() { EffectList().Remove(mListSlot); }

const std::vector<ParticleEffect*>& ParticleEffect::EnabledEffects() { return EffectList().Items(); }

void ParticleEffect::OnEnable() {
    // Update only simulates particles, so a world that is never drawn need not call it at all.
    SetUpdateQuiet(!GetWorld().GetServices().application.drawn);
    EffectList().Add(this, mListSlot);
    if (mMain.playOnAwake) Play();
}

// An inactive effect shows nothing; a pooled effect that comes back starts clean.
void ParticleEffect::OnDisable() {
    EffectList().Remove(mListSlot);
    Stop();
    Clear();
}

void ParticleEffect::Update() {
    // Particles are only ever looked at; with nothing drawing they stay as they are.
    if (!GetWorld().GetServices().application.drawn) return;
    Simulate(GetWorld().GetTime().deltaTime);
}

float ParticleEffect::NextUnit() {
    // Numerical Recipes LCG; the top 24 bits are the well-mixed ones.
    mRandomState = mRandomState * 1664525u + 1013904223u;
    return static_cast<float>(mRandomState >> 8) / 16777216.0f;
}

Vec3 ParticleEffect::RandomDirection() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform around it.
    float z = NextUnit() * 2.0f - 1.0f;
    float angle = NextUnit() * 2.0f * kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Particle ParticleEffect::GetParticle(int index) const {
    const size_t i = static_cast<size_t>(index);
    auto at = [&](Field field) { return FieldData(field)[i]; };
    Particle p;
    p.position = {at(kPosX), at(kPosY), at(kPosZ)};
    p.velocity = {at(kVelX), at(kVelY), at(kVelZ)};
    p.age = at(kAge);
    p.lifetime = at(kLifetime);
    p.size = at(kSize);
    p.startSize = at(kStartSize);
    p.color = {at(kRed), at(kGreen), at(kBlue), at(kAlpha)};
    return p;
}

void ParticleEffect::Reserve(int capacity) {
    const size_t stride = (static_cast<size_t>(capacity) + 3) & ~size_t{3};
    const int keep = std::min(mAliveCount, capacity);
    std::vector<float> fields(kFieldCount * stride);
    for (int f = 0; f < kFieldCount; ++f) {
        const Field field = static_cast<Field>(f);
        std::copy_n(FieldData(field), keep, fields.data() + static_cast<size_t>(f) * stride);
    }
    mFields.swap(fields);
    mStride = stride;
    mCapacity = capacity;
    mAliveCount = keep;
}

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    const int capacity = std::max(0, mMain.maxParticles);
    if (mCapacity != capacity) Reserve(capacity);
    const Transform& t = Object().GetTransform();
    Vec3 origin = t.Position();
    const float scale = std::fabs(t.LossyScale().x);
    Color startTint = mColorOverLifetime.Evaluate(0);
    float* fields[kFieldCount];
    for (int f = 0; f < kFieldCount; ++f) fields[f] = FieldData(static_cast<Field>(f));
    for (int i = 0; i < count && mAliveCount < capacity; ++i) {
        const size_t slot = static_cast<size_t>(mAliveCount++);
        Vec3 position = origin;
        if (mShape.radius > 0) {
            float angle = NextUnit() * 2.0f * kPi;
            position += Vec3{std::cos(angle), 0, std::sin(angle)} * (mShape.radius * scale);
        }
        const Vec3 velocity = (mShape.randomDirection ? RandomDirection() : Vec3::Up()) * mMain.startSpeed;
        const float startSize = mMain.startSize * (mShape.radius > 0 ? scale : 1.0f);
        const Color& c = mMain.startColor;
        fields[kPosX][slot] = position.x;
        fields[kPosY][slot] = position.y;
        fields[kPosZ][slot] = position.z;
        fields[kVelX][slot] = velocity.x;
        fields[kVelY][slot] = velocity.y;
        fields[kVelZ][slot] = velocity.z;
        fields[kAge][slot] = 0;
        fields[kLifetime][slot] = mMain.startLifetime;
        fields[kStartSize][slot] = startSize;
        fields[kSize][slot] = startSize;
        fields[kRed][slot] = c.r * startTint.r;
        fields[kGreen][slot] = c.g * startTint.g;
        fields[kBlue][slot] = c.b * startTint.b;
        fields[kAlpha][slot] = c.a * startTint.a;
    }
}

void ParticleEffect::AgeParticles(float dt) {
    if (mAliveCount == 0) return;  // nothing to age; spares the transform reads
    // The dead go first, the last particle taking each one's place (order is not kept); the
    // newcomer is aged in turn. Only the age and lifetime arrays are read for this.
    float* age = FieldData(kAge);
    const float* lifetime = FieldData(kLifetime);
    int alive = mAliveCount;
    auto ageOne = [&](int& i) {
        age[i] += dt;
        if (age[i] >= lifetime[i]) {
            --alive;
            for (int f = 0; f < kFieldCount; ++f) {
                float* values = FieldData(static_cast<Field>(f));
                values[i] = values[alive];
            }
            return;
        }
        ++i;
    };
    int i = 0;
#if defined(__SSE2__)
    // Four at once while none of the four dies: exactly four turns of the loop below. A group
    // with a death in it goes one at a time, as it would have.
    const __m128 step = _mm_set1_ps(dt);
    while (i + 4 <= alive) {
        const __m128 aged = _mm_add_ps(_mm_loadu_ps(age + i), step);
        if (_mm_movemask_ps(_mm_cmpge_ps(aged, _mm_loadu_ps(lifetime + i))) == 0) {
            _mm_storeu_ps(age + i, aged);
            i += 4;
            continue;
        }
        for (const int groupEnd = i + 4; i < alive && i < groupEnd;) ageOne(i);
    }
#endif
    while (i < alive) ageOne(i);
    mAliveCount = alive;
    if (alive > 0) MoveAndTint(dt);
}

namespace {

// What one frame does to every particle of an effect.
struct FrameStep {
    float dt;
    bool drifts;
    Vec3 centre;
    Quat turn;
    float inward;
    float sizeGrowth;
    Color startColor;
    bool whiteStart;  // startColor is exactly white
    const ColorKey* keys;
    size_t keyCount;
};

struct FieldPointers {
    float *px, *py, *pz, *vx, *vy, *vz, *age, *lifetime, *size, *startSize, *r, *g, *b, *a;
};

// One particle; the four-wide path below does exactly these operations in this order, so both
// give the same bits.
[[maybe_unused]] inline void StepOne(const FrameStep& s, const FieldPointers& f, size_t i) {
    f.px[i] += f.vx[i] * s.dt;
    f.py[i] += f.vy[i] * s.dt;
    f.pz[i] += f.vz[i] * s.dt;
    if (s.drifts) {
        Vec3 offset = s.turn * Vec3{f.px[i] - s.centre.x, 0, f.pz[i] - s.centre.z};
        float rx = offset.x, rz = offset.z;
        float distance = std::sqrt(rx * rx + rz * rz);
        float keep = distance > 1e-6f ? std::max(0.0f, distance - s.inward) / distance : 0.0f;
        f.px[i] = s.centre.x + rx * keep;
        f.pz[i] = s.centre.z + rz * keep;
    }
    const float life = f.lifetime[i] > 0 ? f.age[i] / f.lifetime[i] : 1.0f;
    f.size[i] = f.startSize[i] * (1.0f + s.sizeGrowth * life);
    const Color tint = EvaluateKeys(s.keys, s.keyCount, life);
    f.r[i] = s.startColor.r * tint.r;
    f.g[i] = s.startColor.g * tint.g;
    f.b[i] = s.startColor.b * tint.b;
    f.a[i] = s.startColor.a * tint.a;
}

#if defined(__SSE2__)

struct Tint4 {
    __m128 r, g, b, a;
};

inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

inline Tint4 Splat(Color c) { return {_mm_set1_ps(c.r), _mm_set1_ps(c.g), _mm_set1_ps(c.b), _mm_set1_ps(c.a)}; }

// EvaluateKeys for four ages: the segments from the last down to the first, each taking the
// lanes at or before its end, leave every lane with the first segment that holds it. Keys rise,
// so once no lane is at or before a segment's end none is before an earlier one's either.
inline Tint4 EvaluateKeys4(const ColorKey* keys, size_t count, __m128 t) {
    if (count == 0) return Splat(Color::White());
    Tint4 tint = Splat(keys[count - 1].color);
    for (size_t i = count - 1; i >= 1; --i) {
        const ColorKey& a = keys[i - 1];
        const ColorKey& b = keys[i];
        const __m128 inside = _mm_cmple_ps(t, _mm_set1_ps(b.time));
        const int lanes = _mm_movemask_ps(inside);
        if (lanes == 0) return tint;
        const float span = b.time - a.time;
        Tint4 segment = Splat(b.color);
        if (span > 0) {
            // t - (+0) and t / 1 are t itself, so a segment over the whole life skips both.
            __m128 k = t;
            if (FloatBits(a.time) != 0) k = _mm_sub_ps(k, _mm_set1_ps(a.time));
            if (span != 1) k = _mm_div_ps(k, _mm_set1_ps(span));
            auto lerp = [&](float from, float to) {
                return _mm_add_ps(_mm_set1_ps(from), _mm_mul_ps(_mm_set1_ps(to - from), k));
            };
            segment = {lerp(a.color.r, b.color.r), lerp(a.color.g, b.color.g), lerp(a.color.b, b.color.b),
                       lerp(a.color.a, b.color.a)};
        }
        tint = lanes == 0xF ? segment
                            : Tint4{Select(inside, segment.r, tint.r), Select(inside, segment.g, tint.g),
                                    Select(inside, segment.b, tint.b), Select(inside, segment.a, tint.a)};
    }
    const __m128 before = _mm_cmple_ps(t, _mm_set1_ps(keys[0].time));
    if (_mm_movemask_ps(before) == 0) return tint;
    const Tint4 first = Splat(keys[0].color);
    return {Select(before, first.r, tint.r), Select(before, first.g, tint.g), Select(before, first.b, tint.b),
            Select(before, first.a, tint.a)};
}

// Four particles from `i` (the arrays are padded to a multiple of four, so a last group may run
// over dead slots; nothing reads those).
inline void StepFour(const FrameStep& s, const FieldPointers& f, size_t i) {
    const __m128 dt = _mm_set1_ps(s.dt);
    __m128 px = _mm_add_ps(_mm_loadu_ps(f.px + i), _mm_mul_ps(_mm_loadu_ps(f.vx + i), dt));
    const __m128 py = _mm_add_ps(_mm_loadu_ps(f.py + i), _mm_mul_ps(_mm_loadu_ps(f.vy + i), dt));
    __m128 pz = _mm_add_ps(_mm_loadu_ps(f.pz + i), _mm_mul_ps(_mm_loadu_ps(f.vz + i), dt));
    if (s.drifts) {
        const __m128 cx = _mm_set1_ps(s.centre.x), cz = _mm_set1_ps(s.centre.z);
        const __m128 ux = _mm_set1_ps(s.turn.x), uy = _mm_set1_ps(s.turn.y), uz = _mm_set1_ps(s.turn.z);
        const __m128 w = _mm_set1_ps(s.turn.w), two = _mm_set1_ps(2.0f), zero = _mm_setzero_ps();
        const __m128 ox = _mm_sub_ps(px, cx), oy = zero, oz = _mm_sub_ps(pz, cz);
        // turn * offset, as Quat * Vec3 does it: t = 2 (u x v); v + w t + u x t.
        const __m128 tx = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(uy, oz), _mm_mul_ps(uz, oy)), two);
        const __m128 ty = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(uz, ox), _mm_mul_ps(ux, oz)), two);
        const __m128 tz = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(ux, oy), _mm_mul_ps(uy, ox)), two);
        const __m128 rx =
            _mm_add_ps(_mm_add_ps(ox, _mm_mul_ps(tx, w)), _mm_sub_ps(_mm_mul_ps(uy, tz), _mm_mul_ps(uz, ty)));
        const __m128 rz =
            _mm_add_ps(_mm_add_ps(oz, _mm_mul_ps(tz, w)), _mm_sub_ps(_mm_mul_ps(ux, ty), _mm_mul_ps(uy, tx)));
        const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(rx, rx), _mm_mul_ps(rz, rz)));
        // max(x, 0) gives 0 for NaN and -0 as std::max(0.0f, x) does.
        __m128 keep = _mm_div_ps(_mm_max_ps(_mm_sub_ps(distance, _mm_set1_ps(s.inward)), zero), distance);
        keep = _mm_and_ps(_mm_cmpgt_ps(distance, _mm_set1_ps(1e-6f)), keep);
        px = _mm_add_ps(cx, _mm_mul_ps(rx, keep));
        pz = _mm_add_ps(cz, _mm_mul_ps(rz, keep));
    }
    _mm_storeu_ps(f.px + i, px);
    _mm_storeu_ps(f.py + i, py);
    _mm_storeu_ps(f.pz + i, pz);
    const __m128 lifetime = _mm_loadu_ps(f.lifetime + i);
    const __m128 life = Select(_mm_cmpgt_ps(lifetime, _mm_setzero_ps()), _mm_div_ps(_mm_loadu_ps(f.age + i), lifetime),
                               _mm_set1_ps(1.0f));
    const __m128 growth = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(_mm_set1_ps(s.sizeGrowth), life));
    _mm_storeu_ps(f.size + i, _mm_mul_ps(_mm_loadu_ps(f.startSize + i), growth));
    Tint4 tint = EvaluateKeys4(s.keys, s.keyCount, life);
    if (!s.whiteStart) {
        // 1 * x is x: a white start colour leaves the tint as it is.
        const Tint4 c = Splat(s.startColor);
        tint = {_mm_mul_ps(c.r, tint.r), _mm_mul_ps(c.g, tint.g), _mm_mul_ps(c.b, tint.b), _mm_mul_ps(c.a, tint.a)};
    }
    _mm_storeu_ps(f.r + i, tint.r);
    _mm_storeu_ps(f.g + i, tint.g);
    _mm_storeu_ps(f.b + i, tint.b);
    _mm_storeu_ps(f.a + i, tint.a);
}

#endif

}  // namespace

void ParticleEffect::MoveAndTint(float dt) {
    FrameStep s{};
    s.dt = dt;
    s.drifts = mShape.orbitSpeed != 0 || mShape.inwardSpeed != 0;
    if (s.drifts) {
        const Transform& t = Object().GetTransform();
        s.centre = t.Position();
        const float scaleX = t.LossyScale().x;
        const float mirror = scaleX < 0 ? -1.0f : 1.0f;
        // The same turn a cube pulled by a hole makes, so the swirl and the cubes go one way.
        s.turn = Quat::AngleAxis(mShape.orbitSpeed * mirror * dt, Vec3::Up());
        s.inward = mShape.inwardSpeed * std::fabs(scaleX) * dt;
    }
    s.sizeGrowth = mMain.endSizeScale - 1.0f;
    s.startColor = mMain.startColor;
    s.whiteStart = mMain.startColor == Color::White();
    s.keys = mColorOverLifetime.Keys().data();
    s.keyCount = mColorOverLifetime.Keys().size();
    const FieldPointers f{FieldData(kPosX), FieldData(kPosY),      FieldData(kPosZ), FieldData(kVelX),
                          FieldData(kVelY), FieldData(kVelZ),      FieldData(kAge),  FieldData(kLifetime),
                          FieldData(kSize), FieldData(kStartSize), FieldData(kRed),  FieldData(kGreen),
                          FieldData(kBlue), FieldData(kAlpha)};
    const size_t alive = static_cast<size_t>(mAliveCount);
    if (mMain.gravity != 0) {
        float* vy = FieldData(kVelY);
        const float pull = mMain.gravity * dt;
        for (size_t i = 0; i < alive; ++i) vy[i] -= pull;
    }
#if defined(__SSE2__)
    for (size_t i = 0; i < alive; i += 4) StepFour(s, f, i);
#else
    for (size_t i = 0; i < alive; ++i) StepOne(s, f, i);
#endif
}

void ParticleEffect::Simulate(float seconds) {
    float dt = seconds * mMain.simulationSpeed;
    if (dt <= 0) return;
    AgeParticles(dt);
    if (IsEmitting()) EmitOverTime(dt);
    if (mCycleOver && mAliveCount == 0) mPlaying = false;  // a finished one-shot ends itself
}

void ParticleEffect::EmitOverTime(float dt) {
    // Emit across cycle ends so a looping effect keeps its rate and bursts at each new cycle.
    float remaining = dt;
    while (remaining > 0 && !mCycleOver) {
        float cycleLeft = std::max(0.0f, mMain.duration - mPlaybackTime);
        float step = std::min(remaining, cycleLeft);
        mPlaybackTime += step;
        remaining -= step;
        mEmitDebt += mEmission.rateOverTime * step;
        int due = static_cast<int>(mEmitDebt);
        mEmitDebt -= static_cast<float>(due);
        Emit(due);
        if (mPlaybackTime < mMain.duration) break;
        if (!mMain.looping || mMain.duration <= 0) {
            mCycleOver = true;
        } else {
            mPlaybackTime = 0;
            Emit(mEmission.burstCount);
        }
    }
}

}  // namespace pm
