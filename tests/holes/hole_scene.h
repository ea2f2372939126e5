// A game scene with the progress managers, the hole manager and a level's hole factory, started
// in the hub's order, plus a small hand-built hole template and a slot grid.
//
//   HoleScene scene;                  // nothing started
//   scene.StartUp();                  // progress managers, HoleManager, HoleCreat (restores)
//   Hole* hole = scene.Load(2);       // a level-2 hole restored into the manager
//   scene.Frame();                    // one 60 Hz frame of the world (physics, tweens)
//
// Hole radius for spacing: (kTriggerRadius - 5) x HoleSize x 2 = 10 x HoleSize, with HoleSize
// 1, 1.5, 2, 2.5, 3 for levels 1..5. Income per cube: HoleIncome (= level) x Income value.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "holes/hole.h"
#include "holes/hole_creat.h"
#include "holes/hole_manager.h"
#include "holes/money_effect.h"
#include "holes/size_hole_effect.h"
#include "pixels/pixel.h"
#include "platform/physics/physics.h"
#include "platform/ui/text_label.h"
#include "progress/progress_scene.h"
#include "util/pool_object.h"
#include "util/pool_system.h"

namespace pm::testing {

// Puts a table with exactly these values, one per level from the first, in place of the first
// table of the same type, or appends it if there is none. It must run before a hole reads its size
// or income.
inline void ReplaceTable(std::vector<IncrementalData>& tables, IncrementalType type, std::vector<float> values) {
    IncrementalData table;
    table.IncrementalType = type;
    for (float v : values) table.IncrementalDataRecords.push_back({100, v});
    table.IncreaseValuePerLevel = 0;
    for (IncrementalData& t : tables) {
        if (t.IncrementalType == type) {
            t = table;
            return;
        }
    }
    tables.push_back(table);
}

// The constructor only builds objects and StartUp starts them, so a test can still change tables,
// slots, layouts or remote settings in between. The pointers refer to objects that belong to the
// world and must not be deleted.
struct HoleScene : ProgressScene {
    // The expected positions in the layout tests rest on this value: (10 - 5) x 2 gives a spacing
    // radius of 10 for HoleSize 1, while a trigger radius of 12 would give 14.
    static constexpr float kTriggerRadius = 10.0f;
    // Sixty frames make one second, which is how the tests turn durations into frame counts.
    static constexpr float kDt = 1.0f / 60.0f;

    HoleManager* holes = nullptr;
    HoleCreat* creat = nullptr;
    Hole* holeTemplate = nullptr;
    ScaleHoleEffect* ringTemplate = nullptr;
    PoolObject* popupTemplate = nullptr;
    PoolObject* goldenPopupTemplate = nullptr;
    MoneyEffect* colouredPopupTemplate = nullptr;
    GameObject* cubeTemplate = nullptr;

    HoleScene() {
        // The pools are static and outlive a scene, so popups or cubes left by an earlier world
        // have to go before this one fills them.
        PoolSystem::ClearPools();
        // Five values, for levels 1 to 5. They replace the defaults so that the expected distances
        // and payments in the tests stay round numbers.
        ReplaceTable(incremental->IncrementalDatas, IncrementalType::HoleSize, {1, 1.5f, 2, 2.5f, 3});
        ReplaceTable(incremental->IncrementalDatas, IncrementalType::HoleIncome, {1, 2, 3, 4, 5});
        ReplaceTable(incremental->IncrementalDatas, IncrementalType::HoleShake, {0});
        gm->HoleManager = holes = &gm->Object().AddComponent<HoleManager>();

        popupTemplate = MakePopup("MoneyPopup");
        goldenPopupTemplate = MakePopup("MoneyPopupGolden");
        GameObject& coloured = world.CreateTemplate("MoneyPopupColoured");
        colouredPopupTemplate = &coloured.AddComponent<MoneyEffect>();
        colouredPopupTemplate->time = 0.5f;
        colouredPopupTemplate->MoneyText = &coloured.AddComponent<TextLabel>();
        colouredPopupTemplate->MeshRenderer = &coloured.AddComponent<MeshRenderer>();
        colouredPopupTemplate->Colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}, Color{1, 1, 0, 1},
                                         Color{0, 1, 1, 1}};
        colouredPopupTemplate->GoldenFishColor = Color{1, 0.8f, 0, 1};

        GameObject& holeObject = world.CreateTemplate("Hole");
        auto& trigger = holeObject.AddComponent<SphereCollider>(kTriggerRadius);
        trigger.SetTrigger(true);
        // The filter has to match the tag given to the cube template below, or the holes would
        // capture nothing.
        trigger.AddTagFilter("Pixel");
        holeTemplate = &holeObject.AddComponent<Hole>();
        holeTemplate->mLevelText = &holeObject.AddComponent<TextLabel>();
        GameObject& ring = world.CreateObject("Ring", &holeObject.GetTransform());
        ringTemplate = &ring.AddComponent<ScaleHoleEffect>();
        ringTemplate->sizeValues = {1, 2, 3, 4, 5};
        holeTemplate->SizeHoleEffects = {ringTemplate};
        holeTemplate->mMoneyEffect = popupTemplate;
        holeTemplate->mMoneyEffectGolden = goldenPopupTemplate;
        holeTemplate->mMoneyEffectWithBG = colouredPopupTemplate;

        GameObject& level = world.CreateObject("LevelContent");
        creat = &level.AddComponent<HoleCreat>();
        // The factory needs its template before Initialize, since restoring saved holes already
        // creates copies of it.
        creat->HoleObject = holeTemplate;

        cubeTemplate = &world.CreateTemplate("Cube");
        cubeTemplate->SetTag("Pixel");
        cubeTemplate->AddComponent<SphereCollider>(0.5f);
        cubeTemplate->AddComponent<Pixel>();
    }
    // This body runs before the base class is destroyed, so the pools let go of their objects
    // while the world still exists.
    ~HoleScene() { PoolSystem::ClearPools(); }

    // Builds a popup template with a half-second lifetime and a label for the amount. Tests that
    // wait for the end of its flight step 40 frames, about 0.67 s.
    PoolObject* MakePopup(const char* name) {
        GameObject& o = world.CreateTemplate(name);
        auto& p = o.AddComponent<PoolObject>();
        p.time = 0.5f;
        o.AddComponent<TextLabel>();
        return &p;
    }

    // The order matters: the manager must be ready before the factory starts, because the factory
    // restores saved holes into it.
    void StartUp() {
        ProgressScene::StartUp();
        holes->Initialize(gm);
        creat->Initialize(gm);
    }

    // The grid of the layout tests:  slot 4 (0,2) / slots 3 (-1,1), 1 (0,1), 2 (1,1), 5 (2,1) / root 0.
    void BuildGrid() {
        const Vec2 coordinates[] = {{0, 0}, {0, 1}, {1, 1}, {-1, 1}, {0, 2}, {2, 1}};
        for (int i = 0; i < 6; ++i) {
            pm::HolePositions slot;
            slot.Index = i;
            slot.Coordinate = coordinates[i];
            GameObject& marker = world.CreateObject("Slot" + std::to_string(i));
            // Markers stand 40 units apart, so slot 5 at (2,1) is at x 80, z 40. That is wider
            // than the spacing of small holes, which lets a test tell a marker position from a
            // computed one.
            marker.GetTransform().SetPosition(Vec3{coordinates[i].x * 40.0f, 0, coordinates[i].y * 40.0f});
            slot.Pos = &marker.GetTransform();
            holes->HolePositions.push_back(slot);
        }
    }

    // Layout for n holes taking the given slots (counted from 1).
    void AddLayout(std::vector<int> slots, std::vector<HoleDirections> directions = {}) {
        // Slot numbers count from 1 here while HolePositions counts from 0, so {1, 2, 6} means
        // indices 0, 1 and 5. Entries without a direction get Forward.
        HolePositionsData layout;
        layout.HoleCount = static_cast<int>(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            layout.HolePropertiesList.push_back(
                {slots[i], i < directions.size() ? directions[i] : HoleDirections::Forward});
        }
        holes->HolePositionsDataList.push_back(layout);
    }

    // Creates the hole and registers it as a restored one, without sorting or placing it. Call
    // RepositionHoles afterwards when the test depends on order or position.
    Hole* Load(int level) {
        Hole* hole = creat->AddHole(level);
        holes->LoadHoles(hole);
        return hole;
    }

    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const Hole* h : holes->CurrentHoles) levels.push_back(h->mLevel);
        return levels;
    }
    // Reads the records that are saved, where Levels reads the live holes. Comparing both shows
    // whether the two lists still agree.
    std::vector<int> RecordLevels() const {
        std::vector<int> levels;
        for (const HoleData& d : *holes->HoleDatas) levels.push_back(d.Level);
        return levels;
    }

    // A free cube (no picture) at `position`.
    Pixel* Cube(Vec3 position) {
        GameObject& o = world.Instantiate(*cubeTemplate, position, Quat::Identity());
        return o.GetComponent<Pixel>();
    }

    void Frame() { world.Step(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

}  // namespace pm::testing
