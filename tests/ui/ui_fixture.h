// A hub with nothing but a UIManager and eighteen plain panels (the broadcast panel real),
// built by hand under one canvas, for the panel framework's own rules.
#pragma once

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "support/test_hub.h"
#include "ui/message_broadcast_panel.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace pm::testing {

struct PanelScene {
    TestHub testHub;  // no start-up of its own: there are no other managers here
    World& world = testHub.world;
    GameManager* hub = &testHub.gm;
    UIManager* ui = nullptr;
    MessageBroadcastPanel* message = nullptr;
    GameObject* canvas = nullptr;

    PanelScene() {
        ui = &world.CreateObject("UIManager").AddComponent<UIManager>();
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < static_cast<int>(Panels::MAX); ++i) {
            GameObject& object = world.CreateObject("Panel" + std::to_string(i), &canvas->GetTransform());
            object.AddComponent<RectTransform>().StretchToParent();
            object.AddComponent<CanvasGroup>();
            if (i == static_cast<int>(Panels::MessageBroadccast)) {
                message = &object.AddComponent<MessageBroadcastPanel>();
                GameObject& label = world.CreateObject("Text", &object.GetTransform());
                label.AddComponent<RectTransform>();
                message->TextMessage = &label.AddComponent<TextLabel>();
                ui->UIPanels.push_back(message);
            } else {
                ui->UIPanels.push_back(&object.AddComponent<UIPanel>());
            }
        }
        hub->UIManager = ui;
    }

    UIPanel& Panel(Panels p) { return *ui->GetPanel(p); }
    CanvasGroup& Group(Panels p) { return *Panel(p).GetComponent<CanvasGroup>(); }

    // Frames of `seconds` each, for `total` seconds of real time.
    void Run(float total, float frame = 1.0f / 60.0f) {
        for (float t = 0; t < total - 1e-4f; t += frame) world.Step(frame);
    }
};

}  // namespace pm::testing
