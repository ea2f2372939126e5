// CameraManager: frames the holes with the scene's main camera.
//
// The pose comes from a table keyed by the highest hole level and how many holes have it, and is
// chosen again after every add-hole purchase and merge (the Merge upgrade event, which the
// all-holes and extra-hole boosters raise too). Inside a pose the player slides the camera
// between the framing position and the look position by dragging up or down on the field:
// 500 screen pixels upward go the whole way. The info view turns the camera straight down on
// the holes, widens the field of view with the highest level and hides the "Pixel" layer;
// leaving it restores the framing pose.
//
//   camera.cameraPositionDatas = content.cameraPositionDatas;   // the scene assigns the table
//   hub->CameraManager->Initialize(hub);                         // frames at once
//
// The camera is the CustomBehaviour's cached main camera (the object tagged "MainCamera").
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/base/math.h"
#include "platform/world/routine.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class IncrementalManager;

// One framing case of the table (authored).
struct CameraPositionData {
    int MaximumHoleLevel = 1;  // highest hole level the entry is for
    int MaximumHaleCount = 1;  // holes of that level it is for
    float CameraPositionMultiplier = 1;
    Vec3 CameraPosition;  // world units, before the multiplier
    Vec3 CameraRotation;  // degrees about x, y, z
    // All holes in play the entry is for; 0 = whatever their number. A field of 3 holes and one
    // of 17 can share a highest level and its count, so the entry that also matches the number
    // of holes frames them closer; the 0 entry serves every other number.
    int HoleCount = 0;
};

class CameraManager final : public CustomBehaviour {
    PM_COMPONENT(CameraManager)
public:
    static constexpr float kGameFieldOfView = 60;  // degrees, in the game view
    static constexpr float kDragPixelsForFullSlide = 500;
    static constexpr float kFramingTurnSeconds = 0.3f;
    static constexpr float kViewChangeSeconds = 1.0f;  // into and out of the info view

    // Info-view field of view for a highest hole level: 2 x level + 63 degrees.
    static constexpr float InfoViewFieldOfView(int highestLevel) { return 2.0f * highestLevel + 63.0f; }

    // --- Authored ---
    std::vector<CameraPositionData> cameraPositionDatas;
    // Upper bound of the drag amount; only entry maxZoomIndex is read. Empty: no dragging.
    std::vector<float> maxZoomHoleCounts;
    void SetLookPosition(Vec3 position) { mLookPosition = position; }  // only y and z are used
    Vec3 LookPosition() const { return mLookPosition; }

    // --- State ---
    float lerp = 0;                         // drag amount; the camera uses it clamped to [0, 1]
    bool cameraZooming = false;             // a drag is running
    int maxZoomIndex = 0;                   // back to 0 on the return to the main menu
    CameraPositionData cameraPositionData;  // the entry chosen at the last framing

    Vec3 StartPosition() const { return mStartPosition; }  // framing position of the pose
    int MaximumHoleLevel() const { return mMaximumHoleLevel; }
    int MaximumHoleCount() const { return mMaximumHoleCount; }
    bool CanZoomInOut() const { return mCanZoomInOut; }

    // Base start-up, framing, then the subscriptions (main menu, info view, upgrades).
    void Initialize(GameManager* gameManager) override;

    // Chooses the pose for the holes in play and moves there: position at once (keeping the
    // drag fraction and the camera's x), rotation over 0.3 s. With no holes the camera stays
    // and its position becomes the start position.
    void UpdateCameraPositionRotation();
    // Every frame: starts a drag on a press off the interface, ends it on release.
    void ZoomInOut();

    void OnIncrementalUpgraded(IncrementalType type);  // HoleAdd and Merge re-frame
    void OnInfoViewActive(bool isActive);
    void OnResetToMainMenu();

    void ActivateInfoView();
    void ActivateGameView();
    void AddLayerToCullingMask(int layer);       // bit layer mod 32 on
    void RemoveLayerFromCullingMask(int layer);  // bit layer mod 32 off
    // The first touch's screen position, else the mouse; z = 0. Zero without input.
    Vec3 GetInputPosition() const;
    // Kept for the tap target; the camera does not shake.
    void CameraShake(float delay, float duration);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The entry for the highest level, its count and the number of holes, else the entry for
    // the level and count alone.
    const CameraPositionData& FindFraming(int level, int count, int holeCount) const;
    Routine Drag();
    void StopCameraAnimation();
    // Start position moved toward the look position by clamp(lerp, 0, 1), at the camera's x.
    Vec3 SlidPosition(Vec3 current) const;

    Vec3 mLookPosition;
    Vec3 mStartPosition;
    Vec3 mLastInputPosition;
    bool mCanZoomInOut = true;
    bool mLookObjectChanging = false;  // blocks dragging; nothing sets it
    int mMaximumHoleLevel = 1;
    int mMaximumHoleCount = 1;
    TweenHandle mFieldOfViewTween;  // ours only: the background fade on the camera is not ours
    bool mWarnedNoCamera = false;
    Weak<GameManager> mSubscribedHub;
    Weak<IncrementalManager> mSubscribedIncremental;
};

}  // namespace pm
