/*
 * Runs a 3D target that fires a fixed multiplier when tapped. An accepted tap starts two separate
 * sequences: one sets the animator's "Speed" to 0 and restores it by a delayed call, the other
 * fades the reload icon to grey, back to white and then hides it. Update reads the same "Speed",
 * so the model's spin stops and resumes with the animation.
 */
#include "input/target.h"

#include "core/game_manager.h"
#include "feedback/camera_manager.h"
#include "feedback/vibrations_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void Target::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Guards against double subscription when Initialize runs again.
    if (gameManager && !mSubscribed) {
        gameManager->OnCountdownFinished.Subscribe(this, &Target::OnCountdownFinished);
        gameManager->OnGameFinished.Subscribe(this, &Target::OnGameFinished);
        gameManager->OnLevelCompleted.Subscribe(this, &Target::OnLevelCompleted);
        gameManager->OnLevelFailed.Subscribe(this, &Target::OnLevelFailed);
        mSubscribed = true;
    }
    DisableReloadIcon();
}

void Target::OnDestroy() {
    // The delayed call holds a bare this, so it is cancelled first, ahead of the early return
    // below.
    mResumeCall.Kill();
    GameManager* gm = GetGameManager();
    if (!gm || !mSubscribed) return;
    gm->OnCountdownFinished.Unsubscribe(this, &Target::OnCountdownFinished);
    gm->OnGameFinished.Unsubscribe(this, &Target::OnGameFinished);
    gm->OnLevelCompleted.Unsubscribe(this, &Target::OnLevelCompleted);
    gm->OnLevelFailed.Unsubscribe(this, &Target::OnLevelFailed);
}

void Target::RemapReferences(const CloneMap& map) {
    map.Remap(ReloadIcon);
    map.Remap(Model);
}

void Target::Clicked() {
    const float t = static_cast<float>(GetWorld().GetTime().time);
    if (t - mLastFireTime < FireInterval || !mCountdownFinished) return;
    mLastFireTime = t;
    GameManager* gm = GetGameManager();
    if (gm) gm->TargetPressed(Multiplier);
    if (gm && gm->CameraManager) gm->CameraManager->CameraShake(0, 0.5f);
    if (gm && gm->VibrationsManager) gm->VibrationsManager->Vibrate();
    if (Animator* animator = CachedAnimator()) animator->SetFloat("Speed", 0);
    ReloadAnimation();
    // Matters when FireInterval is shorter than the pause. With an interval of 1 s and taps at 0
    // and 1 s, the older call would resume the animation at 2 s instead of 3 s.
    mResumeCall.Kill();
    mResumeCall = GetWorld().Tweens().DelayedCall(kPauseSeconds, [this] { ResumeAnimation(); });
    mResumeCall.SetTarget(Id());
}

void Target::ResumeAnimation() {
    if (Animator* animator = CachedAnimator()) animator->SetFloat("Speed", 1);
}

void Target::ReloadAnimation() {
    if (!ReloadIcon) return;
    ReloadIcon->SetActive(true);
    MeshRenderer* sprite = ReloadIcon->GetComponent<MeshRenderer>();
    if (!sprite) return;
    // An older fade left running would compete for the colour and could hide the icon in the
    // middle of the new one. The two halves of 1 s together match the 2 s pause.
    KillTweens(*sprite);
    ColorTo(*sprite, kGray, kReloadHalfSeconds).SetEase(Ease::Linear).OnComplete([this] { DoColorWhiteAnimation(); });
}

void Target::DoColorWhiteAnimation() {
    MeshRenderer* sprite = ReloadIcon ? ReloadIcon->GetComponent<MeshRenderer>() : nullptr;
    if (!sprite) return;
    ColorTo(*sprite, Color::White(), kReloadHalfSeconds).SetEase(Ease::Linear).OnComplete([this] {
        DisableReloadIcon();
    });
}

void Target::DisableReloadIcon() {
    if (ReloadIcon) ReloadIcon->SetActive(false);
}

void Target::Update() {
    if (!Model) return;
    Animator* animator = CachedAnimator();
    // Without an animator the model spins at full speed and taps do not pause it.
    const float speed = animator ? animator->GetFloat("Speed", 1) : 1;
    const float degrees = SpinDegreesPerSecond * speed * GetWorld().GetTime().deltaTime;
    Transform& t = Model->GetTransform();
    // Multiplying on the right turns the model about its own vertical axis, even when it is
    // tilted. At 90 degrees per second a 0.02 s frame adds 1.8 degrees.
    t.SetLocalRotation(t.LocalRotation() * Quat::Euler(0, degrees, 0));
}

}  // namespace pm
