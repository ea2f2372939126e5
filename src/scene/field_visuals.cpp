/*
 * Copies a gradient's first colour onto two renderers whenever that colour changes, and fades a
 * label and its backing plate over a set time. RingTint compares colours late in each drawn frame,
 * while FadeOut starts afresh on each enable, after which Update ages it and Apply writes the
 * opacity. In a world that isn't drawn, neither does any per-frame work.
 */
#include "scene/field_visuals.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

void RingTint::RemapReferences(const CloneMap& map) {
    map.Remap(Swirl);
    map.Remap(Rim);
    map.Remap(Glow);
}

// RingTint and FadeOut only dress the picture: a world that is never drawn passes them by.
void RingTint::OnEnable() { SetLateUpdateQuiet(!GetWorld().GetServices().application.drawn); }

void RingTint::LateUpdate() {
    if (!GetWorld().GetServices().application.drawn) return;  // the rings' colour is all it sets
    if (!Swirl || Swirl->ColorOverLifetime().Keys().empty()) return;
    const Color c = Swirl->ColorOverLifetime().Keys().front().color;
    if (c == mShown) return;
    mShown = c;
    if (Rim) Rim->SetBaseColor(c.WithAlpha(1));
    if (Glow) Glow->SetBaseColor(c.WithAlpha(GlowAlpha));
}

void FadeOut::OnEnable() {
    SetUpdateQuiet(!GetWorld().GetServices().application.drawn);
    // The label's own alpha is read once, before Apply first overwrites it; reading it again on a
    // pooled return could take a faded value as the full one.
    if (!mColoursKnown) {
        if (const TextLabel* label = GetComponent<TextLabel>()) mLabelAlpha = label->GetColor().a;
        mColoursKnown = true;
    }
    mAge = 0;
    Apply(1);
}

void FadeOut::Update() {
    if (!GetWorld().GetServices().application.drawn) return;  // the fade is all it does
    mAge += GetWorld().GetTime().deltaTime;
    // With Seconds 1 and HoldFraction 0.45, an age of 0.725 gives t 0.5 and opacity 0.75.
    const float hold = Seconds * HoldFraction;
    const float t = Seconds > hold ? std::clamp((mAge - hold) / (Seconds - hold), 0.0f, 1.0f) : 1.0f;
    Apply(1 - t * t);
}

void FadeOut::Apply(float opacity) {
    if (TextLabel* label = GetComponent<TextLabel>())
        label->SetColor(label->GetColor().WithAlpha(mLabelAlpha * opacity));
    if (MeshRenderer* backing = GetComponentInChildren<MeshRenderer>()) {
        MaterialOverrides o = backing->GetOverrides();
        if (auto c = o.GetColor("_BaseColor")) {
            o.SetColor("_BaseColor", c->WithAlpha(opacity));
            backing->SetOverrides(o);
        }
    }
}

}  // namespace pm
