#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/render/enabled_list.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace pm {

// --- ColorGradient ----------------------------------------------------------------------------

void ColorGradient::SortKeys() {
    std::stable_sort(mKeys.begin(), mKeys.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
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
      mParticles(other.mParticles),
      mAliveCount(other.mAliveCount),
      mPlaying(other.mPlaying),
      mCycleOver(other.mCycleOver),
      mPlaybackTime(other.mPlaybackTime),
      mEmitDebt(other.mEmitDebt),
      mRandomState(other.mRandomState) {}

ParticleEffect::~ParticleEffect() { EffectList().Remove(mListSlot); }

const std::vector<ParticleEffect*>& ParticleEffect::EnabledEffects() { return EffectList().Items(); }

void ParticleEffect::OnEnable() {
    EffectList().Add(this, mListSlot);
    if (mMain.playOnAwake) Play();
}

// An inactive effect shows nothing; a pooled effect that comes back starts clean.
void ParticleEffect::OnDisable() {
    EffectList().Remove(mListSlot);
    Stop();
    Clear();
}

void ParticleEffect::Update() { Simulate(GetWorld().GetTime().deltaTime); }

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

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    size_t capacity = static_cast<size_t>(std::max(0, mMain.maxParticles));
    if (mParticles.size() != capacity) {
        mParticles.resize(capacity);
        mAliveCount = std::min(mAliveCount, static_cast<int>(capacity));
    }
    const Transform& t = Object().GetTransform();
    Vec3 origin = t.Position();
    const float scale = std::fabs(t.LossyScale().x);
    Color startTint = mColorOverLifetime.Evaluate(0);
    for (int i = 0; i < count && mAliveCount < static_cast<int>(capacity); ++i) {
        Particle& p = mParticles[static_cast<size_t>(mAliveCount++)];
        p.position = origin;
        if (mShape.radius > 0) {
            float angle = NextUnit() * 2.0f * kPi;
            p.position += Vec3{std::cos(angle), 0, std::sin(angle)} * (mShape.radius * scale);
        }
        p.velocity = (mShape.randomDirection ? RandomDirection() : Vec3::Up()) * mMain.startSpeed;
        p.age = 0;
        p.lifetime = mMain.startLifetime;
        p.startSize = mMain.startSize * (mShape.radius > 0 ? scale : 1.0f);
        p.size = p.startSize;
        const Color& c = mMain.startColor;
        p.color = {c.r * startTint.r, c.g * startTint.g, c.b * startTint.b, c.a * startTint.a};
    }
}

void ParticleEffect::AgeParticles(float dt) {
    if (mAliveCount == 0) return;  // nothing to age; spares the transform reads
    const Color c = mMain.startColor;
    const Transform& t = Object().GetTransform();
    const bool drifts = mShape.orbitSpeed != 0 || mShape.inwardSpeed != 0;
    Vec3 centre;
    Quat turn;
    float inward = 0;
    if (drifts) {
        centre = t.Position();
        const float scaleX = t.LossyScale().x;
        const float mirror = scaleX < 0 ? -1.0f : 1.0f;
        // The same turn a cube pulled by a hole makes, so the swirl and the cubes go one way.
        turn = Quat::AngleAxis(mShape.orbitSpeed * mirror * dt, Vec3::Up());
        inward = mShape.inwardSpeed * std::fabs(scaleX) * dt;
    }
    const float sizeGrowth = mMain.endSizeScale - 1.0f;
    const ColorKey* keys = mColorOverLifetime.Keys().data();
    const size_t keyCount = mColorOverLifetime.Keys().size();
    Particle* particles = mParticles.data();
    int alive = mAliveCount;
    for (int i = 0; i < alive;) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles[--alive];  // order is not kept
            continue;
        }
        p.position += p.velocity * dt;
        if (drifts) {
            Vec3 offset = turn * Vec3{p.position.x - centre.x, 0, p.position.z - centre.z};
            float rx = offset.x, rz = offset.z;
            float distance = std::sqrt(rx * rx + rz * rz);
            float keep = distance > 1e-6f ? std::max(0.0f, distance - inward) / distance : 0.0f;
            p.position.x = centre.x + rx * keep;
            p.position.z = centre.z + rz * keep;
        }
        const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        p.size = p.startSize * (1.0f + sizeGrowth * life);
        const Color tint = EvaluateKeys(keys, keyCount, life);
        p.color.r = c.r * tint.r;
        p.color.g = c.g * tint.g;
        p.color.b = c.b * tint.b;
        p.color.a = c.a * tint.a;
        ++i;
    }
    mAliveCount = alive;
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
