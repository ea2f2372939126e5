// ParticleEffect: a small emitter simulated on the CPU, so a renderer has particles to draw and
// headless runs can see what an effect is doing.
//
// Particles start at the object's world position, fly off in a random direction at the start
// speed and live in world space. Time is the world's scaled delta times the effect's simulation
// speed, so a paused game freezes effects too. The random source is the effect's own, seeded,
// never the clock: the same frames give the same particles.
//
// States:
//   IsEmitting()  new particles are being made: played, not stopped, inside the duration (or looping)
//   IsPlaying()   played and not stopped, and either emitting or with particles still alive;
//                 a non-looping effect ends by itself once its duration is over and its last
//                 particle has died
//   Stop()        ends emitting at once; particles already out live their lifetime
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

struct ParticleMain {
    float duration = 5;       // seconds of one emission cycle
    bool looping = true;      // start a new cycle when one ends
    float startLifetime = 5;  // seconds each particle lives
    float startSpeed = 5;     // world units per second
    float startSize = 1;      // world units
    Color startColor = Color::White();
    float simulationSpeed = 1;  // 1 = normal, 0.5 = half speed
    int maxParticles = 1000;    // alive at once; further emits are dropped
    bool playOnAwake = true;    // play each time the object becomes active
    float endSizeScale = 1;     // size at the end of a particle's life, times its start size
    float gravity = 0;          // world units per second squared pulling particles down
};

// Where particles are born and how they drift besides their start velocity. The defaults are a
// point source with no drift. A ring of a hole uses the circle and the orbit: particles born on
// the rim circle the centre and spiral inwards, a swirl that reads as "falling in".
struct ParticleShape {
    float radius = 0;             // born on a circle in the horizontal plane, world units times
                                  // the object's scale; 0 = at the object's position
    float orbitSpeed = 0;         // degrees per second about the vertical axis through the object;
                                  // a negative x scale of the object (a mirrored ring) turns it back
    float inwardSpeed = 0;        // world units per second towards that axis, times the object's scale
    bool randomDirection = true;  // start velocity in a random direction; false = straight up
};

struct ParticleEmission {
    float rateOverTime = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at the start of each cycle
};

struct ColorKey {
    float time = 0;  // 0..1 of a particle's life
    Color color;
};

// Piecewise-linear colour over 0..1. No keys = white, i.e. the start colour is kept as it is.
class ColorGradient {
public:
    ColorGradient() = default;
    ColorGradient(std::initializer_list<ColorKey> keys) : mKeys(keys) { SortKeys(); }
    void SetKeys(std::vector<ColorKey> keys) {
        mKeys = std::move(keys);
        SortKeys();
    }
    const std::vector<ColorKey>& Keys() const { return mKeys; }
    Color Evaluate(float t) const;

private:
    void SortKeys();
    std::vector<ColorKey> mKeys;
};

struct Particle {
    Vec3 position;  // world
    Vec3 velocity;  // world units per second
    float age = 0;  // seconds
    float lifetime = 1;
    float size = 1;       // current, world units
    float startSize = 1;  // at birth, world units
    Color color;          // start colour times the gradient at the current age
};

class ParticleEffect final : public Component {
    PM_COMPONENT(ParticleEffect)
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleMain& main) : mMain(main) {}
    // The copy is a new effect: it lists itself when it is enabled.
    ParticleEffect(const ParticleEffect& other);
    ~ParticleEffect() override;

    // Every active and enabled effect of every world, in no particular order (check
    // GetWorld()); what a renderer draws particles from.
    static const std::vector<ParticleEffect*>& EnabledEffects();

    const ParticleMain& Main() const { return mMain; }
    void SetMain(const ParticleMain& main) { mMain = main; }
    const ParticleShape& Shape() const { return mShape; }
    void SetShape(const ParticleShape& shape) { mShape = shape; }
    const ParticleEmission& Emission() const { return mEmission; }
    void SetEmission(const ParticleEmission& emission) { mEmission = emission; }
    const ColorGradient& ColorOverLifetime() const { return mColorOverLifetime; }
    void SetColorOverLifetime(ColorGradient gradient) { mColorOverLifetime = std::move(gradient); }
    void SetRandomSeed(uint32_t seed) { mRandomState = seed; }

    // Restarts the cycle from its beginning. Particles already out live on (Clear() first for
    // a clean start).
    void Play();
    void Stop();
    void Clear() { mAliveCount = 0; }
    // Makes `count` particles now, whether playing or not.
    void Emit(int count);

    bool IsPlaying() const { return mPlaying; }
    bool IsEmitting() const { return mPlaying && !mCycleOver; }
    // Seconds into the current cycle, in simulated time.
    float PlaybackTime() const { return mPlaybackTime; }

    int AliveCount() const { return mAliveCount; }
    // A copy of alive particle `index` (0 .. AliveCount() - 1).
    Particle GetParticle(int index) const;

    // What a renderer reads of the alive particles, as the arrays they are kept in (index 0 ..
    // count - 1; valid until the effect next changes). Each array may be read on to the next
    // multiple of four, for four-wide loads; what lies past count is meaningless.
    struct DrawView {
        int count = 0;
        const float *x, *y, *z;  // world position
        const float* size;       // world units
        const float *red, *green, *blue, *alpha;
    };
    DrawView GetDrawView() const {
        return {mAliveCount,     FieldData(kPosX),  FieldData(kPosY), FieldData(kPosZ), FieldData(kSize),
                FieldData(kRed), FieldData(kGreen), FieldData(kBlue), FieldData(kAlpha)};
    }

    // Advances by `seconds` of game time (scaled by the simulation speed). Update calls this
    // with the world's delta; tools may call it directly.
    void Simulate(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float NextUnit();  // [0, 1)
    Vec3 RandomDirection();
    void AgeParticles(float dt);
    void MoveAndTint(float dt);  // the alive particles' position, size and colour after `dt`
    void EmitOverTime(float dt);
    void Reserve(int capacity);

    // Particles are stored a field at a time (one array per field, each mStride long), so a
    // frame walks them in long runs and four at once where the processor allows.
    enum Field : int {
        kPosX,
        kPosY,
        kPosZ,
        kVelX,
        kVelY,
        kVelZ,
        kAge,
        kLifetime,
        kSize,
        kStartSize,
        kRed,
        kGreen,
        kBlue,
        kAlpha,
        kFieldCount
    };
    float* FieldData(Field field) { return mFields.data() + static_cast<size_t>(field) * mStride; }
    const float* FieldData(Field field) const { return mFields.data() + static_cast<size_t>(field) * mStride; }

    ParticleMain mMain;
    ParticleEmission mEmission;
    ParticleShape mShape;
    ColorGradient mColorOverLifetime;
    std::vector<float> mFields;  // kFieldCount arrays of mStride; the first mAliveCount are alive
    size_t mStride = 0;          // maxParticles rounded up to a multiple of four
    int mCapacity = 0;           // maxParticles when the arrays were last sized
    int mAliveCount = 0;
    bool mPlaying = false;
    bool mCycleOver = false;
    float mPlaybackTime = 0;
    float mEmitDebt = 0;  // fractional particles owed by rateOverTime
    uint32_t mRandomState = 0x9E3779B9u;
    int mListSlot = -1;  // index in the enabled list; -1 = not listed
};

}  // namespace pm
