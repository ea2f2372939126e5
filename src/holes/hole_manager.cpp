/*
 * Keeps the live holes and a parallel list of saved records, and decides when holes merge, where
 * they stand and when their coins are paid out. Changes to the set end in RepositionHoles, which
 * sorts the holes from highest to lowest level, assigns slots from the layout for that count and
 * computes target positions. The highest-level and path queries rely on that sort. Each frame
 * HoleVacuum steps the holes and, on collection frames, turns their counts into coins. Boosters
 * are held as factors that are 1 when inactive and are multiplied together where needed.
 */
#include "holes/hole_manager.h"

#include <algorithm>
#include <cmath>

#include "boosters/booster_base.h"
#include "boosters/booster_handlers.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole.h"
#include "levels/galaxy_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/base/log.h"
#include "progress/money.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

// Truncates toward zero, so 2.9 becomes 2 and -0.5 becomes 0; slot coordinates are compared as
// whole numbers.
int Whole(float v) { return static_cast<int>(v); }
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// --- Start-up ---------------------------------------------------------------------------------

void HoleManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeCustomOptions();
    InitializePositionConnections();
}

void HoleManager::InitializeCustomOptions() {
    GameManager* gm = GetGameManager();
    // The hub reference doubles as the subscribed flag, so running this again adds no second set
    // of handlers.
    if (gm && !mSubscribedHub) {
        gm->OnLevelCompleted.Subscribe(this, &HoleManager::Clear);
        if (gm->GalaxyManager) {
            gm->GalaxyManager->OnGalaxyChanged.Subscribe(this, &HoleManager::OnGalaxyChanged);
            mSubscribedGalaxy = gm->GalaxyManager;
        }
        gm->OnInfoViewActive.Subscribe(this, &HoleManager::OnInfoViewActive);
        mSubscribedHub = gm;
        if (gm->BoosterManager) {
            SubscribeBoosters(*gm->BoosterManager, true);
            mSubscribedBoosters = gm->BoosterManager;
        }
    }
    // A new list replaces the old one instead of clearing it, so anyone still sharing the old list
    // keeps its contents.
    HoleDatas = std::make_shared<std::vector<HoleData>>();
}

// Links each slot to the one its position is measured from: one step nearer the centre column, or
// one row back within that column. Slot (2, 1) links to (1, 1), (-1, 1) to (0, 1), and (0, 2) to
// (0, 1). The stored Index is later used as a subscript into HolePositions, so each slot's Index
// must equal its place in that list.
void HoleManager::InitializePositionConnections() {
    for (pm::HolePositions& slot : HolePositions) {
        int x = Whole(slot.Coordinate.x);
        int y = Whole(slot.Coordinate.y);
        slot.ConnectedPosIndex = -1;
        if (x == 0 && y == 0) continue;  // the root
        int wantX = x == 0 ? 0 : Sign(x) * (std::abs(x) - 1);
        int wantY = x == 0 ? y - 1 : y;
        for (const pm::HolePositions& other : HolePositions) {
            if (Whole(other.Coordinate.x) == wantX && Whole(other.Coordinate.y) == wantY) {
                slot.ConnectedPosIndex = other.Index;
                break;
            }
        }
        if (slot.ConnectedPosIndex < 0) {
            LogErrorF("Hole slot %d at (%d, %d) has no neighbour at (%d, %d)", slot.Index, x, y, wantX, wantY);
        }
    }
}

// Listeners get the merge state once at start; -1 from GetMergeLevel means no level can merge.
void HoleManager::Start() { HolesCanMerge(GetMergeLevel() != -1); }

void HoleManager::OnDestroy() {
    if (GameManager* gm = mSubscribedHub.Get()) {
        gm->OnLevelCompleted.Unsubscribe(this, &HoleManager::Clear);
        gm->OnInfoViewActive.Unsubscribe(this, &HoleManager::OnInfoViewActive);
    }
    if (GalaxyManager* galaxy = mSubscribedGalaxy.Get()) {
        galaxy->OnGalaxyChanged.Unsubscribe(this, &HoleManager::OnGalaxyChanged);
    }
    if (BoosterManager* boosters = mSubscribedBoosters.Get()) SubscribeBoosters(*boosters, false);
    mSubscribedHub.Reset();
}

// One table serves both subscribing and unsubscribing, so the two always cover the same handlers.
// A new booster needs one row here.
void HoleManager::SubscribeBoosters(BoosterManager& boosters, bool subscribe) {
    static constexpr BoosterHandlers<HoleManager> kHandlers[] = {
        {BoosterType::Power, &HoleManager::OnBoosterPowerActive, &HoleManager::OnBoosterPowerDeactive},
        {BoosterType::Fever, &HoleManager::OnBoosterFeverActive, &HoleManager::OnBoosterFeverDeactive},
        {BoosterType::Income, &HoleManager::OnBoosterIncomeActive, &HoleManager::OnBoosterIncomeDeactive},
        {BoosterType::AutoTap, &HoleManager::OnBoosterAutoTapActive, &HoleManager::OnBoosterAutoTapDeactive},
        {BoosterType::SpeedUp, &HoleManager::OnBoosterSpeedUpActive, &HoleManager::OnBoosterSpeedUpDeactive},
        {BoosterType::GoldenFish, &HoleManager::OnBoosterGoldenFishActive, &HoleManager::OnBoosterGoldenFishDeactive},
    };
    SubscribeBoosterHandlers<HoleManager>(boosters, this, kHandlers, subscribe);
}

// --- Queries ----------------------------------------------------------------------------------

int HoleManager::CountHolesOfLevel(int level) const {
    int count = 0;
    for (const Hole* hole : CurrentHoles) count += hole->mLevel == level ? 1 : 0;
    return count;
}

// Picks the lowest level that has enough holes and whose next level still has room for the result.
// The top level is left out because nothing lies above it: with a maximum of 5, levels 1 to 4 are
// tried.
int HoleManager::GetMergeLevel() const {
    if (mMaximumHoleLevel <= 1) return -1;
    for (int level = 1; level < mMaximumHoleLevel; ++level) {
        if (CountHolesOfLevel(level) >= mCountHoleForMerge && CountHolesOfLevel(level + 1) < kMergeTargetLevelCap) {
            return level;
        }
    }
    return -1;
}

bool HoleManager::IsFullHolesOfLevel(int level) const { return CountHolesOfLevel(level) >= mMaximumHoleCountOfLevel; }

// Level 1 is the one that matters, since a purchased hole starts there.
bool HoleManager::CanAddHole() const { return !IsFullHolesOfLevel(1); }

std::vector<Hole*> HoleManager::GetSameLevelHoles(int level) const {
    std::vector<Hole*> holes;
    for (Hole* hole : CurrentHoles) {
        if (hole->mLevel == level) holes.push_back(hole);
    }
    return holes;
}

// Like the three functions after it, this needs at least one hole, and it is only right once
// RepositionHoles has sorted the list. Between a LoadHoles or AddHole push and that sort, the ends
// of the list may be wrong.
Hole* HoleManager::GetHighestLevelHole() const { return CurrentHoles.front(); }

Hole* HoleManager::GetLowestLevelHole() const { return CurrentHoles.back(); }

int HoleManager::GetHighestHoleLevel() const { return CurrentHoles.front()->mLevel; }

int HoleManager::GetLastLevelHoleCount() const { return CountHolesOfLevel(GetHighestHoleLevel()); }

// The list runs from highest to lowest level, so the first hole on the path is its highest. A path
// without holes counts as level 1.
int HoleManager::MaxLevelHoleOnPath(int pathId) const {
    for (const Hole* hole : CurrentHoles) {
        if (hole->PathId == pathId) return hole->mLevel;
    }
    return 1;
}

// True when the last merge opened a new top level: after merging level 2 holes there must be
// exactly one level 3 hole and none above it. Call it after the holes have been sorted again.
bool HoleManager::IsFirstLevelMerge() const {
    int opened = LastMergeLevel + 1;
    return !CurrentHoles.empty() && CountHolesOfLevel(opened) == 1 && GetHighestHoleLevel() == opened;
}

const HolePositionsData& HoleManager::GetCurrentHolePositionData() const {
    int count = static_cast<int>(CurrentHoles.size());
    for (const HolePositionsData& layout : HolePositionsDataList) {
        if (layout.HoleCount == count) return layout;
    }
    return mEmptyLayout;
}

// Levels outside the table use its nearest end: with five entries, level 9 reads the fifth and
// level 0 the first. The table must not be empty, or the clamp range would be inverted.
int HoleManager::GetHoleCountForLevel(int holeLevel) const {
    int index = std::clamp(holeLevel - 1, 0, static_cast<int>(HoleCountForGetThisHole.size()) - 1);
    return HoleCountForGetThisHole[static_cast<size_t>(index)];
}

int HoleManager::GetHoleCountForLevelHighestHole() const { return GetHoleCountForLevel(GetHighestHoleLevel()); }

int HoleManager::GetHoleCountForGetAllThisHole() const {
    int total = 0;
    for (const Hole* hole : CurrentHoles) total += GetHoleCountForLevel(hole->mLevel);
    return total;
}

// Estimates income per second as income per cube times cubes per object times the summed hole
// counts, divided by the drop interval and scaled by the boosters. Income 2, 10 cubes, a hole sum
// of 3 and an interval of 0.5 give 2 * 30 / 0.5 = 120 before boosters.
float HoleManager::ShallowSpeedPerSecond() const {
    GameManager* gm = GetGameManager();
    if (CurrentHoles.empty() || MissingManagers(gm, &GameManager::IncrementalManager)) return 0.0f;
    const IncrementalManager& im = *gm->IncrementalManager;
    float income = im.GetIncrementalValue(IncrementalType::Income, im.GetIncrementalLevel(IncrementalType::Income));
    float dropSpeed =
        im.GetIncrementalValue(IncrementalType::DropSpeed, im.GetIncrementalLevel(IncrementalType::DropSpeed));
    // The value is a divisor, so zero has to leave early.
    if (dropSpeed == 0.0f) return 0.0f;
    return income * (mPixelCount * static_cast<float>(GetHoleCountForGetAllThisHole())) / dropSpeed *
           GetBoosterShallowEffectValues();
}

float HoleManager::ShownSpeedPerSecond() const {
    GameManager* gm = GetGameManager();
    const int tapFactor = gm && gm->PixelObjectManager ? gm->PixelObjectManager->TapRateFactor() : 1;
    return ShallowSpeedPerSecond() * static_cast<float>(tapFactor);
}

// Only power and fever change how many cubes a hole accepts; the other boosters affect the income
// estimate alone.
float HoleManager::GetBoosterVacuumMultiplier() const { return mBoosterFeverEffectValue * mBoosterPowerEffectValue; }

float HoleManager::GetBoosterShallowEffectValues() const {
    return mBoosterPowerEffectValue * mBoosterFeverEffectValue * mBoosterSpeedUpEffectValue *
           mBoosterIncomeEffectValue * mBoosterAutoTapEffectValue * mBoosterGoldenFishEffectValue;
}

bool HoleManager::CanOfferExtraHole() const {
    // The emptiness test must stay ahead of GetLastLevelHoleCount, which reads the front of the
    // list.
    return LastMergeLevel <= 4 && !CurrentHoles.empty() && GetLastLevelHoleCount() <= 3;
}

// --- Changes ----------------------------------------------------------------------------------

int HoleManager::HolePlaces() const {
    // The field holds as many holes as its largest layout. Without layouts the limit is levels
    // times holes per level, so 5 levels of 4 would give 20.
    int places = 0;
    for (const HolePositionsData& layout : HolePositionsDataList) places = std::max(places, layout.HoleCount);
    return HolePositionsDataList.empty() ? mMaximumHoleLevel * mMaximumHoleCountOfLevel : places;
}

std::vector<HoleData> HoleManager::LoadableHoleRecords(const std::vector<HoleData>& saved) const {
    std::vector<HoleData> kept;
    // A negative count would turn into a huge size_t, so it is raised to 0 first.
    const size_t places = static_cast<size_t>(std::max(HolePlaces(), 0));
    kept.reserve(std::min(saved.size(), places));
    size_t junk = 0, pastPlaces = 0;
    for (const HoleData& record : saved) {
        // Level is checked before room, so a bad record never uses up a place. With 2 places and a
        // top level of 5, saved levels 0, 3, 9, 1, 2 keep 3 and 1, count two as junk and one as
        // past the places.
        if (record.Level < 1 || record.Level > mMaximumHoleLevel)
            ++junk;
        else if (kept.size() >= places)
            ++pastPlaces;
        else
            kept.push_back(record);
    }
    if (junk > 0)
        LogWarningF("HoleManager: dropped %zu stored holes whose level is outside 1 .. %d", junk, mMaximumHoleLevel);
    if (pastPlaces > 0)
        LogWarningF("HoleManager: dropped %zu stored holes past the field's %zu places", pastPlaces, places);
    return kept;
}

void HoleManager::SaveHoleDatas() {
    GameManager* gm = GetGameManager();
    if (gm && gm->PlayerManager) gm->PlayerManager->UpdateHoleDatas(HoleDatas);
}

void HoleManager::HolesCanMerge(bool canMerge) { OnHolesCanMerge.Raise(canMerge); }

// Used for batches: it neither saves nor places, so the caller must do both after the last hole.
// Records match the live holes by level counts, not by index, because only CurrentHoles is sorted
// later.
void HoleManager::LoadHoles(Hole* hole) {
    CurrentHoles.push_back(hole);
    HoleDatas->push_back(HoleData{hole->mLevel});
    HolesCanMerge(GetMergeLevel() != -1);
}

void HoleManager::AddHole(Hole* hole) {
    CurrentHoles.push_back(hole);
    HoleDatas->push_back(HoleData{hole->mLevel});
    SaveHoleDatas();
    hole->NewHoleAnimatiom();
    // A hole that arrives while fever is running missed the activation event, so it gets the
    // effect here.
    hole->UpdateBoosterFeverFxActivation(mBoosterFeverEffectValue > 1.0f);
    HolesCanMerge(GetMergeLevel() != -1);
    RepositionHoles();
}

// Touches the live list only. Records are left alone because MergeHoles erases those itself, and a
// hole not in the list is ignored.
void HoleManager::RemoveHole(Hole* hole) {
    auto it = std::find(CurrentHoles.begin(), CurrentHoles.end(), hole);
    if (it != CurrentHoles.end()) CurrentHoles.erase(it);
    HolesCanMerge(GetMergeLevel() != -1);
}

// Forgets the holes without destroying them, and saves the empty list. It runs on level completion
// and on a galaxy change.
void HoleManager::Clear() {
    CurrentHoles.clear();
    HoleDatas->clear();
    SaveHoleDatas();
}

// The pointer leads into the vector, so it must not be used after an insertion or erasure. Null
// means no record has that level.
static HoleData* FirstRecordOfLevel(std::vector<HoleData>& records, int level) {
    for (HoleData& record : records) {
        if (record.Level == level) return &record;
    }
    return nullptr;
}

// Raises one hole of the merge level and consumes the others needed, keeping the records in step.
// If three holes are needed, records 1, 1, 1, 2 become 2, 1, 1, 2 and then 2, 2.
void HoleManager::MergeHoles() {
    int level = GetMergeLevel();
    // Stored before the early return, so a call with nothing to merge leaves -1 here.
    LastMergeLevel = level;
    if (level <= 0) return;
    // Works on a copy, so the loop stays valid even if CurrentHoles changes while holes are
    // consumed.
    std::vector<Hole*> holes = GetSameLevelHoles(level);
    std::vector<HoleData>& records = *HoleDatas;
    holes[0]->Merge();
    if (HoleData* survivor = FirstRecordOfLevel(records, level)) survivor->Level += 1;
    for (int i = 1; i < mCountHoleForMerge && i < static_cast<int>(holes.size()); ++i) {
        // The survivor's record has moved up a level, so the first one left is the next one.
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (it->Level == level) {
                records.erase(it);
                // The erase invalidates the iterator, so the search has to stop here.
                break;
            }
        }
        holes[static_cast<size_t>(i)]->MergeAndDestroy();
    }
    SaveHoleDatas();
    RepositionHoles();
    LogInfo("merge holes");
}

void HoleManager::HolesMerged() {
    // The merge also sorts the holes again, which IsFirstLevelMerge depends on, so the event must
    // come second.
    MergeHoles();
    OnHolesMerged.Raise(IsFirstLevelMerge());
}

void HoleManager::UpgradeAllHoles() {
    // Taken before any hole is raised, so IsFirstLevelMerge below looks for the level just above
    // the old top.
    if (!CurrentHoles.empty()) LastMergeLevel = GetHighestHoleLevel();
    for (Hole* hole : CurrentHoles) {
        int level = hole->mLevel;
        // A hole stays as it is at the top level or when the next level already has four: with
        // four holes on level 3, a level 2 hole is passed over. The count is taken afresh for each
        // hole.
        if (level >= mMaximumHoleLevel || CountHolesOfLevel(level + 1) > 3) continue;
        // Looked up by the level read before Merge, because the record still carries that old
        // level.
        HoleData* record = FirstRecordOfLevel(*HoleDatas, level);
        hole->Merge();
        if (record) record->Level += 1;
    }
    // Sorting must come before the checks below, since both read the top level from the front of
    // the list.
    RepositionHoles();
    SaveHoleDatas();
    GameManager* gm = GetGameManager();
    if (gm && gm->IncrementalManager) gm->IncrementalManager->IncrementalUpgraded(IncrementalType::Merge);
    HolesCanMerge(GetMergeLevel() != -1);
    OnHolesMerged.Raise(IsFirstLevelMerge());
    if (CanOfferExtraHole()) OnExtraHoleOfferWanted.Raise();
}

void HoleManager::BoosterExtraHolePurchased() { OnBoosterExtraHolePurchased.Raise(); }

// --- Placement --------------------------------------------------------------------------------

void HoleManager::RepositionHoles() {
    // The sort is stable, so holes of equal level keep their relative order and do not swap slots
    // without need.
    std::stable_sort(CurrentHoles.begin(), CurrentHoles.end(),
                     [](const Hole* a, const Hole* b) { return a->mLevel > b->mLevel; });
    int count = static_cast<int>(CurrentHoles.size());
    if (count == 0) return;
    // Layouts are expected in order of hole count, with the one for 3 holes at index 2. A mismatch
    // is only logged, because the lookup below searches by count.
    size_t expected = static_cast<size_t>(count - 1);
    if (expected >= HolePositionsDataList.size() || HolePositionsDataList[expected].HoleCount != count) {
        LogError("Hole Count in scene doesn't match with position data list");
    }
    const HolePositionsData& layout = GetCurrentHolePositionData();
    // Takes the smallest of the three sizes, so a missing or short layout never leads to a read
    // past either list.
    int placed = std::min({layout.HoleCount, count, static_cast<int>(layout.HolePropertiesList.size())});
    for (int i = 0; i < placed; ++i) {
        const HoleProperties& properties = layout.HolePropertiesList[static_cast<size_t>(i)];
        Hole* hole = CurrentHoles[static_cast<size_t>(i)];
        // Layout ids start at 1 and slot indices at 0, so id 1 becomes slot 0.
        hole->PositionId = properties.PositionId - 1;
        hole->UpdateDirectionTo(properties.Direction);
        hole->VacuumAllPixelsForMerge();
    }
    // Has to follow the loop, because it reads the PositionId values set there.
    UpdateHoleTargetPositions();
}

// Follows the connections from the given slot toward the root and returns the first hole found,
// also trying the slot right after each one visited. If slot 4 is empty and slot 5 is taken, the
// hole on 5 is returned. An index of -1 ends the search with null.
Hole* HoleManager::GetHoleAtBottom(int index) const {
    int slots = static_cast<int>(HolePositions.size());
    // The step limit ends the walk even if the connections form a loop.
    for (int step = 0; step <= slots; ++step) {
        if (index < 0 || index >= slots) return nullptr;
        const pm::HolePositions& slot = HolePositions[static_cast<size_t>(index)];
        if (slot.Hole) return slot.Hole;
        if (index + 1 < slots && HolePositions[static_cast<size_t>(index + 1)].Hole) {
            return HolePositions[static_cast<size_t>(index + 1)].Hole;
        }
        index = slot.ConnectedPosIndex;
    }
    return nullptr;
}

// Rebuilds slot occupancy and derives each position from holes placed earlier in the same pass. A
// layout must therefore list a slot after the one it connects to; otherwise that slot still looks
// empty and a fallback position is used.
void HoleManager::UpdateHoleTargetPositions() {
    for (pm::HolePositions& slot : HolePositions) {
        slot.Hole = nullptr;
        slot.TargetPos = Vec3::Zero();
    }
    int slots = static_cast<int>(HolePositions.size());
    auto validSlot = [slots](int index) { return index >= 0 && index < slots; };
    for (Hole* hole : CurrentHoles) {
        if (!validSlot(hole->PositionId)) {
            LogErrorF("Hole on slot %d: no such slot", hole->PositionId);
            continue;
        }
        pm::HolePositions& slot = HolePositions[static_cast<size_t>(hole->PositionId)];
        slot.Hole = hole;
        int x = Whole(slot.Coordinate.x);
        int y = Whole(slot.Coordinate.y);
        float r = hole->GetHoleRadius();
        // Slots in row 0, and those without a connection, keep the zero target set above.
        if (y != 0 && validSlot(slot.ConnectedPosIndex)) {
            const pm::HolePositions& inner = HolePositions[static_cast<size_t>(slot.ConnectedPosIndex)];
            if (x == 0) {
                // Centre column: one row in front of the hole behind.
                if (const Hole* behind = inner.Hole) {
                    // The distance is the sum of both spacing radii, so radii 2 and 3 put the
                    // centres 5 apart.
                    slot.TargetPos = behind->TargetPos + Vec3::Forward() * (r + behind->GetHoleRadius());
                } else {
                    LogErrorF("Hole slot %d: the slot behind it holds no hole", slot.Index);
                    // An empty slot has a zero target, so this puts the hole two of its own radii
                    // in front of the origin.
                    slot.TargetPos = inner.TargetPos + Vec3::Forward() * (2.0f * r);
                }
            } else {
                float side = static_cast<float>(Sign(x));
                if (const Hole* neighbour = inner.Hole) {
                    slot.TargetPos = neighbour->TargetPos + Vec3::Right() * (side * (r + neighbour->GetHoleRadius()));
                } else if (const Hole* below = GetHoleAtBottom(inner.ConnectedPosIndex)) {
                    // The inner slot is empty, so x comes from its marker and z from the nearest
                    // hole further down. With marker x 4, side 1 and radius 2, x is 6; a hole
                    // below at z 5 with radius 3 gives z 10.
                    slot.TargetPos = Vec3{inner.MarkerPosition().x + side * r, 0.0f,
                                          below->TargetPos.z + r + below->GetHoleRadius()};
                } else {
                    LogErrorF("Hole slot %d: no hole found below it", slot.Index);
                    slot.TargetPos = Vec3{inner.MarkerPosition().x + side * r, 0.0f, 0.0f};
                }
            }
        }
        // Must run before the next hole is handled, because later holes read this one's TargetPos.
        hole->Reposition(hole->PositionId, slot.TargetPos, 1.0f);
        UpdateHolePathIndex(hole);
    }
}

// The ranges follow the order of the slots in HolePositions, so reordering or adding slots means
// adjusting them here. Slot 8 is still in group 3, while slot 9 starts group 4.
void HoleManager::UpdateHolePathIndex(Hole* hole) {
    int id = hole->PositionId;
    if (id <= 0)
        hole->PathId = 1;
    else if (id <= 3)
        hole->PathId = 2;
    else if (id <= 8)
        hole->PathId = 3;
    else if (id <= 13)
        hole->PathId = 4;
    else if (id <= 18)
        hole->PathId = 5;
    else
        hole->PathId = 6;
}

// --- Per frame --------------------------------------------------------------------------------

void HoleManager::HoleVacuum() {
    // With a threshold of 3, coins are collected every third call, and holes keep counting in
    // between. A threshold of 1 or less collects on each call and never reaches the modulo, which
    // avoids a division by zero.
    mIsSaveMoney = mSaveMoneyTreshold <= 1 || mSaveMoneyIndex % mSaveMoneyTreshold == 0;
    // Only the phase of the counter matters; wrapping keeps it from overflowing in long runs.
    mSaveMoneyIndex = mSaveMoneyTreshold > 1 ? (mSaveMoneyIndex + 1) % mSaveMoneyTreshold : mSaveMoneyIndex + 1;
    // Walks by index and rereads the size, so the loop stays within bounds if the list changes
    // during a pull step.
    for (size_t i = 0; i < CurrentHoles.size(); ++i) {
        Hole* hole = CurrentHoles[i];
        hole->VacuumPixels();
        if (mIsSaveMoney) collectedMoney = AddMoney(collectedMoney, hole->GetSwallowPixelAndReset());
    }
    SaveMoneyCount(collectedMoney);
}

void HoleManager::SaveMoneyCount(int amount) {
    GameManager* gm = GetGameManager();
    if (amount > 0 && gm && gm->PlayerManager) gm->PlayerManager->CoinCountUpdated(amount);
    // Reset on each call so the same coins are not paid again next frame.
    collectedMoney = 0;
}

// --- Event handlers ---------------------------------------------------------------------------

void HoleManager::OnGalaxyChanged() { Clear(); }

void HoleManager::OnInfoViewActive(bool isActive) {
    for (Hole* hole : CurrentHoles) {
        if (isActive)
            hole->ShowHoleInfoUI();
        else
            hole->HideHoleInfoUI();
    }
}

// Fills the table that activation reads. A booster already running keeps its earlier factor until
// it is activated again, and types outside the table are ignored.
void HoleManager::SetBoosterEffectValue(BoosterType type, float effectValue) {
    int index = static_cast<int>(type);
    if (index >= 0 && index < static_cast<int>(BoosterEffectValues.size())) {
        BoosterEffectValues[static_cast<size_t>(index)] = effectValue;
    }
}

float HoleManager::GetBoosterEffectValue(BoosterType type) const {
    int index = static_cast<int>(type);
    // 1 is neutral in the products, so an unknown type changes nothing.
    if (index < 0 || index >= static_cast<int>(BoosterEffectValues.size())) return 1.0f;
    return BoosterEffectValues[static_cast<size_t>(index)];
}

// Hands over the full product each time rather than a change, so repeated calls do not add up.
// Power 2 with fever 1.5 gives 3 and a vacuum power of 21; once power ends, 1.5 gives 10.5, cut to
// 10.
void HoleManager::BoostAllHoles() {
    float multiplier = GetBoosterVacuumMultiplier();
    for (Hole* hole : CurrentHoles) hole->BoostVacuumPower(multiplier);
}

// The booster's own float argument (its duration) is not used: the value is its EffectValue.
void HoleManager::OnBoosterPowerActive(float) {
    mBoosterPowerEffectValue = GetBoosterEffectValue(BoosterType::Power);
    BoostAllHoles();
}

void HoleManager::OnBoosterPowerDeactive() {
    // Recomputing from the remaining factors leaves a running fever booster in effect.
    mBoosterPowerEffectValue = 1.0f;
    BoostAllHoles();
}

void HoleManager::OnBoosterFeverActive(float) {
    mBoosterFeverEffectValue = GetBoosterEffectValue(BoosterType::Fever);
    BoostAllHoles();
    // Fever is the one booster here with a visible effect on the holes, so each must be switched
    // on, and off again on deactivation.
    for (Hole* hole : CurrentHoles) hole->UpdateBoosterFeverFxActivation(true);
}

void HoleManager::OnBoosterFeverDeactive() {
    mBoosterFeverEffectValue = 1.0f;
    BoostAllHoles();
    for (Hole* hole : CurrentHoles) hole->UpdateBoosterFeverFxActivation(false);
}

void HoleManager::OnBoosterIncomeActive(float) {
    // Income, like the three boosters below, only enters GetBoosterShallowEffectValues, so the
    // holes need no update.
    mBoosterIncomeEffectValue = GetBoosterEffectValue(BoosterType::Income);
}
void HoleManager::OnBoosterIncomeDeactive() { mBoosterIncomeEffectValue = 1.0f; }
void HoleManager::OnBoosterAutoTapActive(float) {
    mBoosterAutoTapEffectValue = GetBoosterEffectValue(BoosterType::AutoTap);
}
void HoleManager::OnBoosterAutoTapDeactive() { mBoosterAutoTapEffectValue = 1.0f; }
void HoleManager::OnBoosterSpeedUpActive(float) {
    mBoosterSpeedUpEffectValue = GetBoosterEffectValue(BoosterType::SpeedUp);
}
void HoleManager::OnBoosterSpeedUpDeactive() { mBoosterSpeedUpEffectValue = 1.0f; }
void HoleManager::OnBoosterGoldenFishActive(float) {
    mBoosterGoldenFishEffectValue = GetBoosterEffectValue(BoosterType::GoldenFish);
}
// Going back to 1 rather than 0 matters, since a zero factor would wipe out the whole income
// estimate.
void HoleManager::OnBoosterGoldenFishDeactive() { mBoosterGoldenFishEffectValue = 1.0f; }

}  // namespace pm
