/*
 * Runs one pixel object from its entry on a ring to its return to the pool. Initialize links it to
 * the hub's events and hands over to GetStartPath, which gives the follower its path and registers
 * the object; from then on events and the manager drive it. Leaving has two routes, Park at the
 * end of a frame and OnDestroy, and both go through LeavePlay, so whatever Initialize registers
 * must be undone there. The hub, the upgrade manager and the spawner are held weakly and looked up
 * at each use, since they may go first.
 */
#include "pixels/pixel_object_move.h"

#include <string>

#include "core/game_manager.h"
#include "pixels/path_follower.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixels_object_creat.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"
#include "upgrades/incremental_manager.h"
#include "upgrades/incremental_type.h"
#include "util/pool_object.h"
#include "util/pool_system.h"

namespace pm {

// Null before Initialize and again after ResetObject, because mHub is empty then; callers must
// check.
PixelObjectManager* PixelObjectMove::Manager() const {
    GameManager* hub = mHub.Get();
    return hub ? hub->PixelObjectManager : nullptr;
}

void PixelObjectMove::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Must be set before UpdateObjectScale and GetStartPath below, which both reach the manager
    // through mHub.
    mHub = Weak<GameManager>(gameManager);

    if (pixelObject) {
        pixelObject->Initialize(gameManager);
        pixelObject->ParentPixelObjectMove = this;
    }
    if (speedUpEffect) mCurrentSpeedUpFxModule = speedUpEffect->Main();
    UpdateObjectScale();

    if (gameManager) {
        gameManager->OnLevelCompleted.Subscribe(this, &PixelObjectMove::OnLevelCompleted);
        gameManager->OnResetToMainMenu.Subscribe(this, &PixelObjectMove::OnResetToMainMenu);
        gameManager->OnLevelPause.Subscribe(this, &PixelObjectMove::OnLevelPaused);
        gameManager->OnLevelContinue.Subscribe(this, &PixelObjectMove::OnLevelContinued);
        if (gameManager->IncrementalManager) {
            // Kept apart from mHub so that LeavePlay can unsubscribe from the same publisher.
            mIncremental = Weak<IncrementalManager>(gameManager->IncrementalManager);
            mIncremental->OnIncrementalUpgraded.Subscribe(this, &PixelObjectMove::OnIncrementalUpgraded);
        }
    }

    // Reads mLevel to choose the ring, so SetLevel has to come before Initialize.
    GetStartPath();
}

void PixelObjectMove::GetStartPath() {
    GameManager* hub = GetGameManager();
    PathData = hub && hub->PathManager ? hub->PathManager->GetPath(mLevel) : PathHoleInfoData{};
    Path = PathData.Path;

    if (PathFollower) {
        PathFollower->PixelObjectMove = this;
        PathFollower->SetPath(Path.Get());
        PathFollower->level = static_cast<float>(mLevel);
        // Taken before this object can be sped up. SpeedUp slows back to this value, so reading it
        // later could store a raised speed as the normal one.
        mDefaultSpeed = PathFollower->speed;
    }

    // Hidden until it has jumped from the production point onto the path.
    if (pixelObject) {
        GameObject& picture = pixelObject->Object();
        picture.SetActive(false);
        Weak<GameObject> weakPicture(&picture);
        // The call is tied to this component's Id so that Park can cancel it with the other
        // tweens. The picture is captured weakly because it may be gone when the delay ends.
        GetWorld()
            .Tweens()
            .DelayedCall(
                kShowDelaySeconds,
                [weakPicture] {
                    if (GameObject* p = weakPicture.Get()) p->SetActive(true);
                },
                true)
            .SetTarget(Id());
    }

    if (PixelObjectManager* manager = Manager()) manager->AddPixelObjects(this);
}

void PixelObjectMove::SetLevel(int level) {
    mLevel = level;
    if (mLevelText) mLevelText->SetText("Lv." + std::to_string(level));
}

void PixelObjectMove::UpdateObjectScale() {
    PixelObjectManager* manager = Manager();
    if (!manager) return;
    ScaleTo(GetTransform(), manager->GetScaleOfPixelMaxHoleLevel(), kScaleSeconds);
}

void PixelObjectMove::SpeedUp(bool /*isBoosterSpeedActive*/, bool speedUp, bool isForce) {
    if (!mIsScaleUpping && !speedUp && !isForce) return;

    mIsScaleUpping = speedUp;
    if (speedUpEffect) {
        mCurrentSpeedUpFxModule.looping = speedUp;
        speedUpEffect->SetMain(mCurrentSpeedUpFxModule);
        if (speedUp) speedUpEffect->Play();  // cleared: ends after its current cycle
    }
    // The effect has already been switched by now, so an object without a follower still shows it.
    if (!PathFollower) return;

    const PixelObjectManager* manager = Manager();
    const float c = manager ? manager->mBoosterFeverSpeedMp * manager->mBoosterSpeedUpMp : 1.0f;
    // Both ends carry the booster multiplier. A tap while already sped up under fever starts
    // from c times the present speed, a short surge that settles at c x mSpeedUpSpeed.
    const float from = c * (speedUp ? PathFollower->speed : mSpeedUpSpeed);
    // For example, with c = 2, a present and default speed of 4 and mSpeedUpSpeed 10, speeding up
    // runs from 8 to 20 and ending runs from 20 to 8. Ending starts from c x mSpeedUpSpeed
    // whatever the follower's speed is at that moment.
    const float to = c * (speedUp ? mSpeedUpSpeed : mDefaultSpeed);

    // The member has the same name as its type and hides it, so the type needs the class keyword
    // here.
    class PathFollower* follower = PathFollower;
    // Earlier animations keep running; each writes the speed on its own steps.
    GetWorld()
        .Tweens()
        .To<float>(
            Id(), [from] { return from; }, [follower](float v) { follower->speed = v; }, to, kSpeedChangeSeconds)
        .SetEase(Ease::Linear);
}

void PixelObjectMove::CollisionWithHole(Hole* /*hole*/) {
    // The spawner's OnHolesMerged also reads this flag, to tell whether an object is still waiting
    // to reach a hole.
    if (!mFirstCollision) return;
    mFirstCollision = false;
    // StartProduct lifts the spawner's limit of one object at a time.
    if (class PixelsObjectCreat* spawner = PixelsObjectCreat.Get()) spawner->StartProduct();
}

void PixelObjectMove::DeleteAllPixel() {
    if (pixelObject) {
        pixelObject->DeleteAllPixel();
    } else {
        ReturnToPool();
    }
}

void PixelObjectMove::ReturnToPool() {
    // mLeaving makes repeated calls in one frame queue a single Park.
    if (mLeaving || Object().IsDestroyed() || !Object().ActiveSelf()) return;
    mLeaving = true;
    // Parked at the end of the frame, when a destroyed object would go: until then it still
    // counts in its spawner's list, as it always has.
    GetWorld().AtEndOfFrame(*this, [](Component& c) { static_cast<PixelObjectMove&>(c).Park(); });
}

void PixelObjectMove::Park() {
    // Checked again because the object may have been destroyed or reset since ReturnToPool queued
    // this call.
    if (!mLeaving || Object().IsDestroyed()) return;
    // Needs the weak links that ResetObject clears, so it runs before the object is handed to the
    // pool.
    LeavePlay();
    KillTweens(*this);
    // ScaleTo and MoveTo animate the transform, so their tweens are stopped separately from those
    // tied to this component.
    KillTweens(GetTransform());
    if (speedUpEffect) {
        speedUpEffect->Stop();
        speedUpEffect->Clear();
    }
    PoolSystem::DestroyPool(this);
}

void PixelObjectMove::ResetObject() {
    mLeaving = false;
    Path.Reset();
    PathData = PathHoleInfoData{};
    mFirstCollision = true;
    mDefaultSpeed = 0;
    mIsScaleUpping = false;
    mLevel = 1;
    PixelsObjectCreat.Reset();
    mHub.Reset();
    mIncremental.Reset();
}

void PixelObjectMove::ResetFromOriginal(const IPoolObject& original) {
    const auto* templ = dynamic_cast<const PixelObjectMove*>(&original);
    if (!templ) return;
    // Level completion and pausing set the spin to 0, so a reused object needs the template's rate
    // again.
    CircleTurnTime = templ->CircleTurnTime;
    OldCircleTurnTime = templ->OldCircleTurnTime;
    mSpeedUpSpeed = templ->mSpeedUpSpeed;
    effectDestroy = templ->effectDestroy;
    // Undoes the scale left by UpdateObjectScale; Initialize then scales from the template's size.
    GetTransform().SetLocalScale(templ->GetTransform().LocalScale());
    if (PathFollower && templ->PathFollower) PathFollower->ResetFrom(*templ->PathFollower);
    if (pixelObject && templ->pixelObject) pixelObject->ResetFrom(*templ->pixelObject);
    // Replaces the looping flag last written by SpeedUp. Initialize refreshes the cached copy.
    if (speedUpEffect && templ->speedUpEffect) speedUpEffect->SetMain(templ->speedUpEffect->Main());
}

float PixelObjectMove::DistanceOnPath() const { return PathFollower ? PathFollower->distanceTravelled : 0.0f; }

float PixelObjectMove::PathLenght() const { return PathFollower ? PathFollower->mPathLenght : 0.0f; }

void PixelObjectMove::SetDistanceOnPath(float distance) {
    if (PathFollower) PathFollower->distanceTravelled = distance;
}

void PixelObjectMove::OnIncrementalUpgraded(IncrementalType type) {
    if (type == IncrementalType::HoleSpeed) {
        if (IncrementalManager* incremental = mIncremental.Get()) {
            CircleTurnTime = incremental->GetIncrementalValue(IncrementalType::HoleSpeed);
        }
    } else if (type == IncrementalType::Merge) {
        UpdateObjectScale();
    }
}

void PixelObjectMove::OnLevelCompleted() {
    if (Object().IsDestroyed()) return;
    if (effectDestroy) {
        PoolSystem::InstantiniatePool(effectDestroy, GetTransform().Position(), Quat::Identity(), nullptr);
    }
    const Vec3 p = GetTransform().Position();
    MoveTo(GetTransform(), Vec3(0, p.y, 0), kEndOfLevelMoveSeconds);
    // The delay of 0.7 s is shorter than the 1 s move, so the object goes before the move is over.
    GetWorld().Destroy(Object(), kEndOfLevelDestroySeconds);
    CircleTurnTime = 0;
}

void PixelObjectMove::OnResetToMainMenu() {
    if (!Object().IsDestroyed()) GetWorld().Destroy(Object());
}

void PixelObjectMove::OnLevelPaused() {
    // A second pause in a row keeps the rate saved by the first.
    if (CircleTurnTime != 0) OldCircleTurnTime = CircleTurnTime;
    CircleTurnTime = 0;
}

void PixelObjectMove::OnLevelContinued() {
    // With a rate of 90, pausing saves 90 and sets 0, and continuing restores 90. The test for 0
    // keeps a continue with nothing saved from stopping the spin.
    if (OldCircleTurnTime != 0) CircleTurnTime = OldCircleTurnTime;
}

void PixelObjectMove::OnDestroy() {
    LeavePlay();
    PoolSystem::RemoveOnPool(this);
}

void PixelObjectMove::LeavePlay() {
    // The spawner's list holds plain pointers and its size is checked against CountMaxPixelObject,
    // so leaving it prevents a dangling entry and frees a place for a new object. Removing an
    // object that is not listed does nothing there.
    if (class PixelsObjectCreat* spawner = PixelsObjectCreat.Get()) spawner->RemovePixelObject(this);
    if (PixelObjectManager* manager = Manager()) manager->RemovePixelObjects(this);
    if (GameManager* hub = mHub.Get()) {
        hub->OnLevelCompleted.Unsubscribe(this, &PixelObjectMove::OnLevelCompleted);
        hub->OnResetToMainMenu.Unsubscribe(this, &PixelObjectMove::OnResetToMainMenu);
        hub->OnLevelPause.Unsubscribe(this, &PixelObjectMove::OnLevelPaused);
        hub->OnLevelContinue.Unsubscribe(this, &PixelObjectMove::OnLevelContinued);
    }
    if (IncrementalManager* incremental = mIncremental.Get()) {
        incremental->OnIncrementalUpgraded.Unsubscribe(this, &PixelObjectMove::OnIncrementalUpgraded);
    }
}

// Points a clone at its own children instead of the template's. effectDestroy is left out because
// it lies outside the object's tree.
void PixelObjectMove::RemapReferences(const CloneMap& map) {
    map.Remap(pixelObject);
    map.Remap(PathFollower);
    map.Remap(speedUpEffect);
    map.Remap(mLevelText);
}

}  // namespace pm
