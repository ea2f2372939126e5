/*
 * Drives the panel manager and its panels through start-up, showing, hiding and timed messages,
 * and reads the results from the active flags, the canvas groups and the current panel. Each test
 * builds its own scene and must call Initialize before using the panels. Time moves only when a
 * test runs frames, so the message timings are exact to a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/ui_fixture.h"

using namespace pm;
using pm::testing::PanelScene;

TEST(UIManager, StartUpLeavesEveryPanelInactiveButTheMainMenuShownAndCurrent) {
    PanelScene scene;
    // A panel that shows itself during its own start-up is still switched off afterwards.
    scene.Panel(Panels::BannerBackground).ShowPanel();
    scene.ui->Initialize(scene.hub);

    for (int i = 0; i < static_cast<int>(Panels::MAX); ++i) {
        const bool menu = i == static_cast<int>(Panels::MainMenu);
        EXPECT_EQ(scene.ui->UIPanels[static_cast<size_t>(i)]->Object().ActiveSelf(), menu) << "panel " << i;
    }
    EXPECT_EQ(scene.ui->CurrentUIPanel, &scene.Panel(Panels::MainMenu));
    EXPECT_FLOAT_EQ(scene.Group(Panels::MainMenu).Alpha(), 1.0f);
    EXPECT_EQ(scene.Panel(Panels::Hud).UIManager, scene.ui);
    EXPECT_EQ(scene.Panel(Panels::Hud).GetGameManager(), scene.hub);
    // MAX is one past the last panel, the nearest index that must be refused.
    EXPECT_THROW(scene.ui->GetPanel(Panels::MAX), std::out_of_range);
}

TEST(UIManager, HidingClosesTheGroupAndShowingReopensTheSameObject) {
    PanelScene scene;
    scene.ui->Initialize(scene.hub);
    UIPanel& settings = scene.Panel(Panels::Settings);
    // Kept so that the second showing can be compared by address, which would expose a panel that
    // was rebuilt.
    GameObject* object = &settings.Object();

    settings.ShowPanel();
    EXPECT_EQ(scene.ui->CurrentUIPanel, &settings);
    settings.HidePanel();
    CanvasGroup& group = scene.Group(Panels::Settings);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.BlocksRaycasts());
    EXPECT_FALSE(group.Interactable());
    EXPECT_TRUE(object->ActiveSelf()) << "hiding keeps the object active";
    EXPECT_EQ(scene.ui->CurrentUIPanel, &settings) << "hiding does not change the current panel";

    // Showing another panel first matters: hiding left settings as the current panel, so the last
    // check would otherwise pass without the second ShowPanel setting anything.
    scene.Panel(Panels::Hud).ShowPanel();
    settings.ShowPanel();
    EXPECT_EQ(&scene.Panel(Panels::Settings).Object(), object);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.BlocksRaycasts());
    EXPECT_TRUE(group.Interactable());
    EXPECT_EQ(scene.ui->CurrentUIPanel, &settings);
}

TEST(MessageBroadcastPanel, ANewMessageReplacesTheOldAndHidesOneAndAQuarterSecondsAfterItWhilePaused) {
    PanelScene scene;
    scene.ui->Initialize(scene.hub);
    // With scaled time stopped, the animation and the hide step can advance only on real time.
    scene.world.GetTime().timeScale = 0.0f;  // the settings panel is open
    CanvasGroup& group = scene.Group(Panels::MessageBroadccast);

    scene.ui->ShowBroadcastMessageTo("Ads not ready...", MessageAnimation::Pop);
    EXPECT_FLOAT_EQ(scene.message->TextMessage->GetTransform().LocalScale().x, 0.75f);
    scene.Run(1.0f);
    // The first message's hide would fall at 1.25 s; the second arrives before it.
    scene.ui->ShowBroadcastMessageTo("WAIT FOR ACTIVE BOOSTER TO COMPLETE!", MessageAnimation::Shrink);
    EXPECT_EQ(scene.message->TextMessage->Text(), "WAIT FOR ACTIVE BOOSTER TO COMPLETE!");
    EXPECT_FLOAT_EQ(scene.message->TextMessage->GetTransform().LocalScale().x, 0.9f);
    // Now 1.5 s after the first message, past its hide time of 1.25 s, but only 0.5 s after the
    // second.
    scene.Run(0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f) << "the replaced message's hide step never runs";
    EXPECT_LT(scene.message->TextMessage->GetTransform().LocalScale().x, 0.9f) << "animates while paused";
    // Brings the second message to 0.5 + 0.65 = 1.15 s, still short of its hide; the next 0.15 s
    // reaches 1.30 s and passes it.
    scene.Run(0.65f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    scene.Run(0.15f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f) << "hidden 1.25 s after the last message";
    EXPECT_NEAR(scene.message->TextMessage->GetTransform().LocalScale().x, 0.75f, 1e-4f);

    // MAX is no real animation, and such a call must leave the hidden panel hidden.
    scene.message->OutputMessage("ignored", MessageAnimation::MAX);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}
