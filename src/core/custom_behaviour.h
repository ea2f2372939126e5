// CustomBehaviour: the base of every game component.
//
// Whoever creates a game component starts it through Initialize, handing over the game
// manager it works for; nothing starts itself. Concrete components derive from this and declare
// PM_COMPONENT(Type).
//
// The Cached* accessors fetch an engine component once and keep it: on first use, or while the
// slot is empty. A cached component that has since been destroyed reads as null; only the
// any-collider accessor fetches again in that case. Copies of a template start with empty slots.
#pragma once

#include "platform/world/component.h"
#include "platform/world/game_object.h"
#include "platform/world/weak.h"

namespace pm {

class GameManager;
class Collider;
class SphereCollider;
class Camera;
class RectTransform;
class MeshRenderer;
class CanvasGroup;
class TextLabel;
class Image;
class Animator;
class AudioSource;

class CustomBehaviour : public Component {
public:
    // Stores the game manager; derived components extend this to set themselves up, calling
    // this first.
    virtual void Initialize(GameManager* gameManager);

    GameManager* GetGameManager() const { return mGameManager; }
    void SetGameManager(GameManager* gameManager) { mGameManager = gameManager; }

    Transform& CachedTransform() { return GetTransform(); }
    SphereCollider* CachedSphereCollider();
    Collider* CachedCollider();  // also re-fetched after the cached one was destroyed
    Camera* CachedMainCamera();  // the scene's main camera
    RectTransform* CachedRectTransform();
    MeshRenderer* CachedMeshRenderer();
    MeshRenderer* CachedMeshRendererInChildren();
    CanvasGroup* CachedCanvasGroup();
    TextLabel* CachedText();  // the one label type serves plain and rich text
    TextLabel* CachedTextInChildren();
    Image* CachedImage();
    Image* CachedImageInChildren();
    Animator* CachedAnimator();  // named animation states and triggers
    AudioSource* CachedAudioSource();

private:
    // A weak slot that a copy does not inherit.
    template <class T>
    struct Slot {
        Weak<T> ref;
        bool filled = false;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
    template <class T, class Fetch>
    T* Cached(Slot<T>& slot, Fetch fetch, bool refetchWhenDestroyed = false);

    GameManager* mGameManager = nullptr;  // not owned; shared by copies of a template
    Slot<SphereCollider> mSphereCollider;
    Slot<Collider> mCollider;
    Slot<Camera> mMainCamera;
    Slot<RectTransform> mRectTransform;
    Slot<MeshRenderer> mMeshRenderer, mMeshRendererInChildren;
    Slot<CanvasGroup> mCanvasGroup;
    Slot<TextLabel> mText, mTextInChildren;
    Slot<Image> mImage, mImageInChildren;
    Slot<Animator> mAnimator;
    Slot<AudioSource> mAudioSource;
};

}  // namespace pm
