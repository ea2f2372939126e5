/*
 * Animates a pool of ring meshes that grow and fade. Spawn only claims a free slot and copies the
 * wave into it; LateUpdate ages the slot, waits out the delay, has Place position, size and tint
 * the ring, and frees the slot at the end. Spawn returns false until Start has given the slots
 * their renderers.
 */
#include "feedback/ring_waves.h"

#include <cstdio>

#include "platform/animation/easing.h"
#include "platform/base/assert.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

void RingWaves::Start() {
    if (mMade) return;
    mMade = true;
    World& world = GetWorld();
    for (int i = 0; i < kCapacity; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Wave%d", i);
        GameObject& ring = world.CreateObject(name, &GetTransform());
        auto& renderer = ring.AddComponent<MeshRenderer>();
        renderer.SetMesh(meshes::kRing);
        ring.SetActive(false);
        mSlots[static_cast<size_t>(i)].renderer = &renderer;
    }
}

bool RingWaves::Spawn(const RingWave& wave) {
    // Place divides by the duration, so it must be above zero.
    PM_ASSERT(wave.seconds > 0 && wave.fromDiameter >= 0 && wave.toDiameter >= 0);
    for (Slot& slot : mSlots) {
        if (slot.busy || !slot.renderer) continue;
        slot.wave = wave;
        // Later frames read this weak reference, not the raw pointer in the copied wave, which may
        // outlive its object.
        slot.follow = wave.follow;
        slot.age = 0;
        slot.busy = true;
        return true;
    }
    return false;
}

int RingWaves::ActiveCount() const {
    int n = 0;
    for (const Slot& slot : mSlots) n += slot.busy ? 1 : 0;
    return n;
}

void RingWaves::Place(Slot& slot) {
    const RingWave& wave = slot.wave;
    // With a delay of 0.12 and a duration of 0.6, an age of 0.42 gives t = 0.5; the squared fade
    // below then leaves a quarter of the opacity.
    const float t = Clamp01((slot.age - wave.delay) / wave.seconds);
    const float spread = Evaluate(Ease::OutQuart, t);
    const float diameter = Lerp(wave.fromDiameter, wave.toDiameter, spread);
    Vec3 at = wave.position;
    if (const GameObject* target = slot.follow.Get()) {
        const Vec3 p = target->GetTransform().Position();
        at = {p.x, wave.position.y, p.z};
        slot.wave.position = at;  // stays here if the target goes
    }
    Transform& transform = slot.renderer->GetTransform();
    transform.SetPosition(at);
    transform.SetLocalScale({diameter, 1, diameter});
    // Bright at once, then thinning out as it spreads.
    const float fade = 1 - t;
    slot.renderer->SetBaseColor(wave.color.WithAlpha(wave.color.a * fade * fade));
}

void RingWaves::LateUpdate() {
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    for (Slot& slot : mSlots) {
        if (!slot.busy) continue;
        slot.age += dt;
        GameObject& ring = slot.renderer->Object();
        if (slot.age >= slot.wave.delay + slot.wave.seconds) {
            slot.busy = false;
            ring.SetActive(false);
            continue;
        }
        if (slot.age < slot.wave.delay) continue;
        Place(slot);
        // Activated after Place, so a reused ring never appears with its previous size or
        // position.
        if (!ring.ActiveSelf()) ring.SetActive(true);
    }
}

}  // namespace pm
