// Confetti on a completed level, the billboard's look point and the depth flag.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "feedback/confetti.h"
#include "feedback/small_effects.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/world/world.h"
#include "support/booted_game.h"

namespace pm {
namespace {

// Drives confetti through a booted game's GameManager: a completed level must place one object
// under each spawn point, and going back to the menu must clear the set remembered at that moment.
// Results are read back through Live, which keeps only weak handles that still resolve, so its
// count means living objects. The second test needs no game and checks a look-point calculation
// and a camera flag in a bare world.
std::vector<GameObject*> Live(const Confetti& confetti) {
    std::vector<GameObject*> out;
    for (const Weak<GameObject>& w : confetti.SpawnedConfetti()) {
        if (GameObject* o = w.Get()) out.push_back(o);
    }
    return out;
}

TEST(Confetti, ACompletedLevelFiresOneEffectPerSpawnPointAndTheMenuClearsTheLastSet) {
    support::BootedGame game("confetti");
    GameManager& gm = game.Hub();
    ASSERT_NE(gm.Confetti, nullptr);
    Confetti& confetti = *gm.Confetti;
    ASSERT_EQ(confetti.SpawnPointList.size(), 3u);

    confetti.UseConfetti = false;
    gm.LevelCompleted();
    EXPECT_TRUE(confetti.SpawnedConfetti().empty()) << "switched off, nothing is placed";

    confetti.UseConfetti = true;
    gm.LevelCompleted();
    // These raw pointers are read again after the menu reset, which relies on the second
    // completion replacing the remembered list without destroying the first set.
    const std::vector<GameObject*> first = Live(confetti);
    ASSERT_EQ(first.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->GetTransform().Parent(), confetti.SpawnPointList[i]);
        EXPECT_EQ(first[i]->Name(), confetti.GetSelectedConfetti()->Name()) << "one template for all";
    }
    game.Run(10);
    EXPECT_TRUE(first[0]->GetComponentInChildren<ParticleEffect>()->IsPlaying()) << "it plays by itself";

    gm.LevelCompleted();  // a second set; only that one is remembered
    const std::vector<GameObject*> second = Live(confetti);
    ASSERT_EQ(second.size(), 3u);
    gm.ResetToMainMenu();
    game.Run(1);
    EXPECT_TRUE(confetti.SpawnedConfetti().empty());
    int survivors = 0;
    for (const auto& effect : ParticleEffect::EnabledEffects()) {
        // EnabledEffects is reached without a world, so its entries are filtered down to those of
        // this game.
        if (&effect->GetWorld() != &game.App().GetWorld()) continue;
        for (GameObject* o : first) survivors += effect->GetTransform().IsChildOf(o->GetTransform()) ? 1 : 0;
    }
    EXPECT_GT(survivors, 0) << "the first set was not ours to clear any more";
}

TEST(SmallEffects, TheBillboardLooksAtTheCameraMirroredAtItsOwnHeightAndTheDepthFlagIsAdded) {
    // Camera x and z are negated about the world origin, not about the billboard: z -20 becomes 20
    // and x stays 0, where mirroring about the billboard's x of 5 would give 10. The height 2 is
    // the billboard's own.
    const Vec3 point = Billboard::LookPoint({5, 2, 0}, {0, 10, -20});
    EXPECT_EQ(point, (Vec3{0, 2, 20}));

    World world;
    GameObject& cameraObject = world.CreateObject("Camera");
    // Kept inactive until the motion-vector flag is set, so that FixMobileDepth starts on a mode
    // that already holds a flag; overwriting it instead of adding to it would fail the check.
    cameraObject.SetActive(false);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetDepthTextureMode(DepthTextureMotionVectors);
    cameraObject.AddComponent<FixMobileDepth>();
    cameraObject.SetActive(true);
    EXPECT_EQ(camera.GetDepthTextureMode(), DepthTextureMotionVectors | DepthTextureDepth) << "other flags stay";
}

}  // namespace
}  // namespace pm
