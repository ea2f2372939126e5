// BannerBackgroundPanel: the strip behind the advertising banner; it follows the banner.
//
// It also keeps the banner's room free in the interface from the start: while banners are on
// (the remote "IsBannerOn"), the content area stays above the height the banner will have, so
// nothing moves when it arrives. Both the room and the strip are held in screen pixels, the
// banner's own unit, and so keep the banner's size through a window resize.
#pragma once

#include "ui/ui_panel.h"

namespace pm {

class Image;
class SafeAreaFitter;
struct ScreenInfo;

class BannerBackgroundPanel final : public UIPanel {
    PM_COMPONENT(BannerBackgroundPanel)
public:
    using UIPanel::Initialize;

    Image* BannerBg = nullptr;  // set in the scene
    // The interface's content area, kept above the banner (set in the scene; may be null).
    SafeAreaFitter* ContentArea = nullptr;

    // Base, the two banner subscriptions, reserves the banner's room, then asks the ads manager
    // to show its banner.
    void Initialize(class UIManager* manager) override;

    // Shows the panel and sets the strip's height to `height` screen pixels (in canvas units
    // on the way), keeping its width.
    void OnBannerShowed(float height);
    void OnBannerHide();

    // The height in screen pixels a banner takes on `screen`, from the bottom edge: the safe
    // area's bottom offset plus the banner itself (the ads manager's own measure).
    static float ExpectedBannerHeight(const ScreenInfo& screen);
    // The room kept free below the content now, screen pixels (0 while banners are off).
    float ReservedHeight() const { return mReservedPixels; }

protected:
    void OnDestroy() override;
    // Re-fits the strip when the screen changes size or density (the canvas scale with it).
    void Update() override;

private:
    void Reserve(float pixels);
    void FitStrip();
    float mReservedPixels = 0;
    float mStripPixels = 0;   // the banner's height last shown
    float mFittedScale = -1;  // canvas scale the strip was last fitted at
    // The screen it was fitted on: the strip is looked at again only when this changes.
    int mFittedWidth = -1, mFittedHeight = -1;
    float mFittedDpi = -1;
};

}  // namespace pm
