#include "ui/banner_background_panel.h"

#include "ads/ads_manager.h"
#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"

namespace pm {

void BannerBackgroundPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::AdsManager)) return;
    gm->AdsManager->OnBannerShowed.Subscribe(this, &BannerBackgroundPanel::OnBannerShowed);
    gm->AdsManager->OnBannerHided.Subscribe(this, &BannerBackgroundPanel::OnBannerHide);
    // Before the banner exists: a banner that pushed the buttons up as it arrived would move
    // them under a finger already on its way.
    if (gm->RemoteConfigManager && gm->RemoteConfigManager->IsBannerOn())
        Reserve(ExpectedBannerHeight(Canvas::ScreenOf(GetWorld())));
    gm->AdsManager->ShowBanner();
}

void BannerBackgroundPanel::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::AdsManager)) return;
    gm->AdsManager->OnBannerShowed.Unsubscribe(this, &BannerBackgroundPanel::OnBannerShowed);
    gm->AdsManager->OnBannerHided.Unsubscribe(this, &BannerBackgroundPanel::OnBannerHide);
}

float BannerBackgroundPanel::ExpectedBannerHeight(const ScreenInfo& screen) {
    // Our hosts present themselves as Android devices, as the ads manager does.
    return screen.SafeAreaOrFull().y + static_cast<float>(AdsManager::CalculateBannerHeightAndroid(screen.dpi));
}

void BannerBackgroundPanel::Reserve(float pixels) {
    mReservedPixels = pixels > 0 ? pixels : 0;
    if (ContentArea && ContentArea->BottomStrip() != mReservedPixels) ContentArea->SetBottomStrip(mReservedPixels);
}

void BannerBackgroundPanel::OnBannerShowed(float height) {
    ShowPanel();
    mStripPixels = height;
    Reserve(height);
    mFittedScale = -1;
    FitStrip();
}

// The room stays reserved: a hidden banner comes back, and the buttons must not move twice.
void BannerBackgroundPanel::OnBannerHide() { HidePanel(); }

void BannerBackgroundPanel::Update() {
    if (mStripPixels <= 0) return;
    // The canvas scale follows the screen: while its size and density stay, so does the strip.
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    if (screen.width == mFittedWidth && screen.height == mFittedHeight && screen.dpi == mFittedDpi) return;
    FitStrip();
}

void BannerBackgroundPanel::FitStrip() {
    if (!BannerBg) return;
    auto* rect = BannerBg->GetComponent<RectTransform>();
    if (!rect) return;
    // The banner reports screen pixels; the strip is laid out in canvas units.
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    Canvas* canvas = rect->RootCanvas();
    float scale = canvas ? canvas->ScaleFactor(screen) : Canvas::DefaultScaleFactor(screen);
    mFittedWidth = screen.width;
    mFittedHeight = screen.height;
    mFittedDpi = screen.dpi;
    if (scale == mFittedScale) return;
    mFittedScale = scale;
    Vec2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, scale > 0 ? mStripPixels / scale : mStripPixels});
}

}  // namespace pm
