/*
 * Starts tweens on transforms, renderers, UI elements and cameras by handing the world's
 * TweenManager a target id, a getter, a setter, an end value and a duration. The manager comes
 * from the object being animated, so a tween runs in that object's own world. Callers pass no
 * start value; the getter is there to supply the current one. The getters and setters refer to the
 * live object rather than a copy, so they are valid only while that object exists, and the id ties
 * the tween to it. Killing goes through the same manager and the same id.
 */
#include "platform/animation/tween_shortcuts.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// A transform reaches its world through its game object, while a component asks for it directly;
// the overloads hide that difference from the shortcuts below.
TweenManager& TweensOf(const Transform& t) { return t.Object().GetWorld().Tweens(); }
TweenManager& TweensOf(const Component& c) { return c.GetWorld().Tweens(); }

// One axis of a vector property: reads the whole vector, writes back only that axis.
template <class Get, class Set>
TweenHandle AxisTween(TweenManager& tweens, ObjectId target, int axis, float end, float seconds, Get get, Set set) {
    // The lambdas run after this function has returned, so get, set and axis are captured by copy;
    // capturing these parameters by reference would leave them dangling.
    return tweens.To<float>(
        target, [get, axis] { return get()[axis]; },
        [get, set, axis](float v) {
            // The vector is read again at each step instead of being remembered from the start, so
            // changes made meanwhile to the other axes survive. An X and a Y tween can therefore
            // run together on one object.
            auto full = get();
            full[axis] = v;
            set(full);
        },
        end, seconds);
}

}  // namespace

TweenHandle MoveTo(Transform& t, Vec3 position, float seconds) {
    // Capturing the reference parameter t by reference binds to the transform itself, not to this
    // call's stack frame, so the lambdas stay usable after the return for as long as the transform
    // lives. The other shortcuts that capture their target this way rely on the same rule.
    return TweensOf(t).To<Vec3>(
        t.Id(), [&t] { return t.Position(); }, [&t](Vec3 v) { t.SetPosition(v); }, position, seconds);
}

static TweenHandle MoveAxis(Transform& t, int axis, float value, float seconds) {
    // Small captures (the transform and the axis) so the tween stores them without allocating:
    // popups rise with these many times a second.
    Transform* target = &t;
    return TweensOf(t).To<float>(
        t.Id(), [target, axis] { return target->Position()[axis]; },
        [target, axis](float v) {
            // Fresh read, change one component, write back: with the position at (1, 2, 3), axis 1
            // and v = 5, this sets (1, 5, 3). A MoveTo running at the same time writes all three
            // axes and so competes with this tween.
            Vec3 p = target->Position();
            p[axis] = v;
            target->SetPosition(p);
        },
        value, seconds);
}

TweenHandle MoveXTo(Transform& t, float x, float seconds) { return MoveAxis(t, 0, x, seconds); }
TweenHandle MoveYTo(Transform& t, float y, float seconds) { return MoveAxis(t, 1, y, seconds); }
TweenHandle MoveZTo(Transform& t, float z, float seconds) { return MoveAxis(t, 2, z, seconds); }

TweenHandle LocalMoveTo(Transform& t, Vec3 position, float seconds) {
    return TweensOf(t).To<Vec3>(
        t.Id(), [&t] { return t.LocalPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, position, seconds);
}

static TweenHandle LocalMoveAxis(Transform& t, int axis, float value, float seconds) {
    // Same read-modify-write as the world version, but on the position relative to the parent, so
    // the end value must be in the parent's space.
    return AxisTween(
        TweensOf(t), t.Id(), axis, value, seconds, [&t] { return t.LocalPosition(); },
        [&t](Vec3 v) { t.SetLocalPosition(v); });
}

TweenHandle LocalMoveXTo(Transform& t, float x, float seconds) { return LocalMoveAxis(t, 0, x, seconds); }
TweenHandle LocalMoveYTo(Transform& t, float y, float seconds) { return LocalMoveAxis(t, 1, y, seconds); }
TweenHandle LocalMoveZTo(Transform& t, float z, float seconds) { return LocalMoveAxis(t, 2, z, seconds); }

TweenHandle ScaleTo(Transform& t, Vec3 scale, float seconds) {
    return TweensOf(t).To<Vec3>(
        t.Id(), [&t] { return t.LocalScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, scale, seconds);
}

TweenHandle ScaleTo(Transform& t, float uniformScale, float seconds) {
    // All three axes end at the same value, so uneven proportions are not kept: a scale of (1, 2,
    // 1) tweened to 1.2 ends at (1.2, 1.2, 1.2).
    return ScaleTo(t, Vec3{uniformScale, uniformScale, uniformScale}, seconds);
}

TweenHandle RotateTo(Transform& t, Quat rotation, float seconds) {
    return TweensOf(t).To<Quat>(
        t.Id(), [&t] { return t.Rotation(); }, [&t](Quat q) { t.SetRotation(q); }, rotation, seconds);
}

TweenHandle RotateTo(Transform& t, Vec3 eulerDegrees, float seconds) {
    // The angles become one orientation before the tween starts, so the number of turns is lost.
    // As the blend takes the shorter arc, going from no rotation to 270 degrees about one axis
    // turns 90 degrees the other way.
    return RotateTo(t, Quat::Euler(eulerDegrees), seconds);
}

TweenHandle LocalRotateTo(Transform& t, Quat rotation, float seconds) {
    return TweensOf(t).To<Quat>(
        t.Id(), [&t] { return t.LocalRotation(); }, [&t](Quat q) { t.SetLocalRotation(q); }, rotation, seconds);
}

TweenHandle LocalRotateTo(Transform& t, Vec3 eulerDegrees, float seconds) {
    return LocalRotateTo(t, Quat::Euler(eulerDegrees), seconds);
}

TweenHandle ColorTo(MeshRenderer& r, Color color, float seconds, std::string_view property) {
    // Resolved once, up front: the lambdas keep the id and not the string_view, whose characters
    // may be gone by the time the tween runs, and no name lookup is repeated per step.
    MaterialPropertyId id = MaterialPropertyFromName(property);
    // Without an override for this property yet, the tween starts from the renderer's base colour.
    return TweensOf(r).To<Color>(
        r.Id(), [&r, id] { return r.GetOverrides().GetColor(id).value_or(r.BaseColor()); },
        [&r, id](Color c) {
            // The whole override set is copied, changed in one entry and put back, so overrides of
            // other properties keep their values.
            MaterialOverrides o = r.GetOverrides();
            o.SetColor(id, c);
            r.SetOverrides(o);
        },
        color, seconds);
}

TweenHandle ColorTo(Image& image, Color color, float seconds) {
    // Writes the complete colour, alpha included, so a FadeTo on the same image at the same time
    // would compete with it for alpha.
    return TweensOf(image).To<Color>(
        image.Id(), [&image] { return image.GetColor(); }, [&image](Color c) { image.SetColor(c); }, color, seconds);
}

TweenHandle ColorTo(TextLabel& label, Color color, float seconds) {
    return TweensOf(label).To<Color>(
        label.Id(), [&label] { return label.GetColor(); }, [&label](Color c) { label.SetColor(c); }, color, seconds);
}

TweenHandle FadeTo(Image& image, float alpha, float seconds) {
    // Only alpha is animated: each step takes the image's current colour and replaces its alpha,
    // so a red, green or blue value changed during the fade is kept.
    return TweensOf(image).To<float>(
        image.Id(), [&image] { return image.GetColor().a; },
        [&image](float a) { image.SetColor(image.GetColor().WithAlpha(a)); }, alpha, seconds);
}

TweenHandle FadeTo(TextLabel& label, float alpha, float seconds) {
    return TweensOf(label).To<float>(
        label.Id(), [&label] { return label.GetColor().a; },
        [&label](float a) { label.SetColor(label.GetColor().WithAlpha(a)); }, alpha, seconds);
}

TweenHandle FadeTo(CanvasGroup& group, float alpha, float seconds) {
    // The group has an alpha of its own, so no colour needs to be read and rebuilt here.
    return TweensOf(group).To<float>(
        group.Id(), [&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, alpha, seconds);
}

TweenHandle FillTo(Image& image, float amount, float seconds) {
    return TweensOf(image).To<float>(
        image.Id(), [&image] { return image.FillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, amount,
        seconds);
}

TweenHandle FieldOfViewTo(Camera& camera, float degrees, float seconds) {
    return TweensOf(camera).To<float>(
        camera.Id(), [&camera] { return camera.FieldOfView(); }, [&camera](float f) { camera.SetFieldOfView(f); },
        degrees, seconds);
}

TweenHandle AnchorPosTo(RectTransform& rect, Vec2 position, float seconds) {
    return TweensOf(rect).To<Vec2>(
        rect.Id(), [&rect] { return rect.AnchoredPosition(); }, [&rect](Vec2 p) { rect.SetAnchoredPosition(p); },
        position, seconds);
}

static TweenHandle AnchorAxis(RectTransform& rect, bool x, float value, float seconds) {
    return TweensOf(rect).To<float>(
        rect.Id(), [&rect, x] { return x ? rect.AnchoredPosition().x : rect.AnchoredPosition().y; },
        [&rect, x](float v) {
            // Both coordinates are read so that the one not being animated goes back unchanged.
            // The conditional below yields a reference to the chosen member, which is why it can
            // be assigned to.
            Vec2 p = rect.AnchoredPosition();
            (x ? p.x : p.y) = v;
            rect.SetAnchoredPosition(p);
        },
        value, seconds);
}

TweenHandle AnchorPosXTo(RectTransform& rect, float x, float seconds) { return AnchorAxis(rect, true, x, seconds); }
TweenHandle AnchorPosYTo(RectTransform& rect, float y, float seconds) { return AnchorAxis(rect, false, y, seconds); }

// Finds tweens by the id the shortcuts registered them under, so it also ends tweens started
// directly on the manager with that id. The complete flag is passed on unchanged.
int KillTweens(Transform& t, bool complete) { return TweensOf(t).KillAll(t.Id(), complete); }
int KillTweens(Component& c, bool complete) { return TweensOf(c).KillAll(c.Id(), complete); }

}  // namespace pm
