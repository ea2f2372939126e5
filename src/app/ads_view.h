// The simulated mediation's full-screen advert and banner, drawn by a windowed host (desktop,
// web) over the game, as a real SDK draws its own views. The advert takes the pointer while
// it is up: the host feeds its events to a PointerInput of its own and hands that here.
#pragma once

#include "platform/render/screen_overlay.h"
#include "platform/services/ads_service.h"
#include "platform/services/input.h"
#include "platform/ui/ui_rect.h"

namespace pm {

class AdsView {
public:
    explicit AdsView(AdsService& ads) : mAds(ads) {}

    bool IsOverlayUp() const { return mAds.CurrentOverlay() != nullptr; }

    // A press and release on the close control closes the advert.
    void HandleInput(const PointerInput& input, const ScreenInfo& screen);
    // The advert or the banner, for this frame.
    void Fill(ScreenOverlay& overlay, const ScreenInfo& screen);

private:
    AdsService& mAds;
    bool mPressedControl = false;
    char mText[32] = {};
};

}  // namespace pm
