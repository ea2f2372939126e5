/*
 * Drives the ring drawn with a hole: its colour per level, its size per level and its mirroring
 * for the spin direction. UpdateSize starts the scale tween, and Turn applies the stored direction
 * once that tween completes.
 */
#include "holes/size_hole_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/tween_shortcuts.h"

namespace pm {

void SizeHoleEffect::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    CustomOptions();
}

void SizeHoleEffect::UpdateColor(int level) {
    if (!Particle || level < 0 || level >= static_cast<int>(gradientColors.size())) return;
    Particle->SetColorOverLifetime(gradientColors[static_cast<size_t>(level)]);
}

void ScaleHoleEffect::UpdateSize(int level, float time) {
    Transform& t = GetTransform();
    KillTweens(t);  // a level change mid-animation restarts it
    if (sizeValues.empty()) return;
    // With five entries, level 0 clamps to entry 0 and level 9 to entry 4.
    int index = std::clamp(level - 1, 0, static_cast<int>(sizeValues.size()) - 1);
    ScaleTo(t, sizeValues[static_cast<size_t>(index)], time).OnComplete([this] { Turn(); });
}

void ScaleHoleEffect::NewHoleAnimatiom(int level, float /*time*/) {
    GetTransform().SetLocalScale(Vec3::Zero());
    UpdateSize(level, kNewHoleSeconds);
}

void ScaleHoleEffect::Turn() {
    Transform& t = GetTransform();
    Vec3 scale = t.LocalScale();
    // Taking the absolute value first makes repeated turns harmless: x = -2 with Back stays -2
    // instead of flipping to 2.
    scale.x = std::fabs(scale.x) * static_cast<float>(static_cast<int>(mDirection));
    t.SetLocalScale(scale);
}

}  // namespace pm
