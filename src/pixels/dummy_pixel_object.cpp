/*
 * Drives a display model that rides a path, spins and changes size with the holes. Initialize
 * stores the hub, subscribes to merges and galaxy changes, takes the path and starts the size
 * animation; Update then turns the model each frame. Both events end in ScaleTo, which replaces
 * the running animation.
 */
#include "pixels/dummy_pixel_object.h"

#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "levels/galaxy_manager.h"
#include "pixels/path_follower.h"
#include "pixels/picture_spin.h"
#include "pixels/pixel_object_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

void DummyPixelObject::Initialize(GameManager* gameManager) {
    // Has to come first, as both calls below reach the managers through the stored hub.
    SetGameManager(gameManager);
    InitializeCustomOptions();
    UpdateObjectScale();
}

void DummyPixelObject::InitializeCustomOptions() {
    GameManager* gm = GetGameManager();
    // Each start subscribes again and a return to the pool does not unsubscribe: both handlers
    // only start a size animation towards the same value, so repeats act as one.
    if (gm && gm->HoleManager) gm->HoleManager->OnHolesMerged.Subscribe(this, &DummyPixelObject::OnHolesMerged);
    if (gm && gm->GalaxyManager) gm->GalaxyManager->OnGalaxyChanged.Subscribe(this, &DummyPixelObject::OnGalaxyChanged);
    UpdatePath();
}

PathFollower* DummyPixelObject::GetPathFollower() {
    // Looked up on first use and kept; a failed lookup is tried again on the next call.
    if (!mPathFollower) mPathFollower = GetComponent<PathFollower>();
    return mPathFollower;
}

void DummyPixelObject::UpdatePath() {
    GameManager* gm = GetGameManager();
    if (!gm || !gm->PathManager) return;
    mPathData = gm->PathManager->GetPath(mlevel);
    Path = mPathData.Path.Get();
    if (PathFollower* follower = GetPathFollower()) {
        follower->path = Path;
        // Called after the new path is assigned, so the follower reacts to that one and not to its
        // previous path.
        follower->OnPathChanged();
    }
}

void DummyPixelObject::ScaleTo(float k) {
    Transform& t = GetTransform();
    // Stops a size animation still under way, so that two of them do not pull the scale towards
    // different values.
    KillTweens(t);
    // The pm:: prefix is needed: inside the class, plain ScaleTo finds the member, which takes a
    // single float.
    pm::ScaleTo(t, Vec3{k, k, k}, kScaleSeconds);
}

void DummyPixelObject::UpdateObjectScale() {
    GameManager* gm = GetGameManager();
    if (gm && gm->PixelObjectManager) ScaleTo(gm->PixelObjectManager->GetScaleOfPixelMaxHoleLevel());
}

void DummyPixelObject::OnHolesMerged(bool /*isFirstLevelMerge*/) { UpdateObjectScale(); }

void DummyPixelObject::OnGalaxyChanged() {
    GameManager* gm = GetGameManager();
    if (gm && gm->PixelObjectManager) ScaleTo(gm->PixelObjectManager->GetScaleOfPixelWithHoleLevel(1));
}

void DummyPixelObject::Rotate() {
    if (!mMeshObject) return;
    // At 40 degrees per second and a frame of 0.02 seconds the turn is 0.8 degrees, or -0.8 with
    // m_TurnClockWise off.
    const float degrees = RotateSpeed * GetWorld().GetTime().deltaTime * (m_TurnClockWise ? 1.0f : -1.0f);
    Transform& t = mMeshObject->GetTransform();
    t.SetLocalRotation(PictureSpinTurn(degrees) * t.LocalRotation());
}

void DummyPixelObject::OnDestroy() {
    PoolSystem::RemoveOnPool(this);
    GameManager* gm = GetGameManager();
    if (gm && gm->HoleManager) gm->HoleManager->OnHolesMerged.Unsubscribe(this, &DummyPixelObject::OnHolesMerged);
    if (gm && gm->GalaxyManager)
        gm->GalaxyManager->OnGalaxyChanged.Unsubscribe(this, &DummyPixelObject::OnGalaxyChanged);
}

// Makes a copy spin its own model instead of the template's.
void DummyPixelObject::RemapReferences(const CloneMap& map) { map.Remap(mMeshObject); }

}  // namespace pm
