// RingWaves: rings that spread over the field and fade, the shock of a merge and the ripple of a
// touch. Look only: nothing here changes a number of the game.
//
//   RingWave wave;
//   wave.position = hole.GetTransform().Position();
//   wave.color = gold;
//   wave.fromDiameter = 6;  wave.toDiameter = 14;
//   waves.Spawn(wave);
//
// The rings are a fixed pool of children made when the component starts; a wave asked for while
// every ring is busy is dropped. They run on real time, so a wave under a paused game still
// finishes. Steady-state frames allocate nothing.
#pragma once

#include <array>

#include "platform/base/math.h"
#include "platform/world/component.h"
#include "platform/world/weak.h"

namespace pm {

class GameObject;
class MeshRenderer;

struct RingWave {
    Vec3 position;  // world: the ring's centre
    Color color = Color::White();
    float fromDiameter = 1;  // world units, at the start
    float toDiameter = 4;    // world units, at the end
    float seconds = 0.45f;   // real seconds from appearing to gone
    float delay = 0;         // real seconds before it appears
    // When set, the ring keeps its centre on this object (a hole sliding to its slot) at the
    // height of `position`; a follow target that dies leaves the ring where it was.
    GameObject* follow = nullptr;
};

class RingWaves final : public Component {
    PM_COMPONENT(RingWaves)
public:
    static constexpr int kCapacity = 24;  // a merge takes two, the all-holes booster two per hole

    // False when every ring is busy (the wave is dropped).
    bool Spawn(const RingWave& wave);
    int ActiveCount() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Slot {
        MeshRenderer* renderer = nullptr;
        RingWave wave;
        Weak<GameObject> follow;
        float age = 0;  // real seconds since spawned, the delay included
        bool busy = false;
    };
    void Place(Slot& slot);

    std::array<Slot, kCapacity> mSlots{};
    bool mMade = false;
};

}  // namespace pm
