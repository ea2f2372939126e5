#include "ui/banner_background_panel.h"

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pm {

void BannerBackgroundPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::AdsManager)) return;
    gm->AdsManager->OnBannerShowed.Subscribe(this, &BannerBackgroundPanel::OnBannerShowed);
    gm->AdsManager->OnBannerHided.Subscribe(this, &BannerBackgroundPanel::OnBannerHide);
    gm->AdsManager->ShowBanner();
}

void BannerBackgroundPanel::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::AdsManager)) return;
    gm->AdsManager->OnBannerShowed.Unsubscribe(this, &BannerBackgroundPanel::OnBannerShowed);
    gm->AdsManager->OnBannerHided.Unsubscribe(this, &BannerBackgroundPanel::OnBannerHide);
}

void BannerBackgroundPanel::OnBannerShowed(float height) {
    ShowPanel();
    if (!BannerBg) return;
    auto* rect = BannerBg->GetComponent<RectTransform>();
    if (!rect) return;
    // The banner reports screen pixels; the strip is laid out in canvas units.
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    Canvas* canvas = rect->RootCanvas();
    float scale = canvas ? canvas->ScaleFactor(screen) : Canvas::DefaultScaleFactor(screen);
    Vec2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, scale > 0 ? height / scale : height});
}

void BannerBackgroundPanel::OnBannerHide() { HidePanel(); }

}  // namespace pm
