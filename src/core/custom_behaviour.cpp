/*
 * Looks up engine components on demand and remembers them, so that repeated calls skip the search.
 * Each accessor passes its own slot and a small fetch function to Cached, which decides whether to
 * search or to answer from the slot. The slots hold weak references, so callers should test every
 * result for null.
 */
#include "core/custom_behaviour.h"

#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/audio_source.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"

namespace pm {

// Leaves the slots alone, so a repeated start, as GameManager::StartUp gives GalaxyManager, keeps
// what was cached.
void CustomBehaviour::Initialize(GameManager* gameManager) { mGameManager = gameManager; }

template <class T, class Fetch>
T* CustomBehaviour::Cached(Slot<T>& slot, Fetch fetch, bool refetchWhenDestroyed) {
    // The separate flag tells a slot that never found anything from one whose component has died;
    // both would read as null.
    if (!slot.filled || (refetchWhenDestroyed && slot.ref.WasDestroyed())) {
        T* found = fetch();
        slot.ref = Weak<T>(found);
        // A failed search leaves the slot open, so the next call searches again and can find a
        // component added later.
        slot.filled = found != nullptr;
    }
    return slot.ref.Get();
}

SphereCollider* CustomBehaviour::CachedSphereCollider() {
    return Cached(mSphereCollider, [this] { return GetComponent<SphereCollider>(); });
}
Collider* CustomBehaviour::CachedCollider() {
    return Cached(
        mCollider, [this] { return GetComponent<Collider>(); }, true);
}
// Searches the world, not this object; a later switch to another main camera goes unnoticed once
// the slot is filled.
Camera* CustomBehaviour::CachedMainCamera() {
    return Cached(mMainCamera, [this] { return MainCamera(GetWorld()); });
}
RectTransform* CustomBehaviour::CachedRectTransform() {
    return Cached(mRectTransform, [this] { return GetComponent<RectTransform>(); });
}
MeshRenderer* CustomBehaviour::CachedMeshRenderer() {
    return Cached(mMeshRenderer, [this] { return GetComponent<MeshRenderer>(); });
}
MeshRenderer* CustomBehaviour::CachedMeshRendererInChildren() {
    return Cached(mMeshRendererInChildren, [this] { return GetComponentInChildren<MeshRenderer>(); });
}
CanvasGroup* CustomBehaviour::CachedCanvasGroup() {
    return Cached(mCanvasGroup, [this] { return GetComponent<CanvasGroup>(); });
}
TextLabel* CustomBehaviour::CachedText() {
    return Cached(mText, [this] { return GetComponent<TextLabel>(); });
}
TextLabel* CustomBehaviour::CachedTextInChildren() {
    return Cached(mTextInChildren, [this] { return GetComponentInChildren<TextLabel>(); });
}
Image* CustomBehaviour::CachedImage() {
    return Cached(mImage, [this] { return GetComponent<Image>(); });
}
Image* CustomBehaviour::CachedImageInChildren() {
    return Cached(mImageInChildren, [this] { return GetComponentInChildren<Image>(); });
}

}  // namespace pm

namespace pm {

AudioSource* CustomBehaviour::CachedAudioSource() {
    return Cached(mAudioSource, [this] { return GetComponent<AudioSource>(); });
}

// With no Animator present, every call repeats the search and returns null.
Animator* CustomBehaviour::CachedAnimator() {
    return Cached(mAnimator, [this] { return GetComponent<Animator>(); });
}

}  // namespace pm
