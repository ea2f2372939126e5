// The eight boosters. Most have no Activate() of their own: what they do comes from the
// components listening to their OnActive / OnDeactive (holes, pixel objects, the HUD, the
// background). The golden fish, all-holes and extra-hole boosters act when claimed.
#pragma once

#include "boosters/booster_base.h"
#include "platform/world/weak.h"

namespace pm {

class HoleManager;

class BoosterSpeedUp final : public BoosterBase {
    PM_COMPONENT(BoosterSpeedUp)
public:
    void Initialize(GameManager* gameManager) override;
};

class BoosterIncome final : public BoosterBase {
    PM_COMPONENT(BoosterIncome)
public:
    void Initialize(GameManager* gameManager) override;
};

// One golden fish from the active level's second spawner, at once.
class BoosterGoldenFish final : public BoosterBase {
    PM_COMPONENT(BoosterGoldenFish)
public:
    void Initialize(GameManager* gameManager) override;
    void Activate() override;
};

// Every hole with room one level up rises a level.
class BoosterAllHole final : public BoosterBase {
    PM_COMPONENT(BoosterAllHole)
public:
    void Initialize(GameManager* gameManager) override;
    void Activate() override;
};

// One hole a level above the last merge. Offered after a merge that opens a new hole level
// (and after an all-holes upgrade), never by the progress count.
class BoosterExtraHole final : public BoosterBase {
    PM_COMPONENT(BoosterExtraHole)
public:
    void Initialize(GameManager* gameManager) override;
    void Activate() override;
    void OnHolesMerged(bool isNewLevel);
    void OnExtraHoleOfferWanted() { ShowBoosterPanel(); }

protected:
    void OnDestroy() override;

private:
    Weak<HoleManager> mHoles;
};

class BoosterPower final : public BoosterBase {
    PM_COMPONENT(BoosterPower)
public:
    void Initialize(GameManager* gameManager) override;
};

class BoosterFever final : public BoosterBase {
    PM_COMPONENT(BoosterFever)
public:
    void Initialize(GameManager* gameManager) override;
};

class BoosterAutoTap final : public BoosterBase {
    PM_COMPONENT(BoosterAutoTap)
public:
    void Initialize(GameManager* gameManager) override;
};

}  // namespace pm
