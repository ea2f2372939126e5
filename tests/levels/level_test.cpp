// Levels: which level's content is live, the repeat rule, the progress count and its analytics
// lines, and the galaxy change's fresh node for the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixels/pixel_field.h"
#include "support/captured_events.h"

namespace pm::testing {
namespace {

TEST(LevelIndex, LevelsArePlayedInOrderThenRepeatWithoutTheFirst) {
    struct Case {
        int levelNumber, count, index;
    };
    // In the first pass level n uses entry n - 1. After that the entries from 1 on repeat: 8 of 4
    // is the fourth level past the end, so (4 - 1) % 3 = 0 and it lands on entry 1 again. A single
    // level gives 0 throughout, where that remainder would divide by zero, and level number 0
    // gives entry 0.
    const Case cases[] = {{1, 3, 0}, {3, 3, 2}, {4, 3, 1},  {5, 3, 2}, {6, 3, 1}, {5, 4, 1}, {6, 4, 2},
                          {7, 4, 3}, {8, 4, 1}, {10, 4, 3}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::LevelIndexFor(c.levelNumber, c.count), c.index) << c.levelNumber << " of " << c.count;
    }
}

TEST(LevelActivation, OnlyTheCurrentLevelHasALiveCopyRebuiltOnReturnToTheMenu) {
    PixelField field;
    field.storedLevelNumber = 4;
    // The stored number goes in first, then three levels are built: number 4 is one past the end,
    // so entry 1 is played.
    field.StartField(3);
    EXPECT_EQ(field.levels->CurrentLevelNumber, 4);
    EXPECT_EQ(field.levels->ActivatedLevelNumber, 1);
    EXPECT_FALSE(field.levels->CurrentLevelPassed());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<bool>(field.levelList[static_cast<size_t>(i)]->TemplateLevel), i == 1);
    LevelContent* live = field.levelList[1]->TemplateLevel.Get();
    ASSERT_TRUE(live);
    EXPECT_EQ(&live->GetTransform().Parent()->Object(), &field.levelList[1]->Object());
    EXPECT_EQ(field.levels->ParentObjectForInstatiniate(), live->ObjectParentForInstantiniate.Get());
    EXPECT_NE(field.LevelNode(), nullptr);
    EXPECT_EQ(field.levels->GetActivatedLevel(), field.levelList[1]);
    EXPECT_TRUE(field.levels->IsLastLevelPlayed());

    // A weak handle shows that the old copy is gone; comparing addresses would not, as the new
    // copy may reuse the memory.
    Weak<LevelContent> old(live);
    field.gm->ResetToMainMenu();
    EXPECT_FALSE(old.Get());  // destroyed at once
    EXPECT_TRUE(field.levelList[1]->TemplateLevel.Get());
}

TEST(LevelActivation, TheLiveCopyStartsItsOwnSpawners) {
    PixelField field;
    // The callback puts the spawners under the template before the live copy is made, so the
    // copy's list has to point at the copy's own children and not at these.
    field.StartField(1, [&](GameObject& templ, LevelContent& content, int) {
        GameObject& a = field.world.CreateObject("SpawnerA", &templ.GetTransform());
        GameObject& b = field.world.CreateObject("SpawnerB", &templ.GetTransform());
        content.pixelsObjectCreat = {&b.AddComponent<PixelsObjectCreat>(), &a.AddComponent<PixelsObjectCreat>()};
        content.pixelsObjectCreat[0]->Level = 2;
        content.pixelsObjectCreat[1]->Level = 3;
    });
    LevelContent* live = field.levelList[0]->TemplateLevel.Get();
    ASSERT_EQ(live->pixelsObjectCreat.size(), 2u);
    for (PixelsObjectCreat* spawner : live->pixelsObjectCreat) {
        EXPECT_TRUE(spawner->GetTransform().IsChildOf(live->GetTransform()));  // the copy's, not the template's
        EXPECT_EQ(spawner->GetGameManager(), field.gm);
        EXPECT_EQ(spawner->PixelObjectManager, field.pixelManager);
    }
}

TEST(LevelProgress, EachProgressStepClosesOneAnalyticsLevelAndOpensTheNext) {
    PixelField field;
    field.StartField();
    CapturedEvents log(field.world);
    EXPECT_EQ(field.levels->CurrentHoleDataNumber, 0);
    field.gm->StartGame();
    EXPECT_TRUE(log.Names().empty());  // a fresh player reports nothing at start

    field.incremental->IncrementalUpgraded(IncrementalType::HoleAdd);
    // The count goes from 0 to 1: there is no level 0 to complete, so only a start is reported.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"level_started 1"}));
    log.Clear();
    // These upgrades are not progress steps: they report nothing and leave the count at 1, which
    // the numbers below rely on.
    for (IncrementalType other : {IncrementalType::HoleSize, IncrementalType::Income, IncrementalType::DropSpeed,
                                  IncrementalType::HoleSpeed, IncrementalType::HoleShake}) {
        field.incremental->IncrementalUpgraded(other);
    }
    EXPECT_TRUE(log.Names().empty());
    // Merge takes the count from 1 to 2 and the new galaxy from 2 to 3; each closes the old number
    // before opening the next.
    field.incremental->IncrementalUpgraded(IncrementalType::Merge);
    field.incremental->IncrementalUpgraded(IncrementalType::NewGalaxy);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"level_completed 1", "level_started 2", "level_completed 2",
                                                     "level_started 3"}));
    EXPECT_EQ(field.levels->CurrentHoleDataNumber, 3);
    EXPECT_EQ(field.player->GetHoleDataNumber(), 3);
    // The player data is stored as JSON text inside the JSON file, so it is searched as a string.
    EXPECT_EQ(field.StoredFile()["PlayerData"].get<std::string>().find("\"HoleDataNumber\":3") != std::string::npos,
              true);

    // A later session reopens the stored level at start.
    log.Clear();
    field.gm->StartGame();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"level_started 3"}));
}

TEST(LevelProgress, TheUniqueCountStartsAgainWithTheGalaxy) {
    PixelField field;
    field.StartField();
    field.gm->StartGame();
    for (int i = 0; i < 4; ++i) field.incremental->IncrementalUpgraded(IncrementalType::HoleAdd);
    EXPECT_EQ(field.levels->GetUniqueHoleDataNumber(), 4);
    // Marks the present total as the galaxy's starting point: 4 - 4 gives 0, and after one more
    // step 5 - 4 gives 1. The total itself is not reset.
    field.player->UpdateNewMapHoleDataNumber(field.levels->CurrentHoleDataNumber);
    EXPECT_EQ(field.levels->GetUniqueHoleDataNumber(), 0);
    field.incremental->IncrementalUpgraded(IncrementalType::Merge);
    EXPECT_EQ(field.levels->GetUniqueHoleDataNumber(), 1);
}

TEST(LevelProgress, AttributionFollowsTheLevelNumberNotTheProgressCount) {
    for (int levelNumber : {1, 10}) {
        PixelField field;
        field.storedLevelNumber = levelNumber;
        field.levels->AdjustEventsID = {{10, "tok10"}, {20, "tok20"}};
        field.StartField(2);
        field.gm->StartGame();
        CapturedEvents log(field.world);
        // Twelve steps carry the progress count past 10 in both runs, but only the run on level 10
        // sends its token. It does so 11 times, not 12, as the first step only starts a level and
        // completes none.
        for (int i = 0; i < 12; ++i) field.incremental->IncrementalUpgraded(IncrementalType::HoleAdd);
        int attributions = 0;
        for (const std::string& line : log.Names()) attributions += line == "track_event tok10";
        EXPECT_EQ(attributions, levelNumber == 10 ? 11 : 0) << levelNumber;
    }
}

TEST(LevelCompletion, RaisesTheStoredLevelNumber) {
    PixelField field;
    field.StartField(2);
    field.gm->LevelCompleted();
    EXPECT_TRUE(field.levels->CurrentLevelPassed());
    EXPECT_EQ(field.player->GetLevelNumber(), 2);
    field.gm->LevelFailed();
    EXPECT_FALSE(field.levels->CurrentLevelPassed());
}

TEST(LevelGalaxy, AGalaxyChangeReplacesTheFieldNodeAtOnce) {
    PixelField field;
    field.StartField();
    Weak<Transform> old(field.LevelNode());
    Hole& hole = field.MakeHole(1, 1.0f, 3.0f, {500, 0, 0});
    PixelObject& picture = field.MakePicture(SolidTexture(2, 2), {0, 0, 0});
    Pixel* cube = picture.PixelObjectPieces[0];
    // The hole stands 500 from the picture, so Detach hands the cube over directly.
    cube->Detach(&hole);
    Weak<Hole> weakHole(&hole);
    Weak<Pixel> weakCube(cube);

    // No frame runs between this call and the checks, so the old node, the hole and the caught
    // cube must all be gone when it returns.
    field.levels->OnGalaxyChanged();

    EXPECT_FALSE(weakHole.Get());
    EXPECT_FALSE(weakCube.Get());
    Transform* fresh = field.LevelNode();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old.Get());  // the old node went at once
    EXPECT_EQ(fresh->Parent(), nullptr);
    EXPECT_EQ(fresh->ChildCount(), 0);
    EXPECT_EQ(fresh->Position(), Vec3::Zero());
    // New cubes caught later land under the new node.
    Hole& next = field.MakeHole(1, 1.0f, 3.0f, {500, 0, 0});
    PixelObject& again = field.MakePicture(SolidTexture(1, 1), {0, 0, 0});
    Pixel* newCube = again.PixelObjectPieces[0];
    newCube->Detach(&next);
    EXPECT_EQ(newCube->GetTransform().Parent(), fresh);
    // Nothing is checked after this: the frames only have to run with the cube under the new node.
    for (int i = 0; i < 3; ++i) field.Frame({&next});
}

}  // namespace
}  // namespace pm::testing
