// Decorative models of the display spawner: placed on its ring from the first hole on, 4 s
// apart, never caught, sized by the highest hole level, and back in their pool with their spawner.
#include <gtest/gtest.h>

#include <vector>

#include "app/sim_player.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "levels/galaxy_manager.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/dummy_pixel_object.h"
#include "pixels/path_follower.h"
#include "pixels/path_manager.h"
#include "pixels/pixel.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixels_object_creat.h"
#include "platform/world/world.h"
#include "support/booted_game.h"
#include "upgrades/incremental_type.h"

namespace pm {
namespace {

std::vector<DummyPixelObject*> LiveDummies(World& world) {
    // Models parked in the pool are not returned, so the size is the number on show.
    std::vector<DummyPixelObject*> out;
    world.FindObjectsOfType(out);
    return out;
}

struct DecorativeGame {
    // Declared before the player, which is built from its app.
    support::BootedGame game{"decorative"};
    SimPlayer player{game.App()};

    DecorativeGame() {
        player.PressPlay();
        Run(200);
        // The display spawner waits for a first hole, so one is bought once 200 frames have
        // brought the game past the menu; the 4 s spacing counts from about here.
        player.Buy(IncrementalType::HoleAdd);
        Run(3);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame();
            game.Run(1);
        }
    }
    GameManager& Hub() { return game.Hub(); }
    World& GetWorld() { return game.App().GetWorld(); }
};

TEST(Decorative, TheDisplaySpawnerPlacesOneModelPerPictureFourSecondsApartOnItsRing) {
    DecorativeGame g;
    ASSERT_FALSE(g.Hub().HoleManager->CurrentHoles.empty());
    EXPECT_EQ(LiveDummies(g.GetWorld()).size(), 1u) << "the first at once";
    // 240 frames are 4 s, so the second model is due here and the third 4 s later.
    g.Run(4 * 60);
    EXPECT_EQ(LiveDummies(g.GetWorld()).size(), 2u);
    g.Run(4 * 60 + 5);
    std::vector<DummyPixelObject*> dummies = LiveDummies(g.GetWorld());
    ASSERT_EQ(dummies.size(), 3u) << "one per picture of the display spawner, no more";
    // Time for two more at that pace, so the count of three is a limit.
    g.Run(8 * 60);
    EXPECT_EQ(LiveDummies(g.GetWorld()).size(), 3u);

    const PathHoleInfoData ring2 = g.Hub().PathManager->GetPath(2);
    for (DummyPixelObject* d : dummies) {
        EXPECT_EQ(d->mlevel, 2);
        EXPECT_EQ(d->Path, ring2.Path.Get());
        EXPECT_GT(d->GetPathFollower()->distanceTravelled, 0) << "it rides";
        EXPECT_EQ(d->Object().GetComponentInChildren<Pixel>(), nullptr) << "no cubes: nothing to catch";
        const float k = g.Hub().PixelObjectManager->GetScaleOfPixelMaxHoleLevel();
        EXPECT_NEAR(d->GetTransform().LocalScale().x, k, 1e-4f);
    }

    // Sizes follow a merge and a new galaxy within 0.2 s; the path stays the one it started on.
    DummyPixelObject* first = dummies.front();
    // Entry 0 is the size for hole level 1, the highest level on this field, so changing it must
    // change the models.
    g.Hub().PixelObjectManager->PixelObjectSizeOfHole[0] = 0.5f;
    first->OnHolesMerged(true);  // as a merge calls it (the real one also opens an offer that pauses)
    // 13 frames are 0.217 s, just over the 0.2 s allowed.
    g.Run(13);
    EXPECT_NEAR(first->GetTransform().LocalScale().x, 0.5f, 1e-4f);
    g.Hub().PixelObjectManager->PixelObjectSizeOfHole[0] = 0.3f;
    ASSERT_NE(g.Hub().GalaxyManager, nullptr);
    g.Hub().GalaxyManager->OnGalaxyChanged.Raise();
    g.Run(13);
    EXPECT_NEAR(first->GetTransform().LocalScale().x, 0.3f, 1e-4f);
    EXPECT_EQ(first->Path, ring2.Path.Get());
}

TEST(Decorative, ModelsGoBackToTheirPoolWithTheirSpawner) {
    DecorativeGame g;
    // Nine seconds cover the models placed at about 0, 4 and 8 s.
    g.Run(9 * 60);
    // The pointers are collected now, as the search no longer finds the models once they are
    // parked; they stay valid because the objects are only deactivated.
    std::vector<DummyPixelObject*> dummies = LiveDummies(g.GetWorld());
    ASSERT_EQ(dummies.size(), 3u);
    Level* level = g.Hub().LevelManager->GetActivatedLevel();
    ASSERT_TRUE(level && level->TemplateLevel.Get());
    for (PixelsObjectCreat* spawner : level->TemplateLevel->pixelsObjectCreat) {
        // The isShowPath flag picks out the display spawner; the others are left alone.
        if (spawner->isShowPath) g.GetWorld().Destroy(spawner->Object());
    }
    g.Run(2);
    EXPECT_TRUE(LiveDummies(g.GetWorld()).empty());
    for (DummyPixelObject* d : dummies) EXPECT_FALSE(d->Object().ActiveSelf()) << "parked, not destroyed";
}

}  // namespace
}  // namespace pm
