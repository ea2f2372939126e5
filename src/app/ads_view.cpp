/*
 * Draws the current advert, or else the banner, and lets the pointer close the advert. Drawing and
 * input share the same rectangle and the same test for whether the control exists, so what is
 * shown is exactly what responds. A press is remembered until its release, which may come in a
 * later frame.
 */
#include "app/ads_view.h"

#include <cstdio>

namespace pm {

namespace {

// An interstitial can be closed once it has run; a rewarded video can be skipped at once.
bool HasControl(const AdOverlay& ad) { return ad.Watched() || ad.kind == AdKind::Rewarded; }

// Coordinates grow upwards, so this sits near the top right: on a 1000x2000 screen it starts at
// (680, 1800) and measures 280x120.
UiRect ControlRect(const ScreenInfo& screen) {
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    return {w * 0.68f, h * 0.9f, w * 0.28f, h * 0.06f};
}

}  // namespace

void AdsView::HandleInput(const PointerInput& input, const ScreenInfo& screen) {
    const AdOverlay* ad = mAds.CurrentOverlay();
    if (!ad) return;
    UiRect control = ControlRect(screen);
    // Each press is judged afresh, so one made before an interstitial has run does not count, even
    // if the finger lifts after the control appears.
    if (input.GetPrimaryDown()) mPressedControl = HasControl(*ad) && control.Contains(input.PrimaryPosition());
    if (input.GetPrimaryUp()) {
        // Sliding off the control before letting go cancels the press.
        if (mPressedControl && HasControl(*ad) && control.Contains(input.PrimaryPosition())) mAds.CloseOverlay();
        mPressedControl = false;
    }
}

void AdsView::Fill(ScreenOverlay& overlay, const ScreenInfo& screen) {
    overlay.Clear();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    if (const AdOverlay* ad = mAds.CurrentOverlay()) {
        const bool rewarded = ad->kind == AdKind::Rewarded;
        // Opaque, as a real advert: nothing of the game, not even its brightest label, shows through.
        overlay.AddBox({0, 0, w, h}, Color(0.05f, 0.05f, 0.08f, 1.0f));
        UiRect card{w * 0.1f, h * 0.38f, w * 0.8f, h * 0.24f};
        overlay.AddBox(card, Color::FromRgba8(0xF2, 0xB1, 0x2E), w * 0.04f);
        overlay.AddText({card.x, card.y + card.height * 0.5f, card.width, card.height * 0.4f}, "ADVERTISEMENT",
                        w * 0.075f, Color::White());
        overlay.AddText({card.x, card.y + card.height * 0.15f, card.width, card.height * 0.3f},
                        rewarded ? "a simulated rewarded video" : "a simulated interstitial", w * 0.045f,
                        Color(1, 1, 1, 0.85f));
        if (!ad->Watched()) {
            // Adding 0.999 before the cast rounds up: 4.2 s left shows 5 and 0.3 s shows 1, so the
            // countdown does not reach 0 while a noticeable wait remains.
            std::snprintf(mText, sizeof mText, rewarded ? "Reward in %d" : "Closes in %d",
                          static_cast<int>(ad->SecondsLeft() + 0.999f));
            overlay.AddText({0, h * 0.28f, w, h * 0.06f}, mText, w * 0.05f, Color(1, 1, 1, 0.8f));
        }
        if (HasControl(*ad)) {
            UiRect control = ControlRect(screen);
            overlay.AddBox(control, Color(1, 1, 1, 0.18f), control.height * 0.5f);
            // "Skip" can only appear on a rewarded video, as an interstitial has no control until
            // it has been watched.
            overlay.AddText(control, ad->Watched() ? "Close" : "Skip", control.height * 0.5f, Color::White());
        }
    } else if (mAds.IsBannerVisible()) {
        // The height follows the screen's density, not its size, and y = 0 puts the strip along
        // the bottom edge.
        float height = static_cast<float>(AdsService::BannerHeightPixels(screen.dpi));
        overlay.AddBox({0, 0, w, height}, Color::FromRgba8(0xE8, 0xE8, 0xEE));
        overlay.AddText({0, 0, w, height}, "simulated banner", height * 0.4f, Color::FromRgba8(0x40, 0x40, 0x50));
    }
}

}  // namespace pm
