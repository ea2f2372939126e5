// Small look-only components of the field's templates: they read what the game sets and dress
// it, and nothing in the game calls them.
//
//   RingTint  colours a hole's rim and glow from its ring effect's level gradient, which the hole
//             sets on every level change, so the rim always matches the swirl.
//   FadeOut   fades a popup's label (and the backing plate on it or below it) over its flight;
//             restarts each time the pooled popup comes back.
#pragma once

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

class MeshRenderer;
class ParticleEffect;
class TextLabel;

class RingTint final : public Component {
    PM_COMPONENT(RingTint)
public:
    ParticleEffect* Swirl = nullptr;  // on the ring object; its gradient's first key is the colour
    MeshRenderer* Rim = nullptr;
    MeshRenderer* Glow = nullptr;
    float GlowAlpha = 0.3f;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    Color mShown{-1, -1, -1, -1};  // the colour last applied; none yet
};

class FadeOut final : public Component {
    PM_COMPONENT(FadeOut)
public:
    float Seconds = 1;           // of the flight; game time
    float HoldFraction = 0.45f;  // fully opaque for this part of it, then fades to nothing

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float opacity);
    float mAge = 0;
    bool mColoursKnown = false;
    float mLabelAlpha = 1;
};

}  // namespace pm
