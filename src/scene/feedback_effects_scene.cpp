#include "scene/feedback_effects_scene.h"

#include "core/game_manager.h"
#include "feedback/coin_flights.h"
#include "feedback/merge_burst.h"
#include "feedback/play_invitation.h"
#include "feedback/ring_waves.h"
#include "feedback/touch_ripple.h"
#include "holes/hole_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/weak.h"
#include "platform/world/world.h"
#include "scene/field_content.h"
#include "ui/hud_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace pm {

namespace {

// The coins fly on a layer over the HUD's own controls, so they hide with the HUD.
void BuildCoinFlights(World& world, GameManager& hub) {
    auto* hud = hub.UIManager ? dynamic_cast<HudPanel*>(hub.UIManager->GetPanel(Panels::Hud)) : nullptr;
    if (!hud || !hud->CoinCount) return;
    GameObject& layer = world.CreateObject("Hud.CoinFlights", &hud->GetTransform());
    layer.AddComponent<RectTransform>().StretchToParent();
    auto& coins = layer.AddComponent<CoinFlights>();
    coins.Holes = hub.HoleManager;
    coins.Counter = hud->CoinCount->GetComponent<RectTransform>();
    Weak<HudPanel> weakHud(hud);
    coins.OnCoinLanded = [weakHud] {
        if (HudPanel* h = weakHud.Get()) h->PulseCoinCount();
    };
}

// The menu's halo behind its play button (an element of the layout, transparent at rest).
void BuildPlayInvitation(GameManager& hub) {
    UIPanel* menu = hub.UIManager ? hub.UIManager->GetPanel(Panels::MainMenu) : nullptr;
    if (!menu) return;
    for (Transform* child : menu->GetTransform().Children()) {
        GameObject& halo = child->Object();
        if (halo.Name() == "MainMenu.PlayHalo" && halo.GetComponent<RectTransform>()) {
            halo.AddComponent<PlayInvitation>();
        }
    }
}

}  // namespace

void BuildFeedbackEffects(World& world, GameManager& hub, const FieldContent& content) {
    if (!world.GetServices().application.drawn) return;
    GameObject& effects = world.CreateObject("FeedbackEffects", &hub.GetTransform());
    auto& waves = effects.AddComponent<RingWaves>();
    auto& burst = effects.AddComponent<MergeBurst>();
    burst.Holes = hub.HoleManager;
    burst.Waves = &waves;
    auto& ripple = effects.AddComponent<TouchRipple>();
    ripple.Hub = &hub;
    ripple.Interface = EventSystem::Current(world);
    ripple.Waves = &waves;
    // About the rim of a first hole: big enough to see under a finger, small beside the field.
    const HoleContent& holes = content.Holes;
    const float firstRim = holes.HoleRadius.empty() ? holes.HoleColliderRadius : holes.HoleRadius.front();
    ripple.Diameter = firstRim * 1.4f;
    BuildCoinFlights(world, hub);
    BuildPlayInvitation(hub);
}

}  // namespace pm
