// The hole scene plus the upgrade interface built from assets/ui/upgrade_panel.json: the upgrade
// row, the merge button, the hole-info button and the feedback strip, under a 1080-wide canvas,
// with a simulated advertising service behind a real AdsManager.
//
//   UpgradeUiScene s;
//   s.remote.Set("IsIncrementalRewardedOn", "false");   // before StartUp
//   s.StartUp();                                        // managers, then the panels; game started
//   s.Press(*s.Button(IncrementalType::Income));
//   s.Seconds(1.0f);                                    // tweens and the ads service move on
#pragma once

#include <string>

#include "ads/ads_manager.h"
#include "holes/hole_scene.h"
#include "platform/services/ads_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "scene/ui_layout.h"
#include "scene/upgrade_ui_scene.h"
#include "ui/custom_button.h"
#include "ui/effected_incremental_panel.h"
#include "ui/hole_info_panel.h"
#include "ui/incremental_custom_button.h"
#include "ui/incremental_panel.h"
#include "ui/incremental_ui.h"
#include "ui/ui_manager.h"
#include "ui/upgrade_image.h"

namespace pm::testing {

struct UpgradeUiScene : HoleScene {
    AdsService ads;
    AdsManager* adsManager = nullptr;
    UIManager* ui = nullptr;
    IncrementalPanel* panel = nullptr;
    HoleInfoPanel* info = nullptr;
    EffectedIncrementalPanel* strip = nullptr;
    UiLayout fallbackLayout;

    explicit UpgradeUiScene(bool withAds = true) {
        world.GetServices().assetsDirectory = AssetsDirectory().string();
        BuildGrid();
        AddLayout({1});
        AddLayout({1, 2});
        AddLayout({1, 2, 3});
        AddLayout({1, 2, 3, 4});
        AddLayout({1, 2, 3, 4, 6});
        if (withAds) {
            world.GetServices().ads = &ads;
            gm->AdsManager = adsManager = &world.CreateObject("Ads").AddComponent<AdsManager>();
        }
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        gm->UIManager = ui = &world.CreateObject("UIManager").AddComponent<UIManager>();
        ui->SetGameManager(gm);
        UpgradeInterface built = BuildUpgradeInterface(world, canvas.GetTransform(), fallbackLayout);
        panel = static_cast<IncrementalPanel*>(built.incrementalPanel);
        info = static_cast<HoleInfoPanel*>(built.holeInfoPanel);
        strip = built.feedbackPanel;
    }
    // The ads manager goes first: it unsubscribes from the service, which dies before the world.
    ~UpgradeUiScene() {
        if (adsManager) world.DestroyImmediate(adsManager->Object());
        world.GetServices().ads = nullptr;
    }

    // The managers in the hub's order, the panels as UIManager starts them (left inactive), and
    // the game started. `coins` is the balance to play with.
    void StartUp(int coins = 0) {
        HoleScene::StartUp();
        if (adsManager) adsManager->Initialize(gm);
        player->CoinCountUpdated(coins - player->GetTotalCoinCount());
        for (UIPanel* p : {static_cast<UIPanel*>(panel), static_cast<UIPanel*>(info)}) {
            p->Initialize(ui);
            p->Object().SetActive(false);
        }
        strip->Initialize(gm);
        gm->StartGame();
        ads.Update(5.0f);  // the first rewarded video loads
        Seconds(0.5f);
    }

    IncrementalUI* Button(IncrementalType type) const {
        for (IncrementalUI* b : panel->IncrementalUIList)
            if (b->mIncrementalType == type) return b;
        return nullptr;
    }
    static const std::string& LevelText(const IncrementalUI& b) { return b.mLevelText->Text(); }
    static const std::string& MoneyText(const IncrementalUI& b) { return b.mMoneyText->Text(); }

    // A tap on a button (ignored, like a real tap, when it is not interactable).
    static void Press(CustomButton& button) { button.OnPointerClick(nullptr); }
    static void Press(IncrementalUI& b) { Press(*b.mIncrementalButton); }

    // Frames of game time, with the ads service answering on real time.
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            ads.Update(kDt);
            Frame();
        }
    }
};

}  // namespace pm::testing
