// A frame of particle ageing gives exactly the bits of the plain per-particle step: age, drop the
// dead (the last one takes the place), move, drift round the axis, shrink and tint. The effect
// stores and steps its particles its own way; this holds it to the straightforward version.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/particle_effect.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

Color Gradient(const std::vector<ColorKey>& keys, float t) {
    if (keys.empty()) return Color::White();
    if (t <= keys[0].time) return keys[0].color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const ColorKey& a = keys[i - 1];
            float span = keys[i].time - a.time;
            return span > 0 ? Lerp(a.color, keys[i].color, (t - a.time) / span) : keys[i].color;
        }
    }
    return keys.back().color;
}

// The reference frame, one particle after the other.
void ReferenceStep(std::vector<Particle>& ps, const ParticleEffect& fx, float dt) {
    const Transform& t = fx.GetTransform();
    const ParticleShape& shape = fx.Shape();
    const bool drifts = shape.orbitSpeed != 0 || shape.inwardSpeed != 0;
    const Vec3 centre = t.Position();
    const float scaleX = t.LossyScale().x;
    const Quat turn = Quat::AngleAxis(shape.orbitSpeed * (scaleX < 0 ? -1.0f : 1.0f) * dt, Vec3::Up());
    const float inward = shape.inwardSpeed * std::fabs(scaleX) * dt;
    const Color c = fx.Main().startColor;
    for (size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = ps.back();
            ps.pop_back();
            continue;
        }
        p.position += p.velocity * dt;
        if (drifts) {
            Vec3 offset = turn * Vec3{p.position.x - centre.x, 0, p.position.z - centre.z};
            float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
            float keep = distance > 1e-6f ? std::max(0.0f, distance - inward) / distance : 0.0f;
            p.position.x = centre.x + offset.x * keep;
            p.position.z = centre.z + offset.z * keep;
        }
        const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        p.size = p.startSize * (1.0f + (fx.Main().endSizeScale - 1.0f) * life);
        const Color tint = Gradient(fx.ColorOverLifetime().Keys(), life);
        p.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        ++i;
    }
}

void ExpectSameBits(const Particle& a, const Particle& b, const char* name, int frame, int index) {
    const float av[] = {a.position.x, a.position.y, a.position.z, a.velocity.x, a.velocity.y, a.velocity.z, a.age,
                        a.lifetime,   a.size,       a.startSize,  a.color.r,    a.color.g,    a.color.b,    a.color.a};
    const float bv[] = {b.position.x, b.position.y, b.position.z, b.velocity.x, b.velocity.y, b.velocity.z, b.age,
                        b.lifetime,   b.size,       b.startSize,  b.color.r,    b.color.g,    b.color.b,    b.color.a};
    for (size_t k = 0; k < std::size(av); ++k) {
        ASSERT_EQ(std::bit_cast<uint32_t>(av[k]), std::bit_cast<uint32_t>(bv[k]))
            << name << ": frame " << frame << ", particle " << index << ", field " << k;
    }
}

}  // namespace

TEST(RenderParticleStep, MatchesThePlainStepBitForBit) {
    struct Case {
        const char* name;
        ParticleShape shape;
        float xScale;
        std::vector<ColorKey> keys;
        Color start = Color::White();
    };
    const Color gold{1, 0.8f, 0.2f, 1}, red{1, 0.1f, 0, 0.5f}, clear{0.3f, 0.3f, 1, 0};
    const Case cases[] = {
        {"swirl", {4, 160, 2.5f, false}, 1, {{0, gold}, {1, red}}},
        {"mirrored burst, three keys", {4, 90, -9, false}, -1.5f, {{0.2f, gold}, {0.5f, red}, {0.9f, clear}}},
        // Keys sharing a time (a jump), ages past the last key and a centre the particles reach.
        {"jump, falls in", {1, 320, 40, true}, 2, {{0.3f, gold}, {0.3f, red}, {0.6f, clear}}},
        {"no drift, no keys", {0, 0, 0, true}, 1, {}},
        // A tinted start and keys from 0 that do not span the whole life.
        {"tinted, keys from 0",
         {4, 160, 2.5f, false},
         1,
         {{0, gold}, {0.7f, gold}, {1, clear}},
         {0.5f, 1, 0.25f, 0.8f}},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& o = world.CreateObject("Ring");
        o.GetTransform().SetPosition({3, 0.25f, -7});
        o.GetTransform().SetLocalScale({c.xScale, 1, std::fabs(c.xScale)});
        ParticleMain main;
        main.playOnAwake = false;
        main.startSpeed = 2;
        main.startSize = 0.9f;
        main.endSizeScale = 0.2f;
        main.maxParticles = 23;  // not a multiple of four
        main.startColor = c.start;
        auto& fx = o.AddComponent<ParticleEffect>(main);
        fx.SetEmission({0, 0});
        fx.SetShape(c.shape);
        ColorGradient gradient;
        gradient.SetKeys(c.keys);
        fx.SetColorOverLifetime(gradient);
        std::vector<Particle> reference;
        for (int frame = 0; frame < 90; ++frame) {
            if (frame % 7 == 0) {
                // Lifetimes vary, also within a handful, so particles die in the middle of the
                // arrays, a few at once and beside ones that live on.
                for (int k = 0; k < 5; ++k) {
                    main.startLifetime = 0.2f + 0.05f * static_cast<float>((frame + k * 3) % 5);
                    fx.SetMain(main);
                    fx.Emit(1);
                }
                reference.clear();
                for (int i = 0; i < fx.AliveCount(); ++i) reference.push_back(fx.GetParticle(i));
            }
            const float dt = frame % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
            ReferenceStep(reference, fx, dt);
            fx.Simulate(dt);
            ASSERT_EQ(fx.AliveCount(), static_cast<int>(reference.size())) << c.name << ": frame " << frame;
            for (int i = 0; i < fx.AliveCount(); ++i)
                ExpectSameBits(fx.GetParticle(i), reference[static_cast<size_t>(i)], c.name, frame, i);
        }
    }
}
