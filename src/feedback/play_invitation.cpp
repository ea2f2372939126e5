#include "feedback/play_invitation.h"

#include <cmath>

#include "platform/animation/easing.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kSwellFraction = 0.7f;  // of a period spent swelling; the rest is a pause

}  // namespace

void PlayInvitation::Start() {
    mHalo = GetComponent<Image>();
    mRect = GetComponent<RectTransform>();
    if (mRect) mRestSize = mRect->SizeDelta();
    mStarted = true;
}

void PlayInvitation::Show(float swell) {
    if (!mHalo || !mRect) return;
    const float grown = Evaluate(Ease::OutQuad, swell);
    mRect->SetSizeDelta(mRestSize + Vec2{Margin, Margin} * (2 * grown));
    // Hidden behind the button as it starts: brightest a quarter of the way out, then gone.
    const float glow = swell < 0.25f ? swell / 0.25f : (1 - swell) / 0.75f;
    mHalo->SetColor(mHalo->GetColor().WithAlpha(PeakAlpha * glow * glow));
}

void PlayInvitation::Update() {
    if (!mStarted || PeriodSeconds <= 0) return;
    mAge = std::fmod(mAge + GetWorld().GetTime().unscaledDeltaTime, PeriodSeconds);
    Show(std::fmin(1.0f, mAge / (PeriodSeconds * kSwellFraction)));
}

void PlayInvitation::OnDisable() {
    if (!mStarted) return;
    Show(1);  // at rest: the button's own size, invisible
    mAge = 0;
}

}  // namespace pm
