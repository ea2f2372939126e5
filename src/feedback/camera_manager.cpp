/*
 * Places the main camera for the holes in play, slides it with vertical drags and swings it
 * overhead for the info view. UpdateCameraPositionRotation picks a table entry and derives
 * mStartPosition, which the drag, the info view and the return to the game view all build on, so
 * framing must come before them. Drags change lerp, and SlidPosition turns it into a point between
 * the start and look positions. Hub and upgrade events trigger the view changes and re-framing,
 * and OnDestroy drops those subscriptions.
 */
#include "feedback/camera_manager.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/services/input.h"
#include "platform/ui/event_system.h"
#include "platform/world/game_object.h"
#include "platform/world/services.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

// The fallback when the table has no entry for a case: the origin, no turn.
const CameraPositionData kNoFraming{0, 0, 0, Vec3{}, Vec3{}, 0};

}  // namespace

void CameraManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // The flag keeps repeated Initialize calls from logging this again.
    if (!CachedMainCamera() && !mWarnedNoCamera) {
        mWarnedNoCamera = true;
        LogWarning("CameraManager: the scene has no main camera; framing does nothing");
    }
    UpdateCameraPositionRotation();
    if (MissingManagers(gameManager)) return;
    gameManager->OnResetToMainMenu.Subscribe(this, &CameraManager::OnResetToMainMenu);
    gameManager->OnInfoViewActive.Subscribe(this, &CameraManager::OnInfoViewActive);
    // Remembered so that OnDestroy unsubscribes from this very hub, whatever GetGameManager
    // returns by then.
    mSubscribedHub = gameManager;
    if (IncrementalManager* upgrades = gameManager->IncrementalManager) {
        upgrades->OnIncrementalUpgraded.Subscribe(this, &CameraManager::OnIncrementalUpgraded);
        mSubscribedIncremental = upgrades;
    }
}

// Frames again to pick up holes that joined the list after Initialize.
void CameraManager::Start() { UpdateCameraPositionRotation(); }

void CameraManager::Update() { ZoomInOut(); }

void CameraManager::OnDestroy() {
    if (GameManager* hub = mSubscribedHub.Get()) {
        hub->OnResetToMainMenu.Unsubscribe(this, &CameraManager::OnResetToMainMenu);
        hub->OnInfoViewActive.Unsubscribe(this, &CameraManager::OnInfoViewActive);
    }
    if (IncrementalManager* upgrades = mSubscribedIncremental.Get()) {
        upgrades->OnIncrementalUpgraded.Unsubscribe(this, &CameraManager::OnIncrementalUpgraded);
    }
    mSubscribedHub = nullptr;
    mSubscribedIncremental = nullptr;
}

// ---- Framing -------------------------------------------------------------------------------

const CameraPositionData& CameraManager::FindFraming(int level, int count, int holeCount) const {
    const CameraPositionData* anyCount = nullptr;
    for (const CameraPositionData& d : cameraPositionDatas) {
        if (d.MaximumHoleLevel != level || d.MaximumHaleCount != count) continue;
        // An exact hole count wins wherever it sits in the table, so the loop goes on after
        // finding a 0 entry. With entries for 0 and 3 holes at one level and count, 3 holes get
        // the second and 17 the first.
        if (d.HoleCount == holeCount) return d;
        if (d.HoleCount == 0 && !anyCount) anyCount = &d;
    }
    if (anyCount) return *anyCount;
    LogWarningF(
        "CameraManager: no framing for highest hole level %d with %d hole(s) of it; "
        "the camera goes to the origin",
        level, count);
    return kNoFraming;
}

Vec3 CameraManager::SlidPosition(Vec3 current) const {
    // A limit above 1 in maxZoomHoleCounts may push lerp past the look position; the clamp stops
    // the camera there. With y going from 10 to 20, a lerp of 0.25 gives 12.5.
    const float t = std::clamp(lerp, 0.0f, 1.0f);
    return {current.x, Lerp(mStartPosition.y, mLookPosition.y, t), Lerp(mStartPosition.z, mLookPosition.z, t)};
}

void CameraManager::StopCameraAnimation() {
    if (Camera* camera = CachedMainCamera()) KillTweens(camera->GetTransform());
    mFieldOfViewTween.Kill();
}

void CameraManager::UpdateCameraPositionRotation() {
    Camera* camera = CachedMainCamera();
    if (!camera) return;
    Transform& t = camera->GetTransform();
    const HoleManager* holes = GetGameManager() ? GetGameManager()->HoleManager : nullptr;
    if (!holes || holes->CurrentHoles.empty()) {
        // Without holes there is nothing to look up, so the present position becomes the base for
        // later slides and views.
        mStartPosition = t.Position();
        return;
    }
    mMaximumHoleLevel = holes->GetHighestHoleLevel();
    mMaximumHoleCount = holes->GetLastLevelHoleCount();
    cameraPositionData =
        FindFraming(mMaximumHoleLevel, mMaximumHoleCount, static_cast<int>(holes->CurrentHoles.size()));
    mStartPosition = cameraPositionData.CameraPosition * cameraPositionData.CameraPositionMultiplier;
    // A move still running from a view change would overwrite the position set next, so it is
    // stopped first.
    StopCameraAnimation();
    t.SetPosition(SlidPosition(t.Position()));
    RotateTo(t, cameraPositionData.CameraRotation, kFramingTurnSeconds);
}

void CameraManager::OnIncrementalUpgraded(IncrementalType type) {
    if (type == IncrementalType::HoleAdd || type == IncrementalType::Merge) UpdateCameraPositionRotation();
}

// Later drags are capped by the first entry again.
void CameraManager::OnResetToMainMenu() { maxZoomIndex = 0; }

// ---- Dragging ------------------------------------------------------------------------------

Vec3 CameraManager::GetInputPosition() const {
    const PointerInput* input = GetWorld().GetServices().input;
    if (!input) return {};
    Vec2 p = input->TouchCount() > 0 ? input->GetTouch(0).position : input->PrimaryPosition();
    return {p.x, p.y, 0};
}

void CameraManager::ZoomInOut() {
    const PointerInput* input = GetWorld().GetServices().input;
    if (!input) return;
    if (!mLookObjectChanging && mCanZoomInOut && input->GetPrimaryDown()) {
        const EventSystem* events = EventSystem::Current(GetWorld());
        // A scene without an event system counts every press as off the interface.
        if (!events || !events->IsPointerOverUI(input->PrimaryPosition())) {
            // Measuring starts at the press point; the value left by the previous drag would make
            // the camera jump.
            mLastInputPosition = GetInputPosition();
            StartRoutine(Drag());
        }
    }
    // The release ends a drag even while dragging is held back, so a drag never outlives its
    // finger (a release during the info view would otherwise leave it running).
    if (input->GetPrimaryUp()) cameraZooming = false;
}

Routine CameraManager::Drag() {
    if (cameraZooming) co_return;  // one drag at a time
    cameraZooming = true;
    while (cameraZooming) {
        // Checked each frame because the index is public and may change mid-drag; out of range,
        // the routine idles until release.
        if (maxZoomIndex >= 0 && maxZoomIndex < static_cast<int>(maxZoomHoleCounts.size())) {
            const Vec3 p = GetInputPosition();
            const Vec3 d = p - mLastInputPosition;
            mLastInputPosition = p;
            // Sideways drags do nothing; otherwise only the vertical part counts.
            if (std::fabs(d.x) <= std::fabs(d.y) && d.y != 0) {
                // Each step adds its share of the full slide: 100 pixels up from 0.1 gives 0.1 +
                // 100 / 500 = 0.3, cut to 0.25 if that is the limit.
                lerp = std::clamp(lerp + d.y / kDragPixelsForFullSlide, 0.0f,
                                  maxZoomHoleCounts[static_cast<size_t>(maxZoomIndex)]);
                if (Camera* camera = CachedMainCamera()) {
                    Transform& t = camera->GetTransform();
                    t.SetPosition(SlidPosition(t.Position()));
                }
            }
        }
        co_await NextFrame{};
    }
}

// ---- Info view -----------------------------------------------------------------------------

void CameraManager::OnInfoViewActive(bool isActive) {
    // The slide is dropped both ways, which matches ActivateGameView returning to the unslid start
    // position.
    lerp = 0;
    mCanZoomInOut = !isActive;
    if (isActive) cameraZooming = false;  // a drag held into the info view ends there
    if (isActive) {
        ActivateInfoView();
    } else {
        ActivateGameView();
    }
}

void CameraManager::ActivateInfoView() {
    Camera* camera = CachedMainCamera();
    if (!camera) return;
    StopCameraAnimation();
    const HoleManager* holes = GetGameManager() ? GetGameManager()->HoleManager : nullptr;
    // Centred between the highest hole (first) and the lowest (last); without holes, over the
    // framing position.
    float z = mStartPosition.z;
    if (holes && !holes->CurrentHoles.empty()) {
        // Refreshed here because the field of view below depends on it; level 4 gives 2 x 4 + 63 =
        // 71 degrees.
        mMaximumHoleLevel = holes->GetHighestHoleLevel();
        const float a = holes->GetHighestLevelHole()->GetTransform().Position().z;
        const float b = holes->GetLowestLevelHole()->GetTransform().Position().z;
        // Highest hole at z 2 and lowest at -6 put the camera at -2.
        z = (a + b) / 2;
    }
    Transform& t = camera->GetTransform();
    RotateTo(t, Vec3{90, 0, 0}, kViewChangeSeconds);
    MoveTo(t, Vec3{mStartPosition.x, mStartPosition.y, z}, kViewChangeSeconds);
    mFieldOfViewTween = FieldOfViewTo(*camera, InfoViewFieldOfView(mMaximumHoleLevel), kViewChangeSeconds);
    // The layer vanishes at once, while the turn and zoom still take their second.
    RemoveLayerFromCullingMask(LayerFromName(LAYER::PIXEL));
}

void CameraManager::ActivateGameView() {
    Camera* camera = CachedMainCamera();
    if (!camera) return;
    StopCameraAnimation();
    Transform& t = camera->GetTransform();
    RotateTo(t, cameraPositionData.CameraRotation, kViewChangeSeconds);
    // The target is read now, so a re-framing done during the info view is honoured.
    MoveTo(t, mStartPosition, kViewChangeSeconds);
    mFieldOfViewTween = FieldOfViewTo(*camera, kGameFieldOfView, kViewChangeSeconds);
    AddLayerToCullingMask(LayerFromName(LAYER::PIXEL));
}

void CameraManager::AddLayerToCullingMask(int layer) {
    if (Camera* camera = CachedMainCamera()) camera->SetLayerVisible(layer, true);
}

void CameraManager::RemoveLayerFromCullingMask(int layer) {
    if (Camera* camera = CachedMainCamera()) camera->SetLayerVisible(layer, false);
}

void CameraManager::CameraShake(float /*delay*/, float /*duration*/) {}

}  // namespace pm
