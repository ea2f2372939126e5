// Shortcuts: the tweens the game uses most, bound to the thing they animate. Every shortcut
// targets that thing's ObjectId, so it stops silently when the object is destroyed, and
// KillTweens(thing) ends them all. Options chain as on any tween:
//
//   MoveTo(hole.GetTransform(), slot, 1.0f).SetEase(Ease::Linear);
//   ScaleTo(popup.GetTransform(), 1.2f, 0.3f).SetLoops(2, LoopType::Yoyo);
//   FadeTo(panelGroup, 0.0f, 0.25f).SetUpdate(true);       // on real time: runs while paused
//
// Durations in seconds; angles in degrees; positions in world units unless "Local" says so.
// The default easing of the world's TweenManager applies unless the tween sets one.
#pragma once

#include <string_view>

#include "platform/animation/tween.h"

namespace pm {

class Transform;
class Component;
class MeshRenderer;
class Image;
class TextLabel;
class CanvasGroup;
class Camera;
class RectTransform;

// Position, world and local, all axes or one.
TweenHandle MoveTo(Transform& t, Vec3 position, float seconds);
TweenHandle MoveXTo(Transform& t, float x, float seconds);
TweenHandle MoveYTo(Transform& t, float y, float seconds);
TweenHandle MoveZTo(Transform& t, float z, float seconds);
TweenHandle LocalMoveTo(Transform& t, Vec3 position, float seconds);
TweenHandle LocalMoveXTo(Transform& t, float x, float seconds);
TweenHandle LocalMoveYTo(Transform& t, float y, float seconds);
TweenHandle LocalMoveZTo(Transform& t, float z, float seconds);

// Local scale, per axis or uniform.
TweenHandle ScaleTo(Transform& t, Vec3 scale, float seconds);
TweenHandle ScaleTo(Transform& t, float uniformScale, float seconds);

// Rotation, world or local, as a quaternion or Euler angles (shorter arc).
TweenHandle RotateTo(Transform& t, Quat rotation, float seconds);
TweenHandle RotateTo(Transform& t, Vec3 eulerDegrees, float seconds);
TweenHandle LocalRotateTo(Transform& t, Quat rotation, float seconds);
TweenHandle LocalRotateTo(Transform& t, Vec3 eulerDegrees, float seconds);

// Colour and alpha. A mesh's colour goes into its material override `property`.
TweenHandle ColorTo(MeshRenderer& r, Color color, float seconds, std::string_view property = "_Color");
TweenHandle ColorTo(Image& image, Color color, float seconds);
TweenHandle ColorTo(TextLabel& label, Color color, float seconds);
TweenHandle FadeTo(Image& image, float alpha, float seconds);
TweenHandle FadeTo(TextLabel& label, float alpha, float seconds);
TweenHandle FadeTo(CanvasGroup& group, float alpha, float seconds);

// Image fill amount, 0..1.
TweenHandle FillTo(Image& image, float amount, float seconds);

// Camera field of view, degrees.
TweenHandle FieldOfViewTo(Camera& camera, float degrees, float seconds);

// Anchored position of a UI element, in canvas units.
TweenHandle AnchorPosTo(RectTransform& rect, Vec2 position, float seconds);
TweenHandle AnchorPosXTo(RectTransform& rect, float x, float seconds);
TweenHandle AnchorPosYTo(RectTransform& rect, float y, float seconds);

// Kills every tween of that object or component; returns how many.
int KillTweens(Transform& t, bool complete = false);
int KillTweens(Component& c, bool complete = false);

}  // namespace pm
