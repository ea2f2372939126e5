// The shipped framing table shows the field: for every set of holes play can hold, the pose the
// camera manager picks for it keeps every hole, and the stretch of each ring where objects ride
// over those holes, inside the part of a portrait screen the interface leaves free (the upgrade
// row covers the bottom 30 %, the HUD the top 10 %), on a 9:16 and on a tall 9:21 phone; and the
// game scene carries that camera, started by the hub after the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "feedback/camera_manager.h"
#include "pixels/path_follower.h"
#include "platform/animation/bezier_path.h"
#include "platform/render/camera.h"
#include "platform/world/world.h"
#include "scene/camera_scene.h"
#include "scene/field_content.h"
#include "scene/reachable_holes.h"
#include "scene/scenes.h"

using namespace pm;
using namespace pm::support;
namespace fs = std::filesystem;

namespace {

// Viewport units, bottom-left origin: what the holes and the rides over them must stay inside.
constexpr float kFreeBottom = 0.30f;  // the upgrade row below
constexpr float kFreeTop = 0.90f;     // the HUD above
constexpr float kAspects[] = {9.0f / 16.0f, 9.0f / 21.0f};

// One ring's lap in local units: sample points and whether objects there are on screen.
struct RingLap {
    Vec3 position;
    std::vector<Vec3> local;
    std::vector<bool> visible;
};

std::vector<RingLap> SampleRings(const FieldContent& f) {
    std::vector<RingLap> laps;
    for (const PathDataRecord& ring : f.Paths.PathDatas) {
        const PathShape& s = f.Paths.Shapes[static_cast<size_t>(ring.pathHoleInfoDatas[0].Shape)];
        BezierPath path(s.Anchors, s.Closed);
        RingLap lap{s.Position, {}, {}};
        const int samples = 240;
        for (int i = 0; i < samples; ++i) {
            const float d = path.Length() * static_cast<float>(i) / samples;
            lap.local.push_back(path.PointAtDistance(d));
            lap.visible.push_back(!PathFollower::IsUnseen(d, path.Length(), static_cast<float>(ring.ObjectLevel)));
        }
        laps.push_back(std::move(lap));
    }
    return laps;
}

}  // namespace

TEST(CameraFraming, EveryReachableCaseShowsItsHolesAndTheRidesOverThemBetweenTheInterfaceRows) {
    std::string error;
    const std::optional<FieldContent> loaded = LoadFieldContent(SourceAssets(), &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    const FieldContent& f = *loaded;
    const std::vector<RingLap> laps = SampleRings(f);

    // The scene's own camera: field of view, clip planes and opening x as the game builds it.
    World world;
    GameObject& hub = world.CreateObject("GameManager");
    hub.SetActive(false);
    GameManager& gm = hub.AddComponent<GameManager>();
    Camera& camera = BuildCamera(world, gm, f);
    const float cameraX = camera.GetTransform().Position().x;

    int cases = 0;
    std::vector<bool> seenCase(static_cast<size_t>(kMaxHoleLevel * kMaxHolesOfLevel), false);
    for (const std::vector<int>& levels : ReachableHoleSets()) {
        const int top = levels[0];
        const int count = static_cast<int>(std::count(levels.begin(), levels.end(), top));
        const CameraPositionData* pose = nullptr;
        for (const CameraPositionData& d : f.Camera.cameraPositionDatas) {
            if (d.MaximumHoleLevel == top && d.MaximumHaleCount == count) pose = &d;
        }
        ASSERT_NE(pose, nullptr) << "no framing for level " << top << " x" << count;
        seenCase[static_cast<size_t>((top - 1) * kMaxHolesOfLevel + count - 1)] = true;
        // The pose as the manager leaves it with no drag: position at once, the turn finished.
        const Vec3 at = pose->CameraPosition * pose->CameraPositionMultiplier;
        camera.GetTransform().SetPositionAndRotation({cameraX, at.y, at.z}, Quat::Euler(pose->CameraRotation));

        const std::vector<PlacedHole> holes = PlaceHoles(f.Holes, levels);
        const std::vector<float> scales = RingScales(f.Paths, holes);
        struct Point {
            Vec3 world;
            const char* what;
        };
        std::vector<Point> points;
        for (const PlacedHole& h : holes) {
            const float r = f.Holes.HoleRadius[static_cast<size_t>(h.level - 1)];
            for (Vec3 rim : {Vec3{0, 0, 0}, Vec3{-r, 0, 0}, Vec3{r, 0, 0}, Vec3{0, 0, -r}, Vec3{0, 0, r}}) {
                points.push_back({h.position + rim, "hole"});
            }
        }
        // Each ring with holes: its visible stretch where it passes over them (ring 1, the
        // eight round the root hole, is seen whole along its visible half).
        for (size_t ring = 0; ring < laps.size(); ++ring) {
            float lo = 1e9f, hi = -1e9f;
            for (const PlacedHole& h : holes) {
                if (PathIdOfSlot(h.slot) != static_cast<int>(ring) + 1) continue;
                const float r = f.Holes.HoleRadius[static_cast<size_t>(h.level - 1)];
                lo = std::min(lo, h.position.x - r);
                hi = std::max(hi, h.position.x + r);
            }
            if (lo > hi) continue;
            for (size_t i = 0; i < laps[ring].local.size(); ++i) {
                if (!laps[ring].visible[i]) continue;
                const Vec3 p = laps[ring].position + laps[ring].local[i] * scales[ring];
                if (ring > 0 && (p.x < lo || p.x > hi)) continue;
                points.push_back({p, "ring"});
            }
        }

        for (float aspect : kAspects) {
            for (const Point& p : points) {
                const Vec3 v = camera.WorldToViewport(p.world, aspect);
                const bool inside =
                    v.z > camera.NearClip() && v.x >= 0 && v.x <= 1 && v.y >= kFreeBottom && v.y <= kFreeTop;
                ASSERT_TRUE(inside) << p.what << " at (" << p.world.x << ", " << p.world.z << ") lands at viewport ("
                                    << v.x << ", " << v.y << ") with aspect " << aspect << ", " << holes.size()
                                    << " holes, highest level " << top << " x" << count;
            }
        }
        ++cases;
    }
    EXPECT_EQ(cases, 5 * 5 * 5 * 5 * 5 - 1);
    EXPECT_EQ(std::count(seenCase.begin(), seenCase.end(), true), kMaxHoleLevel * kMaxHolesOfLevel)
        << "every (level, count) case is reached";
}

TEST(CameraFraming, TheGameSceneHasAMainCameraDrivenByTheCameraManager) {
    World world;
    world.GetServices().assetsDirectory = SourceAssets().string();
    BuildGameScene(world);
    GameManager* gm = FindGameManager(world);
    ASSERT_NE(gm, nullptr);
    Camera* camera = MainCamera(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Object().Name(), "Main Camera");
    EXPECT_FLOAT_EQ(camera->FieldOfView(), CameraManager::kGameFieldOfView);
    EXPECT_LT(camera->NearClip(), camera->FarClip());
    const std::optional<FieldContent> f = LoadFieldContent(SourceAssets());
    ASSERT_TRUE(f.has_value());
    const Color galaxy = f->ColorOfGalaxies.front();  // a first run plays galaxy 0
    EXPECT_EQ(camera->BackgroundColor().r, galaxy.r);
    EXPECT_EQ(camera->BackgroundColor().b, galaxy.b);

    ASSERT_NE(gm->CameraManager, nullptr);
    const std::vector<const char*>& started = gm->StartedManagers();
    ASSERT_FALSE(started.empty());
    const std::vector<std::string> order(started.begin(), started.end());
    auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("UIManager"), at("CameraManager")) << "started after the interface";
    EXPECT_LT(at("CameraManager"), static_cast<std::ptrdiff_t>(order.size()));
    EXPECT_EQ(gm->CameraManager->GetGameManager(), gm);
    EXPECT_EQ(gm->CameraManager->cameraPositionDatas.size(), f->Camera.cameraPositionDatas.size());
    EXPECT_EQ(gm->CameraManager->CachedMainCamera(), camera);
}
