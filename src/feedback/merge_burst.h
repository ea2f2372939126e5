// MergeBurst: the flourish of a hole rising a level (a merge, or the all-holes booster). Two
// rings of the new level's colour spread from the hole while it slides to its new slot, and a
// spray of sparks flies off it. Look only: it listens to the hole manager and changes nothing.
//
// The scene sets Holes and Waves; the sparks are a small pool of particle effects made when
// the component starts (a burst asked for while all are busy reuses the oldest).
#pragma once

#include <array>

#include "platform/world/component.h"
#include "platform/world/weak.h"

namespace pm {

class Hole;
class HoleManager;
class ParticleEffect;
class RingWaves;

class MergeBurst final : public Component {
    PM_COMPONENT(MergeBurst)
public:
    static constexpr int kSparkCapacity = 4;
    static constexpr float kWaveSeconds = 0.6f;  // real time
    static constexpr float kWaveReach = 2.4f;    // the first ring ends at this many rim diameters

    HoleManager* Holes = nullptr;
    RingWaves* Waves = nullptr;

    void OnHoleLevelRaised(Hole& hole);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::array<ParticleEffect*, kSparkCapacity> mSparks{};
    int mNextSpark = 0;
    Weak<HoleManager> mSubscribed;
};

}  // namespace pm
