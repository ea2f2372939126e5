// Ring effects drawn with a hole. SizeHoleEffect is the base its hole talks to; ScaleHoleEffect
// grows with the hole level, pops in when the hole is added and mirrors itself for a hole that
// spins backwards.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "holes/hole_positions.h"
#include "platform/render/particle_effect.h"
#include "platform/world/clone_map.h"

namespace pm {

class SizeHoleEffect : public CustomBehaviour {
public:
    // --- Authored ---
    std::vector<float> sizeValues;              // entry L-1: ring scale at hole level L
    ParticleEffect* Particle = nullptr;         // recoloured per level
    std::vector<ColorGradient> gradientColors;  // entry L-1: colour over lifetime at level L

    // Base start-up, then CustomOptions.
    void Initialize(GameManager* gameManager) override;
    virtual void CustomOptions() {}
    virtual void UpdateSize(int level, float time) = 0;
    virtual void NewHoleAnimatiom(int level, float time) = 0;
    virtual void SetTurnDirectionHole(HoleDirections /*direction*/) {}
    // `level` is the hole level minus one (an index into gradientColors).
    void UpdateColor(int level);

    void RemapReferences(const CloneMap& map) override { map.Remap(Particle); }
};

class ScaleHoleEffect final : public SizeHoleEffect {
    PM_COMPONENT(ScaleHoleEffect)
public:
    HoleDirections mDirection = HoleDirections::Forward;  // applied at the next Turn()

    // Restarts the scale animation toward sizeValues[level - 1] (clamped); mirrors at the end.
    void UpdateSize(int level, float time) override;
    // From zero scale, grows in 0.4 s; `time` is not used.
    void NewHoleAnimatiom(int level, float time) override;
    void SetTurnDirectionHole(HoleDirections direction) override { mDirection = direction; }
    // Local x scale = |x| * direction.
    void Turn();

    static constexpr float kNewHoleSeconds = 0.4f;
};

}  // namespace pm
