// BoosterManager: owns the eight boosters, keeps how often each was claimed in this galaxy
// (stored under "BoosterData") and announces each booster's price, effect value and duration.
//
//   BoosterManager& boosters = *hub->BoosterManager;
//   boosters.OnBoosterValuesChange.Subscribe(this, &BoosterPanel::OnBoosterValuesChange);
//   if (!boosters.HasActiveTwoBooster()) boosters.ActivateBooster(BoosterType::Fever);
//
// The price of a booster is its remote Prices entry at its level (the last entry once the level
// passes the end): 0 free, -1 a rewarded video, else coins. Each claim raises the level by one.
// GetBooster answers from the scene's list at any time, also before Initialize, because holes,
// pixel objects and the HUD subscribe to the boosters during their own start-up.
//
// A stored record that cannot be read is kept aside under "BoosterData.corrupt" ("-2", "-3" ...
// when an older copy is there), one error line says so, and every level starts at 0.
#pragma once

#include <vector>

#include "boosters/booster_data.h"
#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"

namespace pm {

class BoosterBase;
class GalaxyManager;

class BoosterManager final : public CustomBehaviour {
    PM_COMPONENT(BoosterManager)
public:
    static constexpr const char* kCorruptRecordKey = "BoosterData.corrupt";
    static constexpr const char* kWaitMessage = "WAIT FOR ACTIVE BOOSTER TO COMPLETE!";

    // Entry i is the booster of BoosterType i (scene setting).
    std::vector<BoosterBase*> Boosters;
    pm::BoosterData BoosterData;

    // type, price (0 free, -1 video, else coins), effect value, duration in seconds.
    Event<BoosterType, int, float, float> OnBoosterValuesChange;

    // Subscribes to galaxy changes, loads the record, starts every remotely active booster and
    // announces its values.
    void Initialize(GameManager* gameManager) override;

    // Null for a type outside the list.
    BoosterBase* GetBooster(BoosterType type) const;
    int GetLevelOfBooster(BoosterType type) const;
    void IncreaseLevel(BoosterType type);
    // Starts the booster (raising its level when it did start), then re-announces its values.
    void ActivateBooster(BoosterType type);
    // Two timed boosters run: shows the wait message and answers true.
    bool HasActiveTwoBooster();
    // The price the booster's level asks for now (as last announced).
    int CurrentPrice(BoosterType type) const;

    void BoosterValuesChange(BoosterType type);
    void SaveData();
    void LoadData();
    void ResetData();
    void SetDefaultData();
    void OnGalaxyChanged();

    // Key the last unreadable record was kept under, "" when the load found none.
    const std::string& CorruptRecordKey() const { return mCorruptRecordKey; }

protected:
    void OnDestroy() override;

private:
    bool IsRemotelyActive(BoosterType type) const;
    Weak<GalaxyManager> mGalaxyManager;
    std::string mCorruptRecordKey;
};

}  // namespace pm
