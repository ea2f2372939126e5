/*
 * Moves an object along a path by a running distance and switches between two speeds depending on
 * where in the lap it is. Setting the path, or a change notice from it, goes through
 * OnPathChanged, which restarts the distance and caches the length that Advance then uses each
 * frame. The change listener is registered from Start onward, moves with the path in SetPath, and
 * is dropped in OnDestroy.
 */
#include "pixels/path_follower.h"

#include <cmath>

#include "pixels/pixel_object.h"
#include "pixels/pixel_object_move.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

// Both borders count as visible. For a lap of 30, ring 1 is unseen above 15; other rings are
// unseen below 1 and above 14. A zero length with d = 0 is visible.
bool PathFollower::IsUnseen(float d, float pathLength, float level) {
    if (level == 1) return d > pathLength / 2;
    return d < pathLength / 30 || d > 7 * pathLength / 15;
}

void PathFollower::OnPathChanged() {
    distanceTravelled = 0;
    mPathCursor = {};
    mLaps = 0;
    PathComponent* p = path.Get();
    mPathLenght = p ? p->Length() : 0;
}

void PathFollower::SetPath(PathComponent* target) {
    path = Weak<PathComponent>(target);
    // Before Start, Start subscribes; later the listener moves with the path.
    if (mStarted && target != mListenedPath.Get()) {
        if (target) {
            ListenTo(target);
        } else {
            StopListening();
        }
    }
    // Runs even when the target is unchanged, so setting the same path again restarts the object.
    OnPathChanged();
}

void PathFollower::ResetFrom(const PathFollower& original) {
    endOfPathInstruction = original.endOfPathInstruction;
    speed = original.speed;
    isSpeedUpOnNotSeen = original.isSpeedUpOnNotSeen;
    speedNotSeen = original.speedNotSeen;
    level = original.level;
    // SetPath zeroes the distance and rereads the length, so both are copied only after it.
    SetPath(original.path.Get());
    distanceTravelled = original.distanceTravelled;
    mPathLenght = original.mPathLenght;
}

void PathFollower::Start() {
    mStarted = true;
    if (PathComponent* p = path.Get()) ListenTo(p);
}

void PathFollower::OnDestroy() { StopListening(); }

void PathFollower::ListenTo(PathComponent* target) {
    // Only one listener id is kept, so the old registration must go before it is overwritten.
    StopListening();
    mListenedPath = Weak<PathComponent>(target);
    mListenerId = target->AddChangedListener([this] { OnPathChanged(); });
}

void PathFollower::StopListening() {
    if (PathComponent* p = mListenedPath.Get()) p->RemoveChangedListener(mListenerId);
    mListenedPath.Reset();
    mListenerId = 0;
}

void PathFollower::Update() { Advance(GetWorld().GetTime().deltaTime); }

void PathFollower::Advance(float deltaSeconds) {
    PathComponent* p = path.Get();
    if (!p) return;

    const float length = mPathLenght;
    // Position within the current lap; a zero-length path counts as the lap's start.
    const float d = length > 0 ? WrapDistance(distanceTravelled, length, mLaps) : 0;
    float usedSpeed = speed;
    if (IsUnseen(d, length, level)) {
        // The flag limits the request to once per visit. On outer rings the unseen stretch runs
        // across the lap end, and the flag stays set there, so the wrap does not ask again.
        if (!isSpeedUpOnNotSeen) {
            isSpeedUpOnNotSeen = true;
            if (PixelObjectMove && PixelObjectMove->pixelObject) {
                // May destroy this object (at the end of the frame); the move below is harmless.
                PixelObjectMove->pixelObject->DeleteForLessPixel();
            }
        }
        usedSpeed = speedNotSeen;
    } else {
        isSpeedUpOnNotSeen = false;
    }

    distanceTravelled += usedSpeed * deltaSeconds;
    GetTransform().SetPosition(p->PointAtDistance(distanceTravelled, endOfPathInstruction, mPathCursor));
}

void PathFollower::RemapReferences(const CloneMap& map) { map.Remap(PixelObjectMove); }

}  // namespace pm
