// The draw list reads each visible renderer's record, not the renderer: every change a game
// makes to a live renderer (colour, overrides, mesh, layer, enabling, destruction of another
// one) must show in the next frame's list exactly as reading the renderer would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

struct DrawRecords : ::testing::Test {
    World world;
    ScreenInfo screen;
    FrameBuilder builder;
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> renderers;

    void SetUp() override {
        world.GetServices().screen = &screen;
        GameObject& o = world.CreateObject("Main Camera");
        o.GetTransform().SetPositionAndRotation({0, 20, -20}, Quat::Euler(45, 0, 0));
        camera = &o.AddComponent<Camera>();
        for (int i = 0; i < 4; ++i) {
            GameObject& cube = world.CreateObject("Cube");
            cube.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
            renderers.push_back(&cube.AddComponent<MeshRenderer>(meshes::kCube));
        }
        world.Step(1.0f / 60.0f);
    }

    // Every instance drawn, as (mesh, x position, packed colour), in list order.
    std::vector<std::tuple<int, float, uint32_t>> Drawn() {
        const DrawList& list = builder.Build(world, screen);
        std::vector<std::tuple<int, float, uint32_t>> out;
        for (int m = 0; m < kBuiltInMeshCount; ++m) {
            for (const MeshInstance& i : list.cameras[0].meshes[static_cast<size_t>(m)]) {
                out.emplace_back(m, i.position.x, i.color);
            }
        }
        return out;
    }
    // What reading every visible renderer directly gives, in the visible list's order.
    std::vector<std::tuple<int, float, uint32_t>> Expected() {
        std::vector<std::tuple<int, float, uint32_t>> out;
        for (int m = 0; m < kBuiltInMeshCount; ++m) {
            for (const MeshRenderer* r : MeshRenderer::Visible()) {
                if (&r->GetWorld() != &world || static_cast<int>(r->MeshId()) != m) continue;
                if (r->EffectiveColor().a <= 0 || !camera->IsLayerVisible(r->Object().Layer())) continue;
                out.emplace_back(m, r->GetTransform().Position().x, PackColor(r->EffectiveColor()));
            }
        }
        return out;
    }
};

TEST_F(DrawRecords, FollowEveryChangeToALiveRenderer) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"base colour",
         [&] {
             renderers[0]->SetBaseColor({1, 0, 0, 1});
         }},
        {"override",
         [&] {
             MaterialOverrides o;
             o.SetColor("_BaseColor", {0, 1, 0, 1});
             renderers[1]->SetOverrides(o);
         }},
        {"cleared override", [&] { renderers[1]->ClearOverrides(); }},
        {"transparent hides",
         [&] {
             renderers[2]->SetBaseColor({1, 1, 1, 0});
         }},
        {"visible again",
         [&] {
             renderers[2]->SetBaseColor({0, 0, 1, 0.5f});
         }},
        {"mesh changed", [&] { renderers[3]->SetMesh(meshes::kSphere); }},
        {"unknown mesh hides", [&] { renderers[3]->SetMesh("Teapot"); }},
        {"known mesh again", [&] { renderers[3]->SetMesh(meshes::kQuad); }},
        {"moved",
         [&] {
             renderers[0]->GetTransform().SetPosition({7, 0, 0});
         }},
        {"layer hidden",
         [&] {
             renderers[1]->Object().SetLayer(5);
             camera->SetLayerVisible(5, false);
         }},
        {"layer shown", [&] { camera->SetLayerVisible(5, true); }},
        {"disabled", [&] { renderers[0]->SetEnabled(false); }},
        {"another destroyed",
         [&] {
             world.Destroy(renderers[1]->Object());
             renderers.erase(renderers.begin() + 1);
         }},
        {"enabled again", [&] { renderers[0]->SetEnabled(true); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(Drawn(), Expected()) << "after: " << name;
    }
    EXPECT_EQ(Drawn().size(), 3u);
}

// A trail keeps its object's layer beside its own fields: moving the object to a hidden layer
// and back, while the ribbon is drawn, shows in the next frame either way.
TEST_F(DrawRecords, TrailsFollowTheirObjectsLayer) {
    GameObject& streak = world.CreateObject("Streak");
    streak.AddComponent<Trail>();
    for (int frame = 0; frame < 4; ++frame) {
        streak.GetTransform().SetPosition({static_cast<float>(frame), 0, 0});
        world.Step(1.0f / 60.0f);
    }
    auto ribbonDrawn = [&] { return !builder.Build(world, screen).cameras[0].effects.empty(); };
    ASSERT_TRUE(ribbonDrawn());
    camera->SetLayerVisible(6, false);
    streak.SetLayer(6);
    EXPECT_FALSE(ribbonDrawn()) << "moved to a hidden layer";
    streak.SetLayer(0);
    EXPECT_TRUE(ribbonDrawn()) << "moved back";
}

// Ribbons are drawn from one table in list order, and a trail that leaves the list hands its
// slot to the last one: through joins, leaves and setter calls in any order, every row must
// still hold its own trail's points and fields.
TEST_F(DrawRecords, RibbonTableRowsStayWithTheirTrails) {
    std::vector<GameObject*> objects;
    std::vector<Trail*> trails;
    for (int i = 0; i < 4; ++i) {
        GameObject& o = world.CreateObject("Streak");
        Trail& trail = o.AddComponent<Trail>();
        trail.SetLifetime(0.05f);
        trail.SetWidth(0.1f * static_cast<float>(i + 1));
        objects.push_back(&o);
        trails.push_back(&trail);
    }
    int frame = 0;
    auto step = [&] {
        ++frame;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i])
                objects[i]->GetTransform().SetPosition({static_cast<float>(i), static_cast<float>(frame), 0});
        }
        world.Step(1.0f / 60.0f);
    };
    auto expectRowsMatch = [&](const char* after) {
        const std::vector<Trail*>& listed = Trail::WithRibbon();
        const std::vector<TrailRibbon>& rows = Trail::Ribbons();
        ASSERT_EQ(listed.size(), rows.size()) << after;
        for (size_t r = 0; r < rows.size(); ++r) {
            const Trail& trail = *listed[r];
            ASSERT_EQ(rows[r].count, trail.PointCount()) << after;
            EXPECT_EQ(rows[r].width, trail.Width()) << after;
            EXPECT_EQ(PackColor(rows[r].color), PackColor(trail.GetColor())) << after;
            EXPECT_EQ(rows[r].rgb, PackColor(trail.GetColor()) & 0x00FFFFFFu) << after;
            for (int k = 0; k < trail.PointCount(); ++k) EXPECT_EQ(rows[r].Point(k), trail.Point(k).position) << after;
            // The points are this trail's own, one a frame, ages rising towards the oldest.
            const float index = static_cast<float>(std::find(trails.begin(), trails.end(), &trail) - trails.begin());
            for (int k = 0; k < trail.PointCount(); ++k) {
                EXPECT_EQ(trail.Point(k).position.x, index) << after;
                if (k == 0) continue;
                EXPECT_EQ(trail.Point(k).position.y, trail.Point(k - 1).position.y + 1) << after;
                EXPECT_LT(trail.Point(k).age, trail.Point(k - 1).age) << after;
            }
            if (trail.IsEmitting()) {
                EXPECT_EQ(trail.Point(trail.PointCount() - 1).position.y, static_cast<float>(frame)) << after;
                EXPECT_EQ(trail.Point(trail.PointCount() - 1).age, 0.0f) << after;
            }
        }
    };
    for (int i = 0; i < 3; ++i) step();
    ASSERT_EQ(Trail::WithRibbon().size(), 4u);
    expectRowsMatch("joined");

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"first disabled", [&] { objects[0]->SetActive(false); }},
        {"width and colour set while listed",
         [&] {
             trails[2]->SetWidth(0.7f);
             trails[2]->SetColor(Color(1, 0, 0, 1));
         }},
        {"one stops emitting", [&] { trails[1]->SetEmitting(false); }},
        {"first enabled again", [&] { objects[0]->SetActive(true); }},
        {"last destroyed",
         [&] {
             world.Destroy(*objects[3]);
             objects[3] = nullptr;
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        for (int i = 0; i < 3; ++i) {
            step();
            expectRowsMatch(change.name);
        }
    }
    EXPECT_EQ(trails[1]->PointCount(), 0) << "faded out";
    EXPECT_EQ(Trail::WithRibbon().size(), 2u);
}

// Listed trails are stepped together before the LateUpdate walk, but the list (the ribbons'
// drawing order) must change exactly as if each trail had stepped at its own turn in the walk
// (creation order here). The case that tells them apart: in one frame a trail early in the walk
// joins while a later one, not last in the list, fades below two points.
TEST_F(DrawRecords, RibbonListChangesInTheWalksOrder) {
    // The expected list: a trail is in it while live with two points or more; a leaver's slot
    // goes to the last member.
    std::vector<Trail*> expected;
    auto settle = [&](Trail* trail) {
        const bool listed = trail->IsActiveAndEnabled() && trail->PointCount() >= 2;
        auto at = std::find(expected.begin(), expected.end(), trail);
        if (listed && at == expected.end()) {
            expected.push_back(trail);
        } else if (!listed && at != expected.end()) {
            *at = expected.back();
            expected.pop_back();
        }
    };
    int frame = 0;
    // Every delay of the joiner's start after the leaver's stop, so one of them lines the two up.
    for (int delay = 0; delay < 8; ++delay) {
        std::vector<Trail*> trails;  // a, joiner, leaver, d
        for (int i = 0; i < 4; ++i) {
            GameObject& o = world.CreateObject("Streak");
            trails.push_back(&o.AddComponent<Trail>());
            trails.back()->SetLifetime(0.05f);
        }
        Trail& joiner = *trails[1];
        Trail& leaver = *trails[2];
        joiner.SetEmitting(false);
        auto step = [&](const char* when) {
            ++frame;
            for (size_t i = 0; i < trails.size(); ++i)
                trails[i]->GetTransform().SetPosition({static_cast<float>(i), static_cast<float>(frame), 0});
            world.Step(1.0f / 60.0f);
            for (Trail* trail : trails) settle(trail);
            ASSERT_EQ(Trail::WithRibbon(), expected) << when << ", delay " << delay;
        };
        for (int i = 0; i < 3; ++i) step("filling");
        leaver.SetEmitting(false);
        for (int i = 0; i < delay; ++i) step("fading");
        joiner.SetEmitting(true);
        for (int i = 0; i < 8; ++i) step("joining");
        for (Trail* trail : trails) {
            world.DestroyImmediate(trail->Object());
            expected.erase(std::remove(expected.begin(), expected.end(), trail), expected.end());
        }
        ASSERT_TRUE(Trail::WithRibbon().empty());
    }
}

// Ribbon sides are worked out several segments at a time: every vertex must equal the plain
// one-segment-at-a-time sum, for ribbons of a few points and of many (sampled every few), with a
// segment of no length (not drawn) among them.
TEST_F(DrawRecords, RibbonVerticesMatchTheSegmentBySegmentSum) {
    struct Case {
        int frames;
        int repeatAt;  // the object stands still for one frame here (-1: never)
    };
    const FontAtlas& font = builder.Font();
    for (const Case c : {Case{2, -1}, Case{6, 3}, Case{9, -1}, Case{40, 17}}) {
        GameObject& o = world.CreateObject("Streak");
        Trail& trail = o.AddComponent<Trail>();
        trail.SetLifetime(10);
        trail.SetWidth(0.3f);
        trail.SetColor(Color(0.2f, 0.7f, 1, 0.9f));
        for (int f = 0; f < c.frames; ++f) {
            const float s = static_cast<float>(f == c.repeatAt ? f - 1 : f);
            o.GetTransform().SetPosition({std::sin(s * 0.7f) * 3, s * 0.37f, std::cos(s * 0.3f) * 2});
            world.Step(1.0f / 60.0f);
        }
        const CameraPass& pass = builder.Build(world, screen).cameras[0];
        // The same ribbon, one segment at a time.
        std::vector<SpriteVertex> expected;
        const int count = trail.PointCount();
        const int step = Trail::RibbonStep(count, 12);
        const float last = static_cast<float>(count - 1), halfWidth = trail.Width() * 0.5f;
        const Color color = trail.GetColor();
        auto colorAt = [&](int i) {
            return (PackColor(color) & 0x00FFFFFFu) |
                   (PackColor(Color(0, 0, 0, color.a * static_cast<float>(i) / last)) & 0xFF000000u);
        };
        const float u = font.WhiteU(), v = font.WhiteV();
        for (int i = 0; i < count - 1; i += step) {
            const int j = std::min(i + step, count - 1);
            const Vec3 a = trail.Point(i).position, b = trail.Point(j).position;
            Vec3 side = Cross(b - a, pass.forward);
            const float length = side.Length();
            if (length < 1e-6f) continue;
            side = side * (halfWidth / length);
            for (const auto& [p, ci] : {std::pair{a - side, i}, {a + side, i}, {b + side, j}, {b - side, j}})
                expected.push_back({p.x, p.y, p.z, u, v, colorAt(ci)});
        }
        ASSERT_EQ(pass.effects.size(), expected.size()) << c.frames;
        for (size_t k = 0; k < expected.size(); ++k) {
            const SpriteVertex &got = pass.effects[k], &want = expected[k];
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.u == want.u && got.v == want.v &&
                        got.color == want.color)
                << c.frames << " frames, vertex " << k;
        }
        world.DestroyImmediate(o);
    }
}

TEST_F(DrawRecords, SparkVerticesMatchTheCornerByCornerSum) {
    // Counts off whole groups of four, sizes that shrink, and colours past both ends of 0..1.
    struct Case {
        int particles;
        Color start;
    };
    const FontAtlas& font = builder.Font();
    for (const Case c :
         {Case{1, Color(1, 1, 1, 1)}, Case{6, Color(1.3f, -0.2f, 0.5f, 0.8f)}, Case{13, Color(0.1f, 0.6f, 2, 0.35f)}}) {
        GameObject& o = world.CreateObject("Sparks");
        o.GetTransform().SetPosition({1.5f, 2, -0.5f});
        ParticleMain main;
        main.startLifetime = 2;
        main.startSpeed = 3;
        main.startSize = 0.7f;
        main.endSizeScale = 0.25f;
        main.startColor = c.start;
        main.playOnAwake = false;
        ParticleEffect& sparks = o.AddComponent<ParticleEffect>(main);
        sparks.SetEmission({0, 0});
        sparks.SetColorOverLifetime(ColorGradient{{{0.0f, Color::White()}, {1.0f, Color(0.5f, 1, 0.2f, 0)}}});
        sparks.SetRandomSeed(7u + static_cast<uint32_t>(c.particles));
        sparks.Emit(c.particles);
        for (int f = 0; f < 5; ++f) world.Step(1.0f / 60.0f);
        const CameraPass& pass = builder.Build(world, screen).cameras[0];
        const AtlasRegion& uv = font.Disc();
        std::vector<SpriteVertex> expected;
        for (int i = 0; i < sparks.AliveCount(); ++i) {
            const Particle p = sparks.GetParticle(i);
            const float half = p.size * 0.5f;
            const Vec3 r = pass.right * half, u = pass.up * half;
            const uint32_t color = PackColor(p.color);
            expected.push_back(
                {(p.position - r - u).x, (p.position - r - u).y, (p.position - r - u).z, uv.u0, uv.v0, color});
            expected.push_back(
                {(p.position + r - u).x, (p.position + r - u).y, (p.position + r - u).z, uv.u1, uv.v0, color});
            expected.push_back(
                {(p.position + r + u).x, (p.position + r + u).y, (p.position + r + u).z, uv.u1, uv.v1, color});
            expected.push_back(
                {(p.position - r + u).x, (p.position - r + u).y, (p.position - r + u).z, uv.u0, uv.v1, color});
        }
        ASSERT_EQ(sparks.AliveCount(), c.particles);
        ASSERT_EQ(pass.effects.size(), expected.size()) << c.particles;
        for (size_t k = 0; k < expected.size(); ++k) {
            const SpriteVertex &got = pass.effects[k], &want = expected[k];
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.u == want.u && got.v == want.v &&
                        got.color == want.color)
                << c.particles << " particles, vertex " << k;
        }
        world.DestroyImmediate(o);
    }
}

}  // namespace
