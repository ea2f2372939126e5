// BannerBackgroundPanel: the strip behind the advertising banner; it follows the banner.
#pragma once

#include "ui/ui_panel.h"

namespace pm {

class Image;

class BannerBackgroundPanel final : public UIPanel {
    PM_COMPONENT(BannerBackgroundPanel)
public:
    using UIPanel::Initialize;

    Image* BannerBg = nullptr;  // set in the scene

    // Base, the two banner subscriptions, then asks the ads manager to show its banner.
    void Initialize(class UIManager* manager) override;

    // Shows the panel and sets the strip's height to `height` screen pixels (in canvas units
    // on the way), keeping its width.
    void OnBannerShowed(float height);
    void OnBannerHide();

protected:
    void OnDestroy() override;
};

}  // namespace pm
