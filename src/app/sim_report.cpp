/*
 * Builds a JSON snapshot of a running game out of its live managers, panels and camera.
 * BuildRunReport copies the host's clock values first, then asks the hub for each manager in turn
 * and leaves out the keys of one that is null, so a reader must test for a key before using it.
 * The picture count goes through FieldViewportOf, which turns two laid-out elements into a
 * vertical band, and PictureInside, which tests cubes against that band. Nothing is kept here
 * between calls.
 */
#include "app/sim_report.h"

#include <string>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "pixels/pixel.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixel_object_move.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "progress/player_manager.h"
#include "ui/hud_panel.h"
#include "ui/incremental_panel.h"
#include "ui/incremental_ui.h"
#include "ui/message_broadcast_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

using Json = nlohmann::ordered_json;

std::string LabelText(const TextLabel* label) { return label ? label->Text() : std::string(); }

// What the interface shows right now, read from the live labels and buttons.
Json InterfaceLabels(UIManager& ui) {
    // Starts as JSON null and becomes an object at the first key, so with none of the three panels
    // present the result is null, not {}.
    Json labels;
    // The casts here are unchecked: each relies on the panel under that Panels value being of the
    // named class. A null panel stays null, and its keys are left out.
    if (auto* hud = static_cast<HudPanel*>(ui.GetPanel(Panels::Hud))) {
        labels["hud_coins"] = LabelText(hud->CoinCount);
        labels["hud_rate"] = LabelText(hud->TextShallowSpeed);
        labels["hud_level"] = LabelText(hud->LevelNumber);
    }
    if (auto* panel = static_cast<IncrementalPanel*>(ui.GetPanel(Panels::Incremental))) {
        labels["merge_price"] = LabelText(panel->MergeCostText);
        labels["merge_shown"] = panel->IsMergeButtonShown();
        Json upgrades = Json::object();
        for (const IncrementalUI* button : panel->IncrementalUIList) {
            if (!button) continue;
            upgrades[std::string(IncrementalTypeName(button->mIncrementalType))] = {
                {"level", LabelText(button->mLevelText)},
                {"price", LabelText(button->mMoneyText)},
                {"interactable", button->IsButtonInteractable()},
                {"rewarded", button->PurchaseType() == PurchaseTypes::Rewarded}};
        }
        labels["upgrades"] = upgrades;
    }
    if (auto* message = static_cast<MessageBroadcastPanel*>(ui.GetPanel(Panels::MessageBroadccast))) {
        labels["message"] = LabelText(message->TextMessage);  // the last broadcast, e.g. the booster wait
    }
    return labels;
}

// Finds the current panel by its slot in UIPanels and reads the slot number as a Panels value, so
// the list has to keep the enum's order.
const char* CurrentPanelName(const UIManager& ui) {
    for (size_t i = 0; i < ui.UIPanels.size(); ++i) {
        // Empty slots are passed over first; otherwise a null CurrentUIPanel would match one and
        // be given a name.
        if (ui.UIPanels[i] && ui.UIPanels[i] == ui.CurrentUIPanel) return PanelsName(static_cast<Panels>(i));
    }
    return "";
}

// The screen rectangle of a laid-out element, found by its layout name.
bool ScreenRectOfElement(GameApp& app, std::string_view name, UiRect& out) {
    GameObject* object = app.GetWorld().Find(name);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    out = rect->ScreenRect(app.Screen());
    return true;
}

bool PictureInside(const PixelObject& picture, const Camera& camera, float aspect, FieldViewport field) {
    // Without the empty test a picture with no cubes would pass, since the loop below would find
    // nothing to reject.
    if (picture.PixelObjectPieces.empty() || !picture.Object().ActiveInHierarchy()) return false;
    for (const Pixel* cube : picture.PixelObjectPieces) {
        const Vec3 v = camera.WorldToViewport(cube->GetTransform().Position(), aspect);
        // One cube outside rejects the whole picture: with a field from 0.2 to 0.9, a cube at y
        // 0.15 is enough. The depth test is needed because a point behind the camera can still
        // project into range. Only the cube's position is tested, so its edges may reach past the
        // border.
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < field.bottom || v.y > field.top) return false;
    }
    return true;
}

}  // namespace

FieldViewport FieldViewportOf(GameApp& app) {
    FieldViewport field;
    const ScreenInfo& screen = app.Screen();
    if (screen.height <= 0) return field;
    UiRect hudBar, upgradeRow;
    if (!ScreenRectOfElement(app, "Hud.TopBar", hudBar) || !ScreenRectOfElement(app, "Incremental.Row", upgradeRow))
        return field;
    const auto height = static_cast<float>(screen.height);
    // Pixels become viewport units: on a screen 2000 high, a row whose top is at 400 and a bar
    // whose bottom is at 1800 give 0.2 and 0.9.
    field.bottom = upgradeRow.Max().y / height;
    field.top = hudBar.Min().y / height;
    // When the two elements meet or overlap, the whole screen is returned instead of an empty or
    // inverted band.
    if (field.top <= field.bottom) return FieldViewport{};
    return field;
}

int CountPicturesVisible(GameApp& app) {
    GameManager* gm = app.Hub();
    Camera* camera = MainCamera(app.GetWorld());
    if (!gm || !gm->PixelObjectManager || !camera) return 0;
    const FieldViewport field = FieldViewportOf(app);
    const float aspect = app.Screen().Aspect();
    int visible = 0;
    for (const PixelObjectMove* move : gm->PixelObjectManager->pixelObjects) {
        if (move && move->pixelObject && PictureInside(*move->pixelObject, *camera, aspect, field)) ++visible;
    }
    return visible;
}

Json BuildRunReport(GameApp& app, const SimPlayer& player, const RunClock& clock) {
    Json r;
    r["game_seconds"] = clock.gameSeconds;
    r["frames"] = clock.frames;
    r["wall_seconds"] = clock.wallSeconds;
    r["seed"] = clock.seed;
    r["boot_frames"] = clock.bootFrames;
    if (GameManager* gm = app.Hub()) {
        if (PlayerManager* progress = gm->PlayerManager) {
            r["coins"] = progress->GetTotalCoinCount();
            r["total_earnings"] = progress->GetTotalEarnings();
            r["total_spends"] = progress->GetTotalSpends();
            r["galaxy"] = progress->GetActiveGalaxyIndex();
            r["progress_count"] = progress->GetHoleDataNumber();
            const PlayerIncrementalData& levels = progress->GetPlayerIncrementalDatas();
            Json upgrades = Json::object();
            for (const IncrementalKind& kind : IncrementalKinds()) {
                // The kind's `level` is a pointer to a member of PlayerIncrementalData; a kind
                // where it is null has no level to read and gets no key.
                if (kind.level) upgrades[kind.levelKey] = levels.*(kind.level);
            }
            r["upgrades"] = std::move(upgrades);
        }
        if (HoleManager* holes = gm->HoleManager) {
            Json levels = Json::array();
            for (const Hole* hole : holes->CurrentHoles) levels.push_back(hole->mLevel);
            r["holes"] = levels;
            r["money_per_second"] = holes->ShownSpeedPerSecond();
            r["cubes_swallowed"] = holes->SwallowedPixelCount;
        }
        if (PixelObjectManager* objects = gm->PixelObjectManager) {
            // Counts list entries, null ones too, so it is never below pictures_visible.
            r["pixel_objects_alive"] = objects->pixelObjects.size();
            r["pictures_visible"] = CountPicturesVisible(app);
        }
        if (BoosterManager* boosters = gm->BoosterManager) {
            Json block = Json::object();
            for (int i = 0; i < static_cast<int>(BoosterType::MAX); ++i) {
                const auto type = static_cast<BoosterType>(i);
                const BoosterBase* booster = boosters->GetBooster(type);
                if (!booster) continue;
                // The last two flags come from the player, which gives a pointer only while the
                // control is up, so null is written as false. The other values come from the
                // booster and its manager.
                block[std::string(BoosterTypeName(type))] = {
                    {"level", boosters->GetLevelOfBooster(type)},
                    {"running", booster->IsRunning()},
                    {"remaining", booster->RemainingSeconds()},
                    {"price", boosters->CurrentPrice(type)},
                    {"button_shown", player.ShownBoosterButton(type) != nullptr},
                    {"offer_open", player.OpenOffer(type) != nullptr}};
            }
            r["boosters"] = block;
        }
        // Cubes in play are the trigger bodies: in a picture or being pulled.
        r["cubes_alive"] = app.GetWorld().Physics().BodyCount();
        r["game_started"] = gm->isGameStarted;
        if (gm->UIManager) {
            r["labels"] = InterfaceLabels(*gm->UIManager);
            r["current_panel"] = CurrentPanelName(*gm->UIManager);
        }
    }
    // Outside the hub test, so these two are written even while there is no hub.
    r["time_scale"] = app.GetWorld().GetTime().timeScale;
    r["events_logged"] = app.Events().EventsLogged();
    return r;
}

}  // namespace pm
