/*
 * Tops up the field by calling the active level's spawners directly. Each frame the spawner list
 * is rebuilt, then each ring is filled to its limit if that was asked for, and then extra pictures
 * are made in rotation until the physics body count reaches the target.
 */
#include "app/field_filler.h"

#include <algorithm>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/pixels_object_creat.h"
#include "platform/physics/physics.h"
#include "platform/world/world.h"

namespace pm {

FieldFiller::FieldFiller(GameApp& app, int cubes) : mApp(app), mTarget(std::clamp(cubes, 0, kMaxCubes)) {}

// Leaves the list empty when any link from the hub to the level content is missing, which makes
// the caller do nothing that frame.
void FieldFiller::FindSpawners() {
    mSpawners.clear();
    GameManager* hub = mApp.IsGameSceneUp() ? mApp.Hub() : nullptr;
    if (!hub || !hub->LevelManager) return;
    Level* level = hub->LevelManager->GetActivatedLevel();
    LevelContent* content = level ? level->TemplateLevel.Get() : nullptr;
    if (!content) return;
    for (PixelsObjectCreat* spawner : content->pixelsObjectCreat) {
        if (spawner && !spawner->isShowPath) mSpawners.push_back(spawner);
    }
}

void FieldFiller::BeforeFrame() {
    if (mTarget == 0 && !mRingsAtLimits) return;
    // The active level changes with the galaxy: look again every frame (a handful of pointers).
    FindSpawners();
    if (mSpawners.empty()) return;
    if (mRingsAtLimits) {
        for (PixelsObjectCreat* spawner : mSpawners) {
            while (static_cast<int>(spawner->CreatPixelObjectList.size()) < spawner->CountMaxPixelObject) {
                const size_t before = spawner->CreatPixelObjectList.size();
                spawner->CreatePixelObject(false);
                if (spawner->CreatPixelObjectList.size() == before) break;  // its pictures ran out
            }
        }
    }
    // Extra pictures in turn; a whole round that makes nothing means no spawner can.
    PhysicsScene& physics = mApp.GetWorld().Physics();
    // mNext carries over between frames, so the rotation resumes where it stopped: with 3 spawners
    // and mNext at 4, index 1 goes next. One success resets the idle count; 3 failures in a row
    // end the loop.
    int idleInARow = 0;
    while (physics.BodyCount() < mTarget && idleInARow < static_cast<int>(mSpawners.size())) {
        PixelsObjectCreat* spawner = mSpawners[mNext++ % mSpawners.size()];
        const int before = physics.BodyCount();
        spawner->CreatePixelObject(false);
        idleInARow = physics.BodyCount() > before ? 0 : idleInARow + 1;
    }
}

}  // namespace pm
