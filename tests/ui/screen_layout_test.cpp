// The screen as a player sees it, at the phone, tablet and desktop shapes we ship for: nothing a
// player reads (a label, a money popup, a hole's or a picture's level) is drawn over something a
// player presses, and the banner's arrival moves nothing. Everything is measured on the real game
// scene, from the laid-out rectangles, the camera and the font the renderer uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/services/ads_service.h"
#include "platform/services/key_value_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_data.h"
#include "scene/ui_scene.h"
#include "support/booted_game.h"
#include "support/late_game_save.h"
#include "support/scratch_path.h"
#include "ui/custom_button.h"
#include "ui/custom_toggle.h"
#include "ui/effected_incremental_panel.h"
#include "ui/hud_panel.h"
#include "ui/ui_manager.h"
#include "ui/upgrade_image.h"

using namespace pm;

namespace {

struct Aspect {
    const char* name;
    int width, height;
};

// Phones from the common 9:19.5 to the older 9:16, a 3:4 tablet, and the desktop's window.
constexpr Aspect kAspects[] = {
    {"phone 9:19.5", 1080, 2340},
    {"phone 9:16", 1080, 1920},
    {"tablet 3:4", 1536, 2048},
    {"desktop window", 540, 1170},
};

struct Drawn {
    std::string name;
    UiRect rect;          // screen pixels
    bool opaque = false;  // controls: hides what the field draws beneath it
    const GameObject* object = nullptr;
};

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (&t->Object() == &ancestor) return true;
    }
    return false;
}

// The product of the own scales up to the canvas: a popped-away element draws nothing.
float InterfaceScale(const GameObject& object) {
    float scale = 1;
    for (const Transform* t = &object.GetTransform(); t && !t->Object().GetComponent<Canvas>(); t = t->Parent())
        scale *= std::fabs(t->LocalScale().y);
    return scale;
}

bool ShowsOnScreen(const GameObject& object) {
    return object.ActiveInHierarchy() && CanvasGroup::AlphaAt(object) > 0 && InterfaceScale(object) > 1e-3f;
}

class ScreenProbe {
public:
    explicit ScreenProbe(GameApp& app) : mApp(app) {
        mFont.Load(std::filesystem::path(app.GetWorld().GetServices().assetsDirectory) / "fonts" / "ui.ttf");
    }
    bool HasFont() const { return mFont.HasFont(); }

    std::vector<Drawn> Controls() {
        std::vector<Drawn> out;
        std::vector<CustomButton*> buttons;
        std::vector<CustomToggle*> toggles;
        World& world = mApp.GetWorld();
        world.FindObjectsOfType(buttons);
        world.FindObjectsOfType(toggles);
        auto add = [&](const GameObject& o) {
            if (!ShowsOnScreen(o) || !CanvasGroup::BlocksRaycastsAt(o)) return;
            const Image* image = o.GetComponent<Image>();
            const bool opaque = image && image->DrawColor().a * CanvasGroup::AlphaAt(o) > 0.99f;
            out.push_back({o.Name(), o.GetComponent<RectTransform>()->ScreenRect(mApp.Screen()), opaque, &o});
        };
        for (CustomButton* b : buttons) add(b->Object());
        for (CustomToggle* t : toggles) add(t->Object());
        return out;
    }

    // Interface labels as drawn: the text's own extent inside its box.
    std::vector<Drawn> Labels() {
        std::vector<Drawn> out;
        std::vector<TextLabel*> labels;
        mApp.GetWorld().FindObjectsOfType(labels);
        const ScreenInfo& screen = mApp.Screen();
        for (TextLabel* label : labels) {
            const GameObject& o = label->Object();
            const RectTransform* rect = o.GetComponent<RectTransform>();
            if (!rect || !rect->RootCanvas() || label->Text().empty() || !label->Enabled()) continue;
            if (!ShowsOnScreen(o) || label->GetColor().a <= 0) continue;
            const float scale = rect->RootCanvas()->ScaleFactor(screen) * InterfaceScale(o);
            UiRect box = rect->ScreenRect(screen);
            TextBox text{
                box.x, box.y, box.width, box.height, HorizontalOf(label->Alignment()), VerticalOf(label->Alignment()),
                true};
            // A label on a solid plate of its own (a message) hides the field beneath it.
            const Image* plate = o.GetComponent<Image>();
            const bool opaque = plate && plate->Enabled() && plate->DrawColor().a * CanvasGroup::AlphaAt(o) > 0.99f;
            if (auto r = Measure(*label, label->FontSize() * scale, text)) {
                out.push_back({o.Name(), opaque ? rect->ScreenRect(screen) : *r, opaque, &o});
            }
        }
        return out;
    }

    // Labels standing in the field (hole and picture levels, money popups) that the camera's
    // label band leaves visible.
    std::vector<Drawn> WorldLabels() {
        std::vector<Drawn> out;
        World& world = mApp.GetWorld();
        Camera* camera = MainCamera(world);
        if (!camera) return out;
        std::vector<TextLabel*> labels;
        world.FindObjectsOfType(labels);
        const ScreenInfo& screen = mApp.Screen();
        const float tanHalf = std::tan(camera->FieldOfView() * 0.5f * kDegToRad);
        for (TextLabel* label : labels) {
            const GameObject& o = label->Object();
            const RectTransform* rect = o.GetComponent<RectTransform>();
            if ((rect && rect->RootCanvas()) || label->Text().empty() || !label->Enabled()) continue;
            if (!o.ActiveInHierarchy() || label->GetColor().a <= 0) continue;
            const Transform& t = label->GetTransform();
            const float size = label->FontSize() * std::fabs(t.LossyScale().y);
            if (size <= 0 || camera->LabelViewportOpacity(t.Position(), size) <= 0) continue;
            Vec3 at = camera->WorldToViewport(t.Position(), screen);
            if (at.z <= 0) continue;
            const float pixelsPerUnit = static_cast<float>(screen.height) / (2 * tanHalf * at.z);
            TextBox text;
            text.wrap = false;
            auto r = Measure(*label, size, text);
            if (!r) continue;
            const Vec2 centre = screen.ViewportToPixels({at.x, at.y});
            out.push_back({o.Name(),
                           {centre.x + r->x * pixelsPerUnit, centre.y + r->y * pixelsPerUnit, r->width * pixelsPerUnit,
                            r->height * pixelsPerUnit},
                           false,
                           &o});
        }
        return out;
    }

    // The upgrade strip's icons in flight or in place.
    std::vector<Drawn> StripIcons() {
        std::vector<Drawn> out;
        std::vector<UpgradeImage*> icons;
        mApp.GetWorld().FindObjectsOfType(icons);
        for (UpgradeImage* icon : icons) {
            const GameObject& o = icon->Object();
            if (ShowsOnScreen(o))
                out.push_back({o.Name(), o.GetComponent<RectTransform>()->ScreenRect(mApp.Screen()), false, &o});
        }
        return out;
    }

    World& GetWorld() { return mApp.GetWorld(); }
    const ScreenInfo& Screen() { return mApp.Screen(); }

private:
    // The bounding box of the visible glyphs, in the box's units.
    std::optional<UiRect> Measure(const TextLabel& label, float size, const TextBox& box) {
        mRuns.clear();
        if (label.RichText()) {
            ParseRichText(label.Text(), label.GetColor(), mRich);
            for (const TextRun& run : mRich)
                mRuns.push_back(
                    {run.text, 0xFFFFFFFFu, run.sizeAbsolute > 0 ? run.sizeAbsolute : size * run.sizeScale, run.bold});
        } else {
            mRuns.push_back({label.Text(), 0xFFFFFFFFu, size, false});
        }
        const auto& quads = mLayout.Build(mFont, mRuns, box);
        if (quads.empty()) return std::nullopt;
        float x0 = quads[0].x0, y0 = quads[0].y0, x1 = quads[0].x1, y1 = quads[0].y1;
        for (const GlyphQuad& q : quads) {
            x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0), x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
        }
        return UiRect{x0, y0, x1 - x0, y1 - y0};
    }

    GameApp& mApp;
    FontAtlas mFont;
    TextLayout mLayout;
    std::vector<StyledRun> mRuns;
    std::vector<TextRun> mRich;
};

// Every way the frame could break the rule, as one line each.
std::vector<std::string> Faults(ScreenProbe& probe) {
    std::vector<std::string> faults;
    const std::vector<Drawn> controls = probe.Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Drawn &a = controls[i], &b = controls[j];
            if (!IsUnder(*a.object, *b.object) && !IsUnder(*b.object, *a.object) && Overlap(a.rect, b.rect))
                faults.push_back("the controls '" + a.name + "' and '" + b.name + "' overlap");
        }
    }
    const std::vector<Drawn> labels = probe.Labels();
    for (const Drawn& label : labels) {
        for (const Drawn& control : controls) {
            if (IsUnder(*label.object, *control.object) || !Overlap(label.rect, control.rect)) continue;
            faults.push_back("label '" + label.name + "' is drawn over the control '" + control.name + "'");
        }
    }
    // The field draws beneath the interface: a world label may pass under an opaque control, but
    // never shows through a see-through one or crosses an interface label.
    for (const Drawn& world : probe.WorldLabels()) {
        for (const Drawn& control : controls) {
            if (!control.opaque && Overlap(world.rect, control.rect))
                faults.push_back("world label '" + world.name + "' shows through the control '" + control.name + "'");
        }
        for (const Drawn& label : labels) {
            const bool covered = label.opaque || std::any_of(controls.begin(), controls.end(), [&](const Drawn& c) {
                                     return c.opaque && IsUnder(*label.object, *c.object);
                                 });
            if (!covered && Overlap(world.rect, label.rect))
                faults.push_back("world label '" + world.name + "' crosses the label '" + label.name + "'");
        }
    }
    // The upgrade strip's icons keep off the controls and the HUD's readouts.
    std::vector<Drawn> readouts = labels;
    if (GameObject* bar = FindUiElement(probe.GetWorld(), "Hud.ProgressSpawnBarBg"); bar && ShowsOnScreen(*bar))
        readouts.push_back({bar->Name(), bar->GetComponent<RectTransform>()->ScreenRect(probe.Screen()), false, bar});
    for (const Drawn& icon : probe.StripIcons()) {
        for (const Drawn& control : controls) {
            if (Overlap(icon.rect, control.rect))
                faults.push_back("strip icon '" + icon.name + "' covers the control '" + control.name + "'");
        }
        for (const Drawn& readout : readouts) {
            if (!IsUnder(*readout.object, *icon.object) && Overlap(icon.rect, readout.rect))
                faults.push_back("strip icon '" + icon.name + "' covers '" + readout.name + "'");
        }
    }
    return faults;
}

void ExpectClean(ScreenProbe& probe, const std::string& when) {
    for (const std::string& fault : Faults(probe)) ADD_FAILURE() << when << ": " << fault;
}

class ScreenLayout : public ::testing::TestWithParam<Aspect> {};

// A late field in play (twenty holes, boosters on offer, the merge button in), with money
// popups rising from every hole and the longest message of the game on screen.
TEST_P(ScreenLayout, NothingAPlayerReadsIsDrawnOverAControl) {
    const Aspect aspect = GetParam();
    AppConfig config;
    config.dataDir = pm::testing::WriteLateGameSave(std::string("screen-layout-") + std::to_string(aspect.width));
    {
        GameApp app(config);
        app.Screen().width = aspect.width;
        app.Screen().height = aspect.height;
        app.Screen().dpi = 160.0f * static_cast<float>(aspect.width) / 540.0f;
        ScreenProbe probe(app);
        ASSERT_TRUE(probe.HasFont());
        pm::testing::BootToGameScene(app);
        const std::string at = std::string(" at ") + aspect.name;
        for (int i = 0; i < 30; ++i) app.Frame(pm::testing::kFrameSeconds);
        ExpectClean(probe, "the main menu" + at);

        SimPlayer player(app);
        for (int i = 0; i < 600 && !app.Hub()->isGameStarted; ++i) {
            if (!player.IsBusy()) player.PressPlay();
            player.BeforeFrame();
            app.Frame(pm::testing::kFrameSeconds);
        }
        ASSERT_TRUE(app.Hub()->isGameStarted);
        // Every booster's button on offer at once, the most the HUD ever shows.
        auto* hud = dynamic_cast<HudPanel*>(app.Hub()->UIManager->GetPanel(Panels::Hud));
        ASSERT_NE(hud, nullptr);
        for (size_t type = 0; type < hud->BoosterButtons.size(); ++type) {
            if (hud->BoosterButtons[type]) hud->ShowBoosterButton(static_cast<BoosterType>(type));
        }
        for (int i = 0; i < 120; ++i) app.Frame(pm::testing::kFrameSeconds);
        ExpectClean(probe, "play" + at);

        GameManager& gm = *app.Hub();
        // Every kind the row sells in the upgrade strip, as purchases feed it.
        if (EffectedIncrementalPanel* strip = gm.UIManager->EffectedIncrementalPanel) {
            for (IncrementalType type : {IncrementalType::HoleAdd, IncrementalType::Income, IncrementalType::DropSpeed,
                                         IncrementalType::Merge, IncrementalType::NewGalaxy})
                strip->AddUpgradeImageFromCanvas(type, {540, 200});
        }
        for (int i = 0; i < 70; ++i) app.Frame(pm::testing::kFrameSeconds);
        ExpectClean(probe, "the upgrade strip full" + at);

        gm.UIManager->ShowBroadcastMessageTo("WAIT FOR ACTIVE BOOSTER TO COMPLETE!", MessageAnimation::Pop);
        for (Hole* hole : gm.HoleManager->CurrentHoles) hole->ShowMoney(false);
        // A popup's flight, sampled: it rises towards the HUD for a second.
        for (int frame = 0; frame <= 66; frame += 6) {
            for (int i = 0; i < 6; ++i) app.Frame(pm::testing::kFrameSeconds);
            ExpectClean(probe, "popups " + std::to_string(frame + 6) + " frames up" + at);
        }
    }
    std::filesystem::remove_all(config.dataDir);
}

INSTANTIATE_TEST_SUITE_P(ReferenceAspects, ScreenLayout, ::testing::ValuesIn(kAspects),
                         [](const ::testing::TestParamInfo<Aspect>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The banner's room is kept from the first frame, so the play button stands where it stood
// when the banner arrives, and a window resize leaves no gap above the banner.
TEST(ScreenLayout, TheBannerMovesNothingWhenItArrivesOrTheWindowChanges) {
    pm::testing::BootedGame game("screen-banner");
    GameApp& app = game.App();
    ASSERT_FALSE(app.Ads().IsBannerVisible()) << "the banner must still be on its way at the menu";
    std::optional<Vec2> before = UiElementScreenCenter(app.GetWorld(), "MainMenu.ButtonPlay");
    ASSERT_TRUE(before);
    for (int i = 0; i < 600 && !app.Ads().IsBannerVisible(); ++i) game.Run(1);
    ASSERT_TRUE(app.Ads().IsBannerVisible());
    game.Run(1);
    std::optional<Vec2> after = UiElementScreenCenter(app.GetWorld(), "MainMenu.ButtonPlay");
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->y, before->y, 0.5f);

    // The strip behind the banner and the room above it are the banner's pixels at any size.
    const float banner = static_cast<float>(AdsService::BannerHeightPixels(app.Screen().dpi));
    for (int width : {540, 1080, 720}) {
        app.Screen().width = width;
        app.Screen().height = width * 2;
        game.Run(1);
        GameObject* strip = FindUiElement(app.GetWorld(), "BannerBackground.Bg");
        GameObject* content = FindUiElement(app.GetWorld(), "SafeArea");
        ASSERT_TRUE(strip && content);
        EXPECT_NEAR(strip->GetComponent<RectTransform>()->ScreenRect(app.Screen()).height, banner, 0.5f) << width;
        EXPECT_NEAR(content->GetComponent<RectTransform>()->ScreenRect(app.Screen()).y, banner, 0.5f) << width;
    }
}

// A hole bought onto a field of holes: while the others glide to their new slots, no hole's
// level label reads over another's (the new one waits for them, then fades in).
TEST(ScreenLayout, ANewHolesLabelWaitsWhileItsNeighboursMove) {
    const std::vector<int> fields[] = {
        {1}, {2, 1, 1}, {3, 3, 2, 2, 1, 1}, {5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1}};
    for (const std::vector<int>& field : fields) {
        AppConfig config;
        config.dataDir = pm::testing::ScratchPath("screen-new-hole");
        std::filesystem::remove_all(config.dataDir);
        {
            PlayerData data = MakeFirstRunPlayerData(1000000);
            for (int level : field) data.HoleDatas->push_back({level});
            data.PlayerIncrementalDatas.HoleCount = static_cast<int>(field.size());
            KeyValueStore store;
            store.Open(config.dataDir);
            store.SetString("PlayerData", SerializePlayerData(data));
            store.Flush();
        }
        {
            GameApp app(config);
            app.Screen().width = 540;
            app.Screen().height = 1170;
            ScreenProbe probe(app);
            pm::testing::BootToGameScene(app);
            SimPlayer player(app);
            auto frame = [&] {
                player.BeforeFrame();
                app.Frame(pm::testing::kFrameSeconds);
            };
            for (int i = 0; i < 600 && !app.Hub()->isGameStarted; ++i) {
                if (!player.IsBusy()) player.PressPlay();
                frame();
            }
            GameManager& gm = *app.Hub();
            for (int i = 0; i < 60; ++i) frame();
            const size_t before = gm.HoleManager->CurrentHoles.size();
            for (int i = 0; i < 120 && gm.HoleManager->CurrentHoles.size() == before; ++i) {
                if (!player.IsBusy()) player.Buy(IncrementalType::HoleAdd);
                frame();
            }
            ASSERT_EQ(gm.HoleManager->CurrentHoles.size(), before + 1);
            for (int f = 0; f < 90; ++f) {
                frame();
                std::vector<Drawn> levels;
                for (const Drawn& d : probe.WorldLabels()) {
                    if (d.name == "Level" && d.object->GetTransform().Parent() &&
                        d.object->GetTransform().Parent()->Object().Name() == "Ring" &&
                        d.object->GetComponent<TextLabel>()->GetColor().a > 0.05f)
                        levels.push_back(d);
                }
                for (size_t a = 0; a < levels.size(); ++a) {
                    for (size_t b = a + 1; b < levels.size(); ++b)
                        EXPECT_FALSE(Overlap(levels[a].rect, levels[b].rect))
                            << before + 1 << " holes, frame " << f << ": two hole labels read over each other";
                }
            }
        }
        std::filesystem::remove_all(config.dataDir);
    }
}

}  // namespace
