#include "feedback/merge_burst.h"

#include <cstdio>

#include "feedback/ring_waves.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "holes/size_hole_effect.h"
#include "platform/render/particle_effect.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr Color kFallbackColor{1.0f, 0.84f, 0.3f, 1.0f};  // gold, for a hole without ring colours
constexpr float kAboveRim = 0.05f;                        // world units over the hole's rim
constexpr int kSparksPerBurst = 56;

// The colour the hole's ring starts its gradient with at the hole's level.
Color RingColorOf(const Hole& hole) {
    const int index = hole.Level() - 1;
    for (const SizeHoleEffect* effect : hole.SizeHoleEffects) {
        if (!effect || index < 0 || index >= static_cast<int>(effect->gradientColors.size())) continue;
        const auto& keys = effect->gradientColors[static_cast<size_t>(index)].Keys();
        if (!keys.empty()) return keys.front().color.WithAlpha(1);
    }
    return kFallbackColor;
}

void SetUpSparks(ParticleEffect& sparks) {
    ParticleMain main;
    main.duration = 0.1f;
    main.looping = false;
    main.playOnAwake = false;
    main.startLifetime = 0.8f;
    main.startSpeed = 2;
    main.startSize = 1.3f;
    main.endSizeScale = 0.2f;
    main.maxParticles = kSparksPerBurst;
    sparks.SetMain(main);
    sparks.SetEmission({0, kSparksPerBurst});
    // White-hot at birth, the level's colour as they fly, gone at the end (times the start colour).
    sparks.SetColorOverLifetime(
        ColorGradient{{{0.0f, Color::White()}, {0.7f, Color::White()}, {1.0f, Color::White().WithAlpha(0)}}});
    ParticleShape shape;
    shape.orbitSpeed = 140;
    shape.randomDirection = true;
    sparks.SetShape(shape);
}

}  // namespace

void MergeBurst::Start() {
    World& world = GetWorld();
    for (int i = 0; i < kSparkCapacity; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Sparks%d", i);
        GameObject& object = world.CreateObject(name, &GetTransform());
        auto& sparks = object.AddComponent<ParticleEffect>();
        SetUpSparks(sparks);
        sparks.SetRandomSeed(0x4D455247u + static_cast<uint32_t>(i));  // its own: never the game's source
        mSparks[static_cast<size_t>(i)] = &sparks;
    }
    if (Holes) {
        Holes->OnHoleLevelRaised.Subscribe(this, &MergeBurst::OnHoleLevelRaised);
        mSubscribed = Holes;
    }
}

void MergeBurst::OnDestroy() {
    if (HoleManager* holes = mSubscribed.Get())
        holes->OnHoleLevelRaised.Unsubscribe(this, &MergeBurst::OnHoleLevelRaised);
}

void MergeBurst::OnHoleLevelRaised(Hole& hole) {
    if (!IsActiveAndEnabled()) return;
    const Color color = RingColorOf(hole);
    const float rim = 2 * hole.GetHoleRadius();  // the rim's diameter at the new level
    Vec3 at = hole.GetTransform().Position();
    at.y += kAboveRim;
    if (Waves && rim > 0) {
        RingWave wave;
        wave.position = at;
        wave.follow = &hole.Object();
        wave.color = color;
        wave.fromDiameter = rim * 0.9f;
        wave.toDiameter = rim * kWaveReach;
        wave.seconds = kWaveSeconds;
        Waves->Spawn(wave);
        // A second, paler ring just behind the first: reads as a shock rather than a hoop.
        wave.color = Color::White().WithAlpha(0.7f);
        wave.toDiameter = rim * (kWaveReach - 0.6f);
        wave.delay = 0.12f;
        Waves->Spawn(wave);
    }
    ParticleEffect* sparks = mSparks[static_cast<size_t>(mNextSpark)];
    mNextSpark = (mNextSpark + 1) % kSparkCapacity;
    if (!sparks) return;
    ParticleMain main = sparks->Main();
    main.startColor = color;
    main.startSpeed = rim * 1.6f;  // out past the first ring in their lifetime
    main.startSize = rim * 0.07f;
    sparks->SetMain(main);
    ParticleShape shape = sparks->Shape();
    shape.radius = rim * 0.5f;
    sparks->SetShape(shape);
    sparks->GetTransform().SetPosition(at);
    sparks->Clear();
    sparks->Play();
}

}  // namespace pm
