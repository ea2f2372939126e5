// HoleManager: the one owner of the holes in play. It keeps them ordered by level, places them
// on the slot grid by the layout for their count, merges them, runs their pull every frame and
// credits what they earned to the player every tenth frame.
//
//   HoleManager& holes = *hub->HoleManager;
//   if (holes.GetMergeLevel() != -1) holes.HolesMerged();   // the merge button
//   int top = holes.CurrentHoles.empty() ? 1 : holes.GetHighestHoleLevel();
//
// It follows the Power, Fever, Income, AutoTap, SpeedUp and GoldenFish boosters through the
// handlers below (OnBoosterPowerActive(float) ...), subscribed at its start-up, before the
// booster manager itself starts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "holes/hole_positions.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"
#include "progress/player_data.h"

namespace pm {

class Hole;
class GalaxyManager;
class BoosterManager;

class HoleManager final : public CustomBehaviour {
    PM_COMPONENT(HoleManager)
public:
    // Holes of one level that make level+1 full for merging; a fixed part of the merge rule.
    static constexpr int kMergeTargetLevelCap = 4;

    // --- Authored (scene editor) ---
    std::vector<pm::HolePositions> HolePositions;
    std::vector<HolePositionsData> HolePositionsDataList;

    // --- State ---
    // Holes in play; after every repositioning ordered by level, highest first (stable).
    std::vector<Hole*> CurrentHoles;
    int mMaximumHoleCountOfLevel = 4;
    int mMaximumHoleLevel = 5;
    int mCountHoleForMerge = 3;

    Event<bool> OnHolesCanMerge;  // canMerge
    Event<bool> OnHolesMerged;    // isFirstLevelMerge
    Event<> OnBoosterExtraHolePurchased;
    // Raised by UpgradeAllHoles when the extra-hole booster's offer panel should open; the
    // booster manager answers it with its ShowBoosterPanel.
    Event<> OnExtraHoleOfferWanted;
    // For the look only (merge bursts, coins flying to the counter): nothing that counts listens.
    Event<Hole&> OnHoleLevelRaised;  // a hole rose a level: merged into, or by the all-holes booster
    Event<Hole&> OnHoleMoneyShown;   // a hole showed its money popup

    // One record per hole in play, in insertion order; this very list becomes the player
    // record's HoleDatas. Never null; a new empty list at start-up.
    HoleDataList HoleDatas = std::make_shared<std::vector<HoleData>>();

    float mPixelCount = 90.0f;  // cubes per pixel object, for the estimates
    // Entry L-1: how many level-1 holes a level-L hole counts as in the estimates.
    std::array<int, 6> HoleCountForGetThisHole = {1, 4, 13, 40, 121, 121};
    int mSaveMoneyTreshold = 10;  // collect every tenth frame
    int mSaveMoneyIndex = 0;
    int collectedMoney = 0;
    bool mIsSaveMoney = false;

    // Effect value of each booster while it runs, 1 otherwise.
    float mBoosterPowerEffectValue = 1.0f;
    float mBoosterFeverEffectValue = 1.0f;
    float mBoosterSpeedUpEffectValue = 1.0f;
    float mBoosterIncomeEffectValue = 1.0f;
    float mBoosterAutoTapEffectValue = 1.0f;
    float mBoosterGoldenFishEffectValue = 1.0f;
    // Each booster's EffectValue, running or not, by BoosterType: what the start handlers take
    // and what one golden-fish cube counts as. The booster manager keeps it current
    // (SetBoosterEffectValue); 1 until it does.
    std::array<float, static_cast<int>(BoosterType::MAX)> BoosterEffectValues = {1, 1, 1, 1, 1, 1, 1, 1};

    int LastMergeLevel = 0;
    // Cubes dropped into any hole since the scene started (for reports and balancing).
    int64_t SwallowedPixelCount = 0;

    // Holes the field has places for: the largest layout's count (without layouts, the most the
    // rules allow: mMaximumHoleCountOfLevel of each level).
    int HolePlaces() const;
    // The stored records a start may load: records whose level is outside 1 .. mMaximumHoleLevel
    // are dropped, then those past HolePlaces(), with one warning line for each of the two.
    // Linear in the records, so no save can stall the start.
    std::vector<HoleData> LoadableHoleRecords(const std::vector<HoleData>& saved) const;

    // Start-up: base, InitializeCustomOptions, InitializePositionConnections.
    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions();
    void InitializePositionConnections();

    // Queries. The highest / lowest hole queries need at least one hole.
    int GetMergeLevel() const;
    bool IsFullHolesOfLevel(int level) const;
    bool CanAddHole() const;
    std::vector<Hole*> GetSameLevelHoles(int level) const;
    int CountHolesOfLevel(int level) const;
    Hole* GetHighestLevelHole() const;
    Hole* GetLowestLevelHole() const;
    int GetHighestHoleLevel() const;
    int GetLastLevelHoleCount() const;
    int MaxLevelHoleOnPath(int pathId) const;
    bool IsFirstLevelMerge() const;
    // The first layout for the current hole count; an empty one (count 0) when none matches.
    const HolePositionsData& GetCurrentHolePositionData() const;
    int GetHoleCountForLevel(int holeLevel) const;
    int GetHoleCountForLevelHighestHole() const;
    int GetHoleCountForGetAllThisHole() const;
    // Money per second estimate for the HUD and booster panels; 0 without holes.
    float ShallowSpeedPerSecond() const;
    // The rate the HUD shows, the simulator records and the fed spawners deliver: the estimate
    // times PixelObjectManager::TapRateFactor() (2 while a tap speed-up runs, else 1).
    float ShownSpeedPerSecond() const;
    float GetBoosterVacuumMultiplier() const;     // fever x power
    float GetBoosterShallowEffectValues() const;  // product of the six booster values
    // Whether the all-holes upgrade just done leaves room for an extra-hole offer.
    bool CanOfferExtraHole() const;

    // Changes.
    void LoadHoles(Hole* hole);   // restored at start: no save, no animation, no placement
    void AddHole(Hole* hole);     // new: saved, pops in, placed
    void RemoveHole(Hole* hole);  // a consumed hole leaving
    void HolesMerged();           // the merge button
    void MergeHoles();
    void UpgradeAllHoles();  // the all-holes booster
    void BoosterExtraHolePurchased();
    void RepositionHoles();
    void UpdateHoleTargetPositions();
    void UpdateHolePathIndex(Hole* hole);
    void Clear();
    void HolesCanMerge(bool canMerge);

    // Per frame: every hole pulls; on collection frames their money goes to the player.
    void HoleVacuum();
    void SaveMoneyCount(int amount);

    // Event handlers.
    void OnGalaxyChanged();
    void OnInfoViewActive(bool isActive);
    void OnBoosterPowerActive(float duration);
    void OnBoosterPowerDeactive();
    void OnBoosterFeverActive(float duration);
    void OnBoosterFeverDeactive();
    void OnBoosterIncomeActive(float duration);
    void OnBoosterIncomeDeactive();
    void OnBoosterAutoTapActive(float duration);
    void OnBoosterAutoTapDeactive();
    void OnBoosterSpeedUpActive(float duration);
    void OnBoosterSpeedUpDeactive();
    void OnBoosterGoldenFishActive(float duration);
    void OnBoosterGoldenFishDeactive();
    void SetBoosterEffectValue(BoosterType type, float effectValue);
    float GetBoosterEffectValue(BoosterType type) const;

    // The slot walk of the target positions: the hole on `index`, else on `index + 1`, else
    // the walk goes on from the slot's connection. Null when the walk finds none.
    Hole* GetHoleAtBottom(int index) const;

protected:
    void Start() override;
    void Update() override { HoleVacuum(); }
    void OnDestroy() override;

private:
    void SaveHoleDatas();
    void BoostAllHoles();
    HolePositionsData mEmptyLayout;
    void SubscribeBoosters(BoosterManager& boosters, bool subscribe);
    Weak<GameManager> mSubscribedHub;
    Weak<GalaxyManager> mSubscribedGalaxy;
    Weak<BoosterManager> mSubscribedBoosters;
};

}  // namespace pm
