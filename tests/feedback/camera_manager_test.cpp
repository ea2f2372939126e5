// CameraManager: the framing case chosen from the highest hole level and its count, chosen again
// on an add-hole purchase and a merge; the vertical drag and its limits; presses over the
// interface; the info view and the return to the framing pose.
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/camera_manager.h"
#include "holes/hole_scene.h"
#include "platform/render/camera.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/captured_log.h"

namespace pm::testing {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Rotations compared by where they look.
void ExpectFacing(const Transform& t, Vec3 eulerDegrees, const char* what) {
    ExpectNear(t.Forward(), Quat::Euler(eulerDegrees) * Vec3::Forward(), what);
    ExpectNear(t.Up(), Quat::Euler(eulerDegrees) * Vec3::Up(), what);
}

// The hole scene plus a tagged main camera, pointer input, an interface with one panel along
// the bottom of the screen (the upgrade row), and a CameraManager with a small table whose
// every entry differs: level L with C holes stands at (0, 10L + C, -10L - C) x 2, pitched
// 40 + L degrees.
struct CameraScene : HoleScene {
    static constexpr Vec3 kOpening{3, 50, -40};  // where the scene put the camera
    static constexpr Vec3 kLook{0, 5, -5};
    static constexpr float kDragBound = 1.5f;
    static constexpr Vec2 kField{540, 1200};   // a point on the field
    static constexpr Vec2 kOnPanel{540, 200};  // a point on the bottom panel

    ScreenInfo screen;
    PointerInput input;
    Camera* camera = nullptr;
    CameraManager* manager = nullptr;

    static Vec3 Framing(int level, int count) { return Vec3{0, 10.0f * level + count, -10.0f * level - count} * 2.0f; }
    static Vec3 Pitch(int level) { return {40.0f + level, 0, 0}; }

    CameraScene() {
        world.GetServices().screen = &screen;
        world.GetServices().input = &input;
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition(kOpening);
        camera = &cameraObject.AddComponent<Camera>();

        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = world.CreateObject("UpgradePanel", &canvas.GetTransform());
        auto& rect = panel.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 0.25f});
        rect.SetSizeDelta({0, 0});
        panel.AddComponent<Image>();
        world.CreateObject("EventSystem").AddComponent<EventSystem>();

        manager = &world.CreateObject("CameraManager").AddComponent<CameraManager>();
        for (int level = 1; level <= 5; ++level) {
            for (int count = 1; count <= 4; ++count) {
                manager->cameraPositionDatas.push_back(
                    {level, count, 2.0f, Framing(level, count) * 0.5f, Pitch(level)});
            }
        }
        manager->maxZoomHoleCounts = {kDragBound};
        manager->SetLookPosition(kLook);
        gm->CameraManager = manager;

        BuildGrid();
        for (int n = 1; n <= 6; ++n) {
            std::vector<int> slots;
            for (int s = 1; s <= n; ++s) slots.push_back(s);
            AddLayout(slots);
        }
    }

    // The hub's order: the hole managers and their factory, then the camera.
    void StartUp(std::vector<int> levels = {}) {
        HoleScene::StartUp();
        for (int level : levels) Load(level);
        holes->RepositionHoles();
        manager->Initialize(gm);
    }

    Transform& Pose() { return camera->GetTransform(); }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kDt)) + 1); }

    void Press(Vec2 p) {
        input.BeginFrame();
        input.OnPointerDown(0, p);
        Frame();
    }
    void MoveTo(Vec2 p) {
        input.BeginFrame();
        input.OnPointerMove(0, p);
        Frame();
    }
    void Release(Vec2 p) {
        input.BeginFrame();
        input.OnPointerUp(0, p);
        Frame();
    }
    // Start position slid toward the look position by t (the camera keeps its x).
    Vec3 Slid(float t) const {
        Vec3 s = manager->StartPosition();
        return {kOpening.x, s.y + (kLook.y - s.y) * t, s.z + (kLook.z - s.z) * t};
    }
};

TEST(CameraManager, FramesTheHighestLevelAndItsCountAndReframesOnAddAndMerge) {
    CameraScene s;
    s.StartUp();
    ExpectNear(s.manager->StartPosition(), CameraScene::kOpening, "no holes: the camera stays and that is the start");
    ExpectNear(s.Pose().Position(), CameraScene::kOpening, "no holes");

    CameraScene three;
    three.StartUp({3, 3, 1});
    EXPECT_EQ(three.manager->cameraPositionData.MaximumHoleLevel, 3);
    EXPECT_EQ(three.manager->cameraPositionData.MaximumHaleCount, 2);
    ExpectNear(three.manager->StartPosition(), CameraScene::Framing(3, 2), "position x multiplier");
    ExpectNear(three.Pose().Position(), three.Slid(0), "moved at once, keeping its x");
    three.Seconds(0.3f);
    ExpectFacing(three.Pose(), CameraScene::Pitch(3), "turned over 0.3 s");

    // Buying a level-1 hole keeps the case (3, 2) and applies it again.
    three.Pose().SetPosition({CameraScene::kOpening.x, 999, 999});
    three.incremental->UpgradeIncremental(IncrementalType::HoleAdd);
    ASSERT_EQ(three.Levels(), (std::vector<int>{3, 3, 1, 1}));
    EXPECT_EQ(three.manager->MaximumHoleCount(), 2);
    ExpectNear(three.Pose().Position(), three.Slid(0), "re-applied after the purchase");

    // Other upgrades leave the camera alone.
    three.Pose().SetPosition({CameraScene::kOpening.x, 999, 999});
    three.incremental->UpgradeIncremental(IncrementalType::Income);
    EXPECT_EQ(three.Pose().Position().y, 999);

    // A merge that opens a new level: {1, 1, 1} -> {2}, the merge button's order.
    CameraScene merge;
    merge.StartUp({1, 1, 1});
    EXPECT_EQ(merge.manager->cameraPositionData.MaximumHaleCount, 3);
    merge.holes->HolesMerged();
    merge.incremental->UpgradeIncremental(IncrementalType::Merge);
    ASSERT_EQ(merge.Levels(), (std::vector<int>{2}));
    EXPECT_EQ(merge.manager->cameraPositionData.MaximumHoleLevel, 2);
    EXPECT_EQ(merge.manager->cameraPositionData.MaximumHaleCount, 1);
    ExpectNear(merge.manager->StartPosition(), CameraScene::Framing(2, 1), "merged");
    merge.Seconds(0.3f);
    ExpectFacing(merge.Pose(), CameraScene::Pitch(2), "merged");
}

TEST(CameraManager, AnEntryForTheNumberOfHolesWinsOverTheEntryForAnyNumber) {
    CameraScene s;
    const Vec3 closer{0, 40, -30};
    // Listed after the any-number entry of (3, 2), so the search must look past it.
    s.manager->cameraPositionDatas.push_back({3, 2, 1.0f, closer, CameraScene::Pitch(3), 4});
    s.StartUp({3, 3, 1});
    EXPECT_EQ(s.manager->cameraPositionData.HoleCount, 0);
    ExpectNear(s.manager->StartPosition(), CameraScene::Framing(3, 2), "three holes: the any-number entry");

    s.incremental->UpgradeIncremental(IncrementalType::HoleAdd);
    ASSERT_EQ(s.Levels(), (std::vector<int>{3, 3, 1, 1}));
    EXPECT_EQ(s.manager->cameraPositionData.HoleCount, 4);
    ExpectNear(s.manager->StartPosition(), closer, "four holes: their own entry");
}

TEST(CameraManager, ACaseMissingFromTheTableFramesTheOrigin) {
    CameraScene s;
    std::erase_if(s.manager->cameraPositionDatas, [](const CameraPositionData& d) { return d.MaximumHoleLevel == 2; });
    CapturedLog log;
    s.StartUp({2});
    ExpectNear(s.manager->StartPosition(), {0, 0, 0}, "all-zero entry");
    ExpectNear(s.Pose().Position(), {CameraScene::kOpening.x, 0, 0}, "all-zero entry");
    s.Seconds(0.3f);
    ExpectFacing(s.Pose(), {0, 0, 0}, "no turn");
    EXPECT_NE(log.Text().find("no framing for highest hole level 2 with 1 hole(s)"), std::string::npos) << log.Text();
}

TEST(CameraManager, VerticalDragSlidesTowardTheLookPositionWithinItsBound) {
    CameraScene s;
    s.StartUp({1});
    const Vec2 p = CameraScene::kField;
    s.Press(p);
    EXPECT_TRUE(s.manager->cameraZooming);
    s.MoveTo(p + Vec2{0, 250});  // up half the full slide
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.5f);
    ExpectNear(s.Pose().Position(), s.Slid(0.5f), "halfway");
    s.MoveTo(p + Vec2{300, 350});  // mostly sideways: nothing
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.5f);
    s.MoveTo(p + Vec2{350, 450});  // diagonal, mostly up: only the vertical 100 px count
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.7f);
    s.MoveTo(p + Vec2{350, 2450});  // far up: held at the bound, beyond the look position
    EXPECT_FLOAT_EQ(s.manager->lerp, CameraScene::kDragBound);
    ExpectNear(s.Pose().Position(), s.Slid(1), "at the look position");
    s.MoveTo(p + Vec2{350, 2200});  // back down 250 px: lerp 1.0, still at the look position
    ExpectNear(s.Pose().Position(), s.Slid(1), "still at the look position");
    s.MoveTo(p + Vec2{350, 1950});
    ExpectNear(s.Pose().Position(), s.Slid(0.5f), "back to halfway");

    // The fraction survives a new framing: a purchase moves to the new pose, slid as far.
    s.incremental->UpgradeIncremental(IncrementalType::HoleAdd);
    ExpectNear(s.manager->StartPosition(), CameraScene::Framing(1, 2), "new case");
    ExpectNear(s.Pose().Position(), s.Slid(0.5f), "slid by the same fraction");

    s.MoveTo(p + Vec2{350, -5000});  // far down: never below the start position
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);
    ExpectNear(s.Pose().Position(), s.Slid(0), "at the start");
    s.Release(p);
    EXPECT_FALSE(s.manager->cameraZooming);
    s.MoveTo(p + Vec2{0, 400});  // a hovering mouse after the release
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);

    // An index outside the bounds list makes dragging do nothing until the main menu resets it.
    s.manager->maxZoomIndex = 3;
    s.Press(p);
    s.MoveTo(p + Vec2{0, 250});
    s.Release(p);
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);
    s.gm->ResetToMainMenu();
    EXPECT_EQ(s.manager->maxZoomIndex, 0);
    s.Press(p);
    s.MoveTo(p + Vec2{0, 250});
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.5f);
}

TEST(CameraManager, APressOnTheInterfaceNeverStartsADrag) {
    CameraScene s;
    s.StartUp({1});
    s.Press(CameraScene::kOnPanel);
    EXPECT_FALSE(s.manager->cameraZooming);
    s.MoveTo(CameraScene::kOnPanel + Vec2{0, 400});
    s.Release(CameraScene::kOnPanel + Vec2{0, 400});
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);
    ExpectNear(s.Pose().Position(), s.Slid(0), "unmoved");

    // A quick tap on the field (press and release in one frame) leaves no drag behind.
    s.input.BeginFrame();
    s.input.OnPointerDown(0, CameraScene::kField);
    s.input.OnPointerUp(0, CameraScene::kField);
    s.Frame();
    EXPECT_FALSE(s.manager->cameraZooming);
    s.MoveTo(CameraScene::kField + Vec2{0, 300});
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);
}

TEST(CameraManager, InfoViewLooksDownWidensAndHidesPixelsThenRestoresThePose) {
    CameraScene s;
    s.StartUp({5, 2});
    const int pixel = LayerFromName("Pixel");
    const float a = s.holes->CurrentHoles[0]->GetTransform().Position().z;
    const float b = s.holes->CurrentHoles[1]->GetTransform().Position().z;
    ASSERT_NE(a, b) << "the two holes stand apart";

    // A drag is held while the view opens and released inside it.
    s.Press(CameraScene::kField);
    s.MoveTo(CameraScene::kField + Vec2{0, 250});
    ASSERT_FLOAT_EQ(s.manager->lerp, 0.5f);
    s.gm->InfoViewActive(true);
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);
    s.MoveTo(CameraScene::kField + Vec2{0, 500});  // the held finger goes on moving: no effect
    s.Release(CameraScene::kField + Vec2{0, 500});
    s.Seconds(1);
    const Vec3 start = CameraScene::Framing(5, 1);
    ExpectNear(s.Pose().Position(), {start.x, start.y, (a + b) / 2}, "over the middle of the holes");
    ExpectFacing(s.Pose(), {90, 0, 0}, "straight down");
    EXPECT_FLOAT_EQ(s.camera->FieldOfView(), 73.0f);
    EXPECT_FALSE(s.camera->IsLayerVisible(pixel));
    EXPECT_TRUE(s.camera->IsLayerVisible(0));

    s.Press(CameraScene::kField);  // no dragging in the info view
    s.MoveTo(CameraScene::kField + Vec2{0, 250});
    s.Release(CameraScene::kField + Vec2{0, 250});
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);

    s.gm->InfoViewActive(false);
    s.Seconds(1);
    ExpectNear(s.Pose().Position(), start, "back at the framing position");
    ExpectFacing(s.Pose(), CameraScene::Pitch(5), "back to the framing turn");
    EXPECT_FLOAT_EQ(s.camera->FieldOfView(), 60.0f);
    EXPECT_TRUE(s.camera->IsLayerVisible(pixel));
    EXPECT_FALSE(s.manager->cameraZooming);

    // Dragging works again, and a mouse hovering after the old release moved nothing.
    s.MoveTo(CameraScene::kField + Vec2{0, 900});
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.0f);
    s.Press(CameraScene::kField);
    s.MoveTo(CameraScene::kField + Vec2{0, 250});
    EXPECT_FLOAT_EQ(s.manager->lerp, 0.5f);
}

}  // namespace
}  // namespace pm::testing
