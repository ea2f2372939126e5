// The renderer draws real frames offscreen (SDL's offscreen video driver, EGL, no X server) and
// the pictures are checked where we know what must be there: the galaxy colour where nothing
// stands, dark wells where holes are, cube colours where cubes ride, the interface on top.
// Each test also leaves its picture in the test temp directory for a person to look at.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "boosters/booster_type.h"
#include "core/game_manager.h"
#include "feedback/coin_flights.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "pixels/dummy_pixel_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/services/key_value_store.h"
#include "platform/services/window_sdl.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"
#include "progress/player_data.h"
#include "scene/field_content.h"
#include "upgrades/incremental_type.h"

using namespace pm;

namespace {

constexpr int kWidth = 360, kHeight = 780;  // a tall phone at a third of its pixels
const Color kGalaxy = Color::FromRgba8(0x1B, 0x1F, 0x4B);

struct Rgb {
    int r, g, b;
};

// One offscreen window and renderer for the whole suite: contexts are slow to make.
class RenderSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<SdlWindow>();
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        if (!window->Open(options)) {
            skipReason = window->LastError();
            window.reset();
            return;
        }
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->Initialize(DefaultAssetsDirectory())) skipReason = "the renderer's shaders do not build here";
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        // CI sets PIXELMAW_REQUIRE_GL: there a missing GL context is a failure, not a skip.
        if (!skipReason.empty() && std::getenv("PIXELMAW_REQUIRE_GL"))
            FAIL() << "no OpenGL ES 3 context: " << skipReason;
        if (!skipReason.empty()) GTEST_SKIP() << "no OpenGL ES 3 context can be created: " << skipReason;
        window->DescribeScreen(screen);
    }

    // Draws `world` and keeps the frame (top row first) for Pixel().
    void Draw(World& world, const char* name) {
        renderer->Render(world, screen);
        ASSERT_TRUE(renderer->ReadPixels(screen.width, screen.height, frame));
        std::filesystem::path file =
            std::filesystem::path(::testing::TempDir()) / (std::string("render_") + name + ".png");
        WritePng(file, screen.width, screen.height, frame);
        std::printf("picture: %s\n", file.string().c_str());
    }
    // Pixel at screen coordinates (bottom-left origin, like PointerInput).
    Rgb Pixel(float x, float y) const {
        int px = std::clamp(static_cast<int>(x), 0, screen.width - 1);
        int py = std::clamp(screen.height - 1 - static_cast<int>(y), 0, screen.height - 1);
        const uint8_t* p =
            &frame[(static_cast<size_t>(py) * static_cast<size_t>(screen.width) + static_cast<size_t>(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb PixelAt(const Camera& camera, Vec3 world) const {
        Vec3 v = camera.WorldToViewport(world, screen);
        return Pixel(v.x * static_cast<float>(screen.width), v.y * static_cast<float>(screen.height));
    }
    int DistinctColours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < frame.size(); i += 4)
            seen.insert(frame[i] | (frame[i + 1] << 8) | (frame[i + 2] << 16));
        return static_cast<int>(seen.size());
    }
    Rgb MostCommonColour() const {
        std::map<uint32_t, int> counts;
        for (size_t i = 0; i + 3 < frame.size(); i += 4)
            ++counts[frame[i] | (frame[i + 1] << 8) | (frame[i + 2] << 16)];
        auto best =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return {static_cast<int>(best->first & 255), static_cast<int>((best->first >> 8) & 255),
                static_cast<int>(best->first >> 16)};
    }
    static bool Near(Rgb a, Color c, int tolerance = 3) {
        auto ch = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        return std::abs(a.r - ch(c.r)) <= tolerance && std::abs(a.g - ch(c.g)) <= tolerance &&
               std::abs(a.b - ch(c.b)) <= tolerance;
    }

    static Camera& AddFieldCamera(World& world) {
        GameObject& o = world.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPositionAndRotation({0, 46.06f, -43.05f}, Quat::Euler(55, 0, 0));
        auto& camera = o.AddComponent<Camera>();
        camera.SetBackgroundColor(kGalaxy);
        return camera;
    }
    static MeshRenderer& AddMesh(World& world, std::string_view mesh, Vec3 at, float scale, Color color) {
        GameObject& o = world.CreateObject(std::string(mesh));
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale({scale, scale, scale});
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetBaseColor(color);
        return r;
    }

    // Pixels of `rect` (screen pixels) for which `match` holds.
    template <class Match>
    int CountIn(const UiRect& rect, Match match) const {
        int count = 0;
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
                if (match(Pixel(static_cast<float>(x), static_cast<float>(y)))) ++count;
            }
        }
        return count;
    }
    UiRect ScreenRectOf(World& world, const char* element) const {
        GameObject* o = world.Find(element);
        const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        return rect ? rect->ScreenRect(screen) : UiRect{};
    }

    // The real game from `dataDir` (a fresh one is a first run) as the desktop game shows it:
    // booted, play pressed, `seconds` of play; with `buyFirstHole` the first hole is bought.
    std::unique_ptr<GameApp> PlayGame(const std::filesystem::path& dataDir, int seconds, bool buyFirstHole) {
        AppConfig config;
        config.dataDir = dataDir;
        auto app = std::make_unique<GameApp>(config);
        app->Screen() = screen;
        for (int i = 0; i < 60 * 10 && !app->IsGameSceneUp(); ++i) app->Frame(1.0f / 60.0f);
        if (!app->IsGameSceneUp()) return app;
        SimPlayer player(*app);
        for (int i = 0; i < 60 * seconds; ++i) {
            if (i == 30) player.PressPlay();
            // The first hole costs what a new player has; the button answers once the menu has gone.
            GameManager* gm = app->Hub();
            if (buyFirstHole && i >= 60 && i % 30 == 0 && gm && gm->HoleManager &&
                gm->HoleManager->CurrentHoles.empty()) {
                player.Buy(IncrementalType::HoleAdd);
            }
            player.BeforeFrame();
            app->Frame(1.0f / 60.0f);
        }
        return app;
    }

    struct FieldSeen {
        int wells = 0, darkWells = 0, cubes = 0, cubesSeen = 0;
    };

    // Draws the game's frame through its own camera and checks what every field shows: not
    // blank, the HUD's money and rate labels and the upgrade row drawn; then the field alone
    // (interface off, particles cleared) against the scene: the galaxy colour where nothing
    // stands, a dark well under every hole in view, a drawn cube where every cube in view is.
    FieldSeen CheckField(World& world, const char* name) {
        FieldSeen seen;
        Camera* camera = MainCamera(world);
        if (!camera) {
            ADD_FAILURE() << "the game scene has a main camera";
            return seen;
        }
        EXPECT_TRUE(Near(Rgb{static_cast<int>(camera->BackgroundColor().r * 255 + 0.5f),
                             static_cast<int>(camera->BackgroundColor().g * 255 + 0.5f),
                             static_cast<int>(camera->BackgroundColor().b * 255 + 0.5f)},
                         kGalaxy, 1))
            << "the first galaxy's colour behind the field";
        Draw(world, name);
        EXPECT_GT(DistinctColours(), 50) << "the frame is not blank";
        auto gold = [](Rgb p) { return p.r > 200 && p.g > 160 && p.b < 120; };
        auto green = [](Rgb p) { return p.g > 200 && p.r < 190 && p.b < 190; };
        // White glyphs, or white dimmed by a not-affordable overlay: grey either way, unlike the button.
        auto glyph = [](Rgb p) { return p.r > 100 && std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 20; };
        EXPECT_GT(CountIn(ScreenRectOf(world, "Hud.CoinCount"), gold), 100) << "the money in gold glyphs";
        EXPECT_GT(CountIn(ScreenRectOf(world, "Hud.TextShallowSpeed"), green), 40) << "the rate in green glyphs";
        EXPECT_GT(CountIn(ScreenRectOf(world, "Incremental.ButtonHoleAdd"), glyph), 40)
            << "the add-hole button's texts";
        EXPECT_LE(renderer->Stats().drawCalls, 10) << "draws do not follow the number of objects";

        std::vector<Canvas*> canvases;
        Canvas::CollectCanvases(world, canvases);
        for (Canvas* canvas : canvases) canvas->Object().SetActive(false);
        for (ParticleEffect* effect : ParticleEffect::EnabledEffects()) effect->Clear();
        // Decorative models ride over the wells without falling in; the check is of the field.
        std::vector<DummyPixelObject*> dummies;
        world.FindObjectsOfType(dummies);
        for (DummyPixelObject* dummy : dummies) dummy->Object().SetActive(false);
        Draw(world, (std::string(name) + "_without_interface").c_str());
        EXPECT_TRUE(Near(MostCommonColour(), camera->BackgroundColor(), 2)) << "the galaxy colour where nothing stands";
        for (MeshRenderer* r : MeshRenderer::Visible()) {
            if (&r->GetWorld() != &world) continue;
            const Transform& t = r->GetTransform();
            Vec3 at = t.Position();
            Vec3 v = camera->WorldToViewport(at, screen);
            if (v.z <= 0 || v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.95f) continue;
            if (r->Mesh() == meshes::kDisc && r->EffectiveColor() == Color::Black()) {
                ++seen.wells;
                // Round the middle, where the level label stands over the well.
                const float r60 = std::fabs(t.LossyScale().x) * 0.5f * 0.6f;
                int dark = 0;
                for (Vec3 d : {Vec3{r60, 0, 0}, Vec3{-r60, 0, 0}, Vec3{0, 0, r60}, Vec3{0, 0, -r60}}) {
                    Rgb p = PixelAt(*camera, at + d);
                    if (p.r + p.g + p.b < 60) ++dark;
                }
                if (dark >= 3) ++seen.darkWells;
            } else if (r->Mesh() == meshes::kCube && t.LossyScale().x > 0.5f) {
                ++seen.cubes;
                if (!Near(PixelAt(*camera, at), camera->BackgroundColor(), 6)) ++seen.cubesSeen;
            }
        }
        std::printf("%s: %d wells in view (%d dark), %d cubes in view (%d drawn)\n", name, seen.wells, seen.darkWells,
                    seen.cubes, seen.cubesSeen);
        EXPECT_EQ(seen.darkWells, seen.wells) << "every hole in view reads as a dark well";
        EXPECT_GE(seen.cubesSeen * 10, seen.cubes * 9)
            << "nearly every cube in view is drawn where the camera shows it";
        return seen;
    }

    static inline std::unique_ptr<SdlWindow> window;
    static inline std::unique_ptr<GlRenderer> renderer;
    static inline std::string skipReason;
    ScreenInfo screen;
    std::vector<uint8_t> frame;
};

// A hole with its ring and a ring of cubes around it, seen from the opening camera pose.
TEST_F(RenderSmoke, FieldShowsGalaxyBackgroundDarkWellsAndCubesWhereTheCameraSeesThem) {
    World world;
    world.GetServices().screen = &screen;
    Camera& camera = AddFieldCamera(world);
    AddMesh(world, meshes::kDisc, {0, 0, 0}, 12, Color::Black());
    AddMesh(world, meshes::kRing, {0, 0.01f, 0}, 13, Color::FromRgba8(0x39, 0xD0, 0xFF));
    const Color cubeColor = Color::FromRgba8(0xFF, 0x40, 0x30);
    std::vector<Vec3> cubes;
    for (int i = 0; i < 24; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 24;
        cubes.push_back({std::cos(a) * 14, 0.5f, std::sin(a) * 14});
        AddMesh(world, meshes::kCube, cubes.back(), 1.2f, cubeColor);
    }
    Draw(world, "field");

    EXPECT_TRUE(Near(Pixel(3, 3), kGalaxy)) << "bottom-left corner shows the galaxy colour";
    EXPECT_TRUE(Near(Pixel(static_cast<float>(screen.width) - 3, static_cast<float>(screen.height) - 3), kGalaxy));
    Rgb well = PixelAt(camera, {0, 0, 0});
    EXPECT_LT(well.r + well.g + well.b, 30) << "the hole reads as a dark well";
    Rgb ring = PixelAt(camera, {0, 0, -6.25f});
    EXPECT_GT(ring.b, 150) << "the ring round the well has its colour";
    for (Vec3 c : cubes) {
        Rgb p = PixelAt(camera, c + Vec3{0, 0.6f, 0});  // the lit top face
        EXPECT_GT(p.r, 120) << "a cube at " << c.x << ", " << c.z;
        EXPECT_LT(p.g, p.r / 2);
    }
    EXPECT_EQ(renderer->Stats().meshInstances, 26);
}

// Instancing: a thousand cubes cost the same draws as ten; the culling mask hides a layer.
TEST_F(RenderSmoke, DrawCallsDoNotGrowWithCubesAndHiddenLayersAreNotDrawn) {
    World world;
    world.GetServices().screen = &screen;
    Camera& camera = AddFieldCamera(world);
    std::vector<MeshRenderer*> cubes;
    auto addCubes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            float a = static_cast<float>(cubes.size()) * 0.37f;
            cubes.push_back(
                &AddMesh(world, meshes::kCube, {std::cos(a) * 20, 0, std::sin(a) * 20}, 0.5f, Color::White()));
        }
    };
    addCubes(10);
    Draw(world, "ten_cubes");
    int fewDraws = renderer->Stats().drawCalls;
    addCubes(990);
    Draw(world, "thousand_cubes");
    EXPECT_EQ(renderer->Stats().drawCalls, fewDraws);
    EXPECT_EQ(renderer->Stats().meshInstances, 1000);

    const int pixelLayer = LayerFromName("Pixel");
    for (MeshRenderer* cube : cubes) cube->Object().SetLayer(pixelLayer);
    camera.SetLayerVisible(pixelLayer, false);
    cubes[0]->Object().SetActive(false);  // and an inactive one leaves the list
    Draw(world, "pixel_layer_hidden");
    EXPECT_EQ(renderer->Stats().meshInstances, 0);
    EXPECT_TRUE(Near(PixelAt(camera, {20, 0, 0}), kGalaxy)) << "hidden cubes leave the background";
}

// The interface over the scene: a rounded panel, a half-filled bar and a label, in one draw.
TEST_F(RenderSmoke, InterfaceDrawsPanelsFillsAndTextOnTop) {
    World world;
    world.GetServices().screen = &screen;
    AddFieldCamera(world);
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    auto element = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax) -> GameObject& {
        GameObject& o = world.CreateObject(name, &root.GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta({0, 0});
        return o;
    };
    auto& panel = element("Panel", {0.1f, 0.8f}, {0.9f, 0.95f}).AddComponent<Image>();
    panel.SetSprite("Rounded");
    panel.SetCornerRadius(40);
    panel.SetColor(Color::FromRgba8(0xF2, 0xA1, 0x1F));
    auto& bar = element("Bar", {0.1f, 0.1f}, {0.9f, 0.15f}).AddComponent<Image>();
    bar.SetFillMethod(ImageFillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    bar.SetColor(Color::FromRgba8(0x30, 0xE0, 0x60));
    auto& label = element("Coins", {0.1f, 0.5f}, {0.9f, 0.6f}).AddComponent<TextLabel>();
    label.SetText("<b>12.5K</b> <size=60%><color=#FFD800>per sec</color></size>");
    label.SetFontSize(90);
    Draw(world, "interface");

    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    Rgb panelCentre = Pixel(w * 0.5f, h * 0.875f);
    EXPECT_TRUE(Near(panelCentre, panel.GetColor())) << "panel " << panelCentre.r << "," << panelCentre.g;
    EXPECT_TRUE(Near(Pixel(w * 0.1f + 1, h * 0.95f - 1), kGalaxy, 12)) << "a rounded corner is cut away";
    EXPECT_TRUE(Near(Pixel(w * 0.3f, h * 0.125f), bar.GetColor())) << "the filled half of the bar";
    EXPECT_TRUE(Near(Pixel(w * 0.7f, h * 0.125f), kGalaxy)) << "the empty half of the bar";
    int bright = 0, yellow = 0;
    for (int x = 0; x < screen.width; ++x) {
        for (int y = static_cast<int>(h * 0.5f); y < static_cast<int>(h * 0.6f); ++y) {
            Rgb p = Pixel(static_cast<float>(x), static_cast<float>(y));
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
            if (p.r > 200 && p.g > 180 && p.b < 80) ++yellow;
        }
    }
    EXPECT_GT(bright, 200) << "white glyphs of the coin count";
    EXPECT_GT(yellow, 50) << "the <color> run is yellow";
    EXPECT_LE(renderer->Stats().drawCalls, 2) << "a camera with nothing in it, and one draw of the interface";
}

// The real game's opening field, a few seconds after the boot with its first hole bought.
TEST_F(RenderSmoke, OpeningFieldOfTheGame) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-opening";
    std::filesystem::remove_all(dir);
    auto app = PlayGame(dir, 8, true);
    ASSERT_TRUE(app->IsGameSceneUp());
    ASSERT_EQ(app->Hub()->HoleManager->CurrentHoles.size(), 1u);
    FieldSeen seen = CheckField(app->GetWorld(), "opening_field");
    EXPECT_EQ(seen.wells, 1) << "the first hole stands in view";
    EXPECT_GT(seen.cubes, 0) << "a first picture rides its ring in view";
}

// A completed level throws rainbow confetti over the field, where the camera sees it.
TEST_F(RenderSmoke, ConfettiShowsOverTheFieldOnACompletedLevel) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-confetti";
    std::filesystem::remove_all(dir);
    auto app = PlayGame(dir, 4, false);
    ASSERT_TRUE(app->IsGameSceneUp());
    const UiRect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    auto yellow = [](Rgb p) { return p.r > 220 && p.g > 180 && p.b < 110; };
    auto blue = [](Rgb p) { return p.b > 190 && p.r < 80 && p.g > 110 && p.g < 170; };
    Draw(app->GetWorld(), "before_confetti");
    const int yellowBefore = CountIn(whole, yellow), blueBefore = CountIn(whole, blue);
    app->Hub()->LevelCompleted();
    for (int i = 0; i < 24; ++i) app->Frame(1.0f / 60.0f);
    Draw(app->GetWorld(), "confetti");
    EXPECT_GT(CountIn(whole, yellow), yellowBefore + 200) << "yellow paper in the air";
    EXPECT_GT(CountIn(whole, blue), blueBefore + 200) << "and blue";
}

// A later field restored from a save: holes of several levels, each a dark well in view.
TEST_F(RenderSmoke, LaterFieldOfTheGame) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-later";
    std::filesystem::remove_all(dir);
    PlayerData data = MakeFirstRunPlayerData(5000);
    for (int level : {4, 3, 3, 2, 2, 1, 1, 1}) data.HoleDatas->push_back({level});
    data.PlayerIncrementalDatas.HoleCount = 12;
    {
        KeyValueStore store;
        store.Open(dir);
        store.SetString("PlayerData", SerializePlayerData(data));
        store.Flush();
    }
    auto app = PlayGame(dir, 6, false);
    ASSERT_TRUE(app->IsGameSceneUp());
    ASSERT_EQ(app->Hub()->HoleManager->CurrentHoles.size(), 8u);
    FieldSeen seen = CheckField(app->GetWorld(), "later_field");
    EXPECT_EQ(seen.wells, 8) << "the camera frames every hole";
}

// A saved game `holes` deep into its galaxy `galaxy`, with coins to spend.
void WriteSave(const std::filesystem::path& dir, int galaxy, int progressCount, std::initializer_list<int> holes) {
    std::filesystem::remove_all(dir);
    PlayerData data = MakeFirstRunPlayerData(5000);
    for (int level : holes) data.HoleDatas->push_back({level});
    data.PlayerIncrementalDatas.HoleCount = static_cast<int>(holes.size());
    data.PlayerIncrementalDatas.NewGalaxy = galaxy;
    data.HoleDataNumber = progressCount;
    KeyValueStore store;
    store.Open(dir);
    store.SetString("PlayerData", SerializePlayerData(data));
    store.Flush();
}

// An offer that opens with an upgrade: the window in its booster's colour over the paused field.
TEST_F(RenderSmoke, AnOfferPanelOpensOverThePausedField) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-offer";
    WriteSave(dir, 0, 5, {2, 1, 1});  // the next hole is progress step 6: the income offer
    auto app = PlayGame(dir, 3, false);
    ASSERT_TRUE(app->IsGameSceneUp());
    SimPlayer player(*app);
    ASSERT_TRUE(player.Buy(IncrementalType::HoleAdd));
    for (int i = 0; i < 90; ++i) {
        player.BeforeFrame();
        app->Frame(1.0f / 60.0f);
    }
    World& world = app->GetWorld();
    ASSERT_NE(player.OpenOffer(BoosterType::Income), nullptr) << "the income offer is open";
    EXPECT_EQ(world.GetTime().timeScale, 0.0f) << "the offer pauses play";
    Draw(world, "booster_offer");
    const Color accent = Color::FromRgba8(0x3D, 0xBE, 0x5A);
    auto isAccent = [&](Rgb p) { return Near(p, accent, 6); };
    const UiRect header = ScreenRectOf(world, "IncomeBooster.Window.Header");
    EXPECT_GT(CountIn(header, isAccent), header.width * header.height / 3) << "the header in the booster's colour";
    auto white = [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; };
    EXPECT_GT(CountIn(ScreenRectOf(world, "IncomeBooster.Window.Header.Title"), white), 60) << "its title";
    auto adRed = [](Rgb p) { return p.r > 220 && p.g < 120 && p.b < 90; };
    EXPECT_GT(CountIn(ScreenRectOf(world, "IncomeBooster.Window.ButtonClaim.Rewarded"), adRed), 30)
        << "a video price: the AD badge on the claim button";
}

// Booster buttons once their offers have been reached, and the countdown of one running booster
// in its button's place.
TEST_F(RenderSmoke, TheHudShowsBoosterButtonsAndARunningTimer) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-booster-hud";
    WriteSave(dir, 0, 40, {3, 2, 2, 1, 1});
    auto app = PlayGame(dir, 3, false);  // past the picture book
    ASSERT_TRUE(app->IsGameSceneUp());
    SimPlayer player(*app);
    for (BoosterType type : {BoosterType::SpeedUp, BoosterType::Income, BoosterType::Power, BoosterType::Fever,
                             BoosterType::GoldenFish, BoosterType::AutoTap}) {
        EXPECT_NE(player.ShownBoosterButton(type), nullptr) << BoosterTypeName(type) << ": reached, so shown";
    }
    EXPECT_EQ(player.ShownBoosterButton(BoosterType::AllHole), nullptr) << "an instant booster waits for its offer";
    ASSERT_TRUE(player.ClaimBooster(BoosterType::SpeedUp, false));
    for (int i = 0; i < 60 * 4; ++i) {
        player.BeforeFrame();
        app->Frame(1.0f / 60.0f);
    }
    World& world = app->GetWorld();
    ASSERT_TRUE(app->Hub()->BoosterManager->GetBooster(BoosterType::SpeedUp)->IsRunning());
    EXPECT_EQ(player.ShownBoosterButton(BoosterType::SpeedUp), nullptr) << "its button hides while it runs";
    GameObject* badge = world.Find("Hud.BoosterTimer.SpeedUp");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveInHierarchy());
    Draw(world, "booster_hud");
    const Color blue = Color::FromRgba8(0x2F, 0x8C, 0xF0);
    auto isBlue = [&](Rgb p) { return Near(p, blue, 8); };
    EXPECT_GT(CountIn(ScreenRectOf(world, "Hud.BoosterTimer.SpeedUp"), isBlue), 100) << "the ring that empties";
    const Color green = Color::FromRgba8(0x3D, 0xBE, 0x5A);
    EXPECT_GT(CountIn(ScreenRectOf(world, "Hud.BoosterButton.Income"), [&](Rgb p) { return Near(p, green, 8); }), 200)
        << "the income button's tile";
}

// Each galaxy has its own sky: the background fades to the galaxy's colour at start-up.
TEST_F(RenderSmoke, EachGalaxyHasItsOwnBackground) {
    const std::optional<FieldContent> content = LoadFieldContent(DefaultAssetsDirectory());
    ASSERT_TRUE(content.has_value());
    for (int galaxy : {1, 2}) {
        SCOPED_TRACE(galaxy);
        auto dir = std::filesystem::path(::testing::TempDir()) / ("render-smoke-galaxy-" + std::to_string(galaxy));
        WriteSave(dir, galaxy, 3, {2, 1, 1});
        auto app = PlayGame(dir, 3, false);
        ASSERT_TRUE(app->IsGameSceneUp());
        const std::string name = "galaxy_" + std::to_string(galaxy);
        Draw(app->GetWorld(), name.c_str());
        const Color sky = content->ColorOfGalaxies[static_cast<size_t>(galaxy) % content->ColorOfGalaxies.size()];
        EXPECT_TRUE(Near(MostCommonColour(), sky, 2)) << "the galaxy's colour fills the background";
    }
}

// The boot screen while its bar fills: the title in gold, the bar's teal, on the night colour.
TEST_F(RenderSmoke, BootScreenShowsTitleAndFillingBar) {
    AppConfig config;
    config.dataDir = std::filesystem::path(::testing::TempDir()) / "render-smoke-boot";
    std::filesystem::remove_all(config.dataDir);
    GameApp app(config);
    app.Screen() = screen;
    for (int i = 0; i < 90; ++i) app.Frame(1.0f / 60.0f);
    ASSERT_FALSE(app.IsGameSceneUp()) << "the bar takes about three seconds";
    Draw(app.GetWorld(), "boot");
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    auto gold = [](Rgb p) { return p.r > 200 && p.g > 160 && p.b < 120; };
    auto teal = [](Rgb p) { return p.g > 150 && p.b > 140 && p.r < 100; };
    EXPECT_GT(CountIn({0, h * 0.5f, w, h * 0.25f}, gold), 300) << "the title";
    EXPECT_GT(CountIn({0, h * 0.15f, w, h * 0.1f}, teal), 200) << "the filled part of the bar";
    EXPECT_TRUE(Near(Pixel(3, 3), Color::FromRgba8(0x14, 0x12, 0x26))) << "the night colour behind";
}

// A label with no Canvas above it stands in the world, facing the camera, over the scene.
TEST_F(RenderSmoke, WorldLabelsFaceTheCamera) {
    World world;
    world.GetServices().screen = &screen;
    Camera& camera = AddFieldCamera(world);
    AddMesh(world, meshes::kDisc, {0, 0, 0}, 12, Color::Black());
    GameObject& o = world.CreateObject("Level");
    o.GetTransform().SetPosition({0, 2, 0});
    auto& label = o.AddComponent<TextLabel>();
    label.SetText("Lv 3");
    label.SetFontSize(4);
    label.SetColor(Color::FromRgba8(0xFF, 0xE0, 0x20));
    Draw(world, "world_label");
    Vec3 v = camera.WorldToViewport({0, 2, 0}, screen);
    float cx = v.x * static_cast<float>(screen.width), cy = v.y * static_cast<float>(screen.height);
    int yellow = 0;
    for (int dx = -60; dx <= 60; ++dx) {
        for (int dy = -30; dy <= 30; ++dy) {
            Rgb p = Pixel(cx + static_cast<float>(dx), cy + static_cast<float>(dy));
            if (p.r > 200 && p.g > 170 && p.b < 90) ++yellow;
        }
    }
    EXPECT_GT(yellow, 60) << "the label's glyphs around its position";
}

// The first screen moves: a halo swells out from behind the menu's play button, over and over.
TEST_F(RenderSmoke, AHaloSwellsBehindTheMenusPlayButton) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-menu";
    std::filesystem::remove_all(dir);
    auto app = PlayGame(dir, 0, false);
    ASSERT_TRUE(app->IsGameSceneUp());
    World& world = app->GetWorld();
    for (int i = 0; i < 60; ++i) app->Frame(1.0f / 60.0f);
    GameObject* halo = world.Find("MainMenu.PlayHalo");
    ASSERT_NE(halo, nullptr);
    const UiRect button = ScreenRectOf(world, "MainMenu.ButtonPlay");
    // Round the button, outside it: where only the halo can draw.
    const UiRect around{button.x - 12, button.y + button.height, button.width + 24, 10};
    std::vector<int> tealRim;
    auto teal = [](Rgb p) { return p.g > p.r + 20 && p.b > p.r + 20; };
    for (int step = 0; step < 12; ++step) {
        Draw(world, ("menu_halo_" + std::to_string(step)).c_str());
        tealRim.push_back(CountIn(around, teal));
        for (int i = 0; i < 9; ++i) app->Frame(1.0f / 60.0f);
    }
    EXPECT_GT(*std::max_element(tealRim.begin(), tealRim.end()), 100) << "the halo reaches past the button";
    EXPECT_LT(*std::min_element(tealRim.begin(), tealRim.end()), 20) << "and fades away between swells";
}

// The look of play, caught mid-way: the burst where three holes become one, coins on their way
// from a hole to the counter, a ripple under a finger on the field. Each is drawn (the frame
// differs from the same frame without it) and the pictures are left for a person to judge.
TEST_F(RenderSmoke, MergeBurstFlyingCoinsAndTouchRipplesAreDrawnWhereTheyHappen) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "render-smoke-juice";
    WriteSave(dir, 0, 40, {2, 1, 1, 1});
    auto app = PlayGame(dir, 3, false);
    ASSERT_TRUE(app->IsGameSceneUp());
    World& world = app->GetWorld();
    GameObject* effects = world.Find("FeedbackEffects");
    GameObject* coins = world.Find("Hud.CoinFlights");
    ASSERT_TRUE(effects && coins) << "a drawn game has its effects";
    SimPlayer player(*app);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame();
            app->Frame(1.0f / 60.0f);
        }
    };
    // Pixels that change when `part` is switched off, the world standing still.
    auto drawnBy = [&](GameObject& part, const char* name) {
        Draw(world, name);
        const std::vector<uint8_t> with = frame;
        part.SetActive(false);
        Draw(world, (std::string(name) + "_without").c_str());
        part.SetActive(true);
        int changed = 0;
        for (size_t i = 0; i + 3 < frame.size(); i += 4) {
            changed += std::abs(frame[i] - with[i]) + std::abs(frame[i + 1] - with[i + 1]) +
                           std::abs(frame[i + 2] - with[i + 2]) >
                       30;
        }
        return changed;
    };

    ASSERT_TRUE(player.Merge());
    run(14);
    EXPECT_GT(drawnBy(*effects, "juice_merge"), 400) << "rings and sparks round the merged hole";

    CoinFlights* flights = coins->GetComponent<CoinFlights>();
    ASSERT_NE(flights, nullptr);
    ASSERT_FALSE(app->Hub()->HoleManager->CurrentHoles.empty());
    run(60);
    EXPECT_EQ(flights->Launch(app->Hub()->HoleManager->CurrentHoles.front()->GetTransform().Position(), 3), 3);
    run(26);  // about halfway
    EXPECT_GT(flights->ActiveCount(), 0);
    EXPECT_GT(drawnBy(*coins, "juice_coins"), 150) << "gold coins between the hole and the counter";

    run(60);
    player.Tap({0.3f, 0.3f});
    run(8);
    EXPECT_GT(drawnBy(*effects, "juice_ripple"), 150) << "a ring under the finger";
}

// The mouse is the touch: SDL's top-left, y-down window points become PointerInput's
// bottom-left pixels, and a press, a drag and a release arrive as one pointer.
TEST_F(RenderSmoke, MouseReachesTheGameAsTouchFromTheBottomLeft) {
    PointerInput input;
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_TRUE(window->PollEvents(input));
    EXPECT_TRUE(input.GetPrimaryDown());
    EXPECT_NEAR(input.PrimaryPosition().x, 10.5f, 1.0f);
    EXPECT_NEAR(input.PrimaryPosition().y, static_cast<float>(screen.height) - 20.5f, 1.0f);
    input.BeginFrame();
    push(SDL_MOUSEMOTION, 30, 700);
    push(SDL_MOUSEBUTTONUP, 30, 700);
    ASSERT_TRUE(window->PollEvents(input));
    EXPECT_TRUE(input.GetPrimaryUp());
    EXPECT_NEAR(input.PrimaryPosition().y, static_cast<float>(screen.height) - 700.5f, 1.0f);
    push(SDL_QUIT, 0, 0);
    EXPECT_FALSE(window->PollEvents(input)) << "closing the window ends the game loop";
}

}  // namespace
