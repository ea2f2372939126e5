/*
 * Builds the confetti component under the hub, with its spawn points and one particle template for
 * each pairing of type and palette. BuildConfetti fills the three lists in palette order, so a
 * position in a list is also the position of its colour set in kPalettes. EffectTemplate makes a
 * root with one emitter child per colour, takes the motion from MainFor and picks burst or steady
 * emission by type. The hub receives its pointer last, when the lists are full.
 */
#include "scene/confetti_scene.h"

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "feedback/confetti.h"
#include "platform/render/particle_effect.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// The casts keep the low eight bits of each shift, so 0x2E7D32 splits into 0x2E, 0x7D and 0x32.
// Alpha is fixed at opaque.
Color Hex(uint32_t rgb) {
    return Color::FromRgba8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                            255);
}

// The colours of each ConfettiColors set, in enumeration order.
const std::vector<std::vector<uint32_t>> kPalettes = {
    {0x2E7D32, 0x66BB6A, 0xA5D6A7, 0xC0CA33},                      // Green
    {0xFF8F00, 0x6A1B9A, 0x212121, 0x76FF03},                      // Halloween
    {0x7C4DFF, 0x18FFFF, 0xFF4081, 0xFFFFFF},                      // Magic
    {0x4A148C, 0x8E24AA, 0xCE93D8, 0xE1BEE7},                      // Purple
    {0xE53935, 0xFB8C00, 0xFDD835, 0x43A047, 0x1E88E5, 0x8E24AA},  // Rainbow
    {0xF06292, 0xD81B60, 0xFFFFFF, 0xFFCDD2},                      // Romantic
};

// Where the three effects go off: over the front of the field, left, middle and right.
const Vec3 kSpawnPoints[] = {{-11, 2, 2}, {0, 2, 8}, {11, 2, 2}};

// Sets what the types share first, then the timing and force of the one asked for. A new type
// without a case here would keep the ParticleMain defaults for those four fields.
ParticleMain MainFor(ConfettiTypes type) {
    ParticleMain m;
    m.looping = false;
    m.playOnAwake = true;
    m.startSize = 0.8f;
    m.endSizeScale = 0.6f;
    m.maxParticles = 60;
    switch (type) {
        case ConfettiTypes::Explosion:
            m.duration = 0.1f;
            m.startLifetime = 2.4f;
            m.startSpeed = 22;
            m.gravity = 24;
            break;
        case ConfettiTypes::Fountain:
            m.duration = 1.2f;
            m.startLifetime = 2.2f;
            m.startSpeed = 26;
            m.gravity = 30;
            break;
        case ConfettiTypes::Directional:
            m.duration = 0.4f;
            m.startLifetime = 2.6f;
            m.startSpeed = 30;
            m.gravity = 20;
            break;
    }
    return m;
}

GameObject& EffectTemplate(World& world, ConfettiTypes type, size_t colour) {
    GameObject& root = world.CreateTemplate(std::string("Confetti") + ConfettiTypeName(type) + std::to_string(colour));
    // Neighbouring palettes start 7 apart and seed++ adds one per emitter, so a palette of up to
    // seven colours does not run into the next one's seeds. Six palettes span less than the 101
    // between types.
    uint32_t seed = 17 + static_cast<uint32_t>(type) * 101 + static_cast<uint32_t>(colour) * 7;
    for (uint32_t rgb : kPalettes[colour]) {
        GameObject& emitter = world.CreateObject("Emitter", &root.GetTransform());
        auto& effect = emitter.AddComponent<ParticleEffect>();
        ParticleMain main = MainFor(type);
        main.startColor = Hex(rgb);
        effect.SetMain(main);
        ParticleShape shape;
        shape.radius = type == ConfettiTypes::Fountain ? 0.5f : 1.5f;
        shape.randomDirection = type == ConfettiTypes::Explosion;
        effect.SetShape(shape);
        ParticleEmission emission;
        // A fountain streams at a rate of 40 for its duration of 1.2, about 48 particles and under
        // the cap of 60. The other types release 32 at once and have no rate.
        emission.burstCount = type == ConfettiTypes::Fountain ? 0 : 32;
        emission.rateOverTime = type == ConfettiTypes::Fountain ? 40 : 0;
        effect.SetEmission(emission);
        // Fade out over the last third of their life.
        effect.SetColorOverLifetime(
            ColorGradient{{0.0f, Color::White()}, {0.66f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
        effect.SetRandomSeed(seed++);
    }
    return root;
}

}  // namespace

void BuildConfetti(World& world, GameManager& hub) {
    GameObject& object = world.CreateObject("Confetti", &hub.GetTransform());
    auto& confetti = object.AddComponent<Confetti>();
    for (const Vec3& at : kSpawnPoints) {
        GameObject& point = world.CreateObject("ConfettiSpawnPoint", &object.GetTransform());
        point.GetTransform().SetPosition(at);
        confetti.SpawnPointList.push_back(&point.GetTransform());
    }
    for (ConfettiTypes type : {ConfettiTypes::Directional, ConfettiTypes::Explosion, ConfettiTypes::Fountain}) {
        // This must stay a reference: a copy would take the templates and leave the component's
        // own list empty.
        std::vector<const GameObject*>& list = type == ConfettiTypes::Directional ? confetti.Directional
                                               : type == ConfettiTypes::Explosion ? confetti.Explosion
                                                                                  : confetti.Fountain;
        for (size_t colour = 0; colour < kPalettes.size(); ++colour)
            list.push_back(&EffectTemplate(world, type, colour));
    }
    hub.Confetti = &confetti;
}

}  // namespace pm
