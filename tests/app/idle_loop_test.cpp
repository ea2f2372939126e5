// The idle loop as the simulator plays it: production to money, with the bookkeeping invariants
// checked every few seconds of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "pixels/pixel.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixel_object_move.h"
#include "progress/player_manager.h"
#include "support/booted_game.h"
#include "util/pool_system.h"

using namespace pm;

namespace {

// Plays the booted game frame by frame through a simulated player and checks that separate records
// of the same facts agree. The first test taps the field, lets a bot act once a second and runs
// CheckInvariants every ten seconds, then quits and boots a second game on the same data
// directory, so the store is what links the two runs. The second test buys a hole with a button
// press and watches that the field's speed-up flag stays off.
std::multiset<int> Levels(const HoleManager& holes) {
    std::multiset<int> levels;
    for (const Hole* hole : holes.CurrentHoles) levels.insert(hole->mLevel);
    return levels;
}

// Multisets ignore order but keep duplicates: records 1, 1, 2 match holes 2, 1, 1 but not holes 1,
// 2.
std::multiset<int> StoredLevels(const HoleManager& holes) {
    std::multiset<int> levels;
    for (const HoleData& record : *holes.HoleDatas) levels.insert(record.Level);
    return levels;
}

void CheckInvariants(GameManager& gm, int startMoney) {
    HoleManager& holes = *gm.HoleManager;
    PlayerManager& player = *gm.PlayerManager;
    EXPECT_EQ(Levels(holes), StoredLevels(holes)) << "stored hole records match the holes in play";
    // Coins must follow from the running totals: starting with 100, earning 250 and spending 80
    // leaves 270. The sum holds only if both totals stood at zero when startMoney was read.
    EXPECT_EQ(static_cast<double>(player.GetTotalCoinCount()),
              startMoney + player.GetTotalEarnings() - player.GetTotalSpends());
    // A cube is pulled by one hole at most, and a pulled cube has left its picture.
    std::set<const Pixel*> pulled;
    for (const Hole* hole : holes.CurrentHoles) {
        for (const Pixel* cube : hole->VacuumingPixelList) {
            EXPECT_TRUE(pulled.insert(cube).second) << "a cube pulled by two holes";
            // The link is kept on both sides, so a cube must name the hole whose list it is in.
            EXPECT_EQ(cube->CurrentHole.Get(), hole);
        }
    }
    std::set<const Pixel*> inPictures;
    for (const PixelObjectMove* object : gm.PixelObjectManager->pixelObjects) {
        for (const Pixel* cube : object->pixelObject->PixelObjectPieces) {
            EXPECT_EQ(pulled.count(cube), 0u) << "a cube both in a picture and in a hole";
            EXPECT_TRUE(inPictures.insert(cube).second) << "a cube in two pictures";
        }
    }
    // Every cube there is: in a picture, pulled by a hole, or parked in its pool; one of them.
    std::vector<Pixel*> cubes;
    gm.GetWorld().FindObjectsOfType(cubes, /*includeInactive=*/true);
    // With no cubes the loop below would pass without checking anything.
    ASSERT_FALSE(cubes.empty());
    for (Pixel* cube : cubes) {
        // A sum of 0 is a cube lost from the bookkeeping; 2 or 3 is a cube held in several places
        // at once.
        const int places = static_cast<int>(inPictures.count(cube)) + static_cast<int>(pulled.count(cube)) +
                           (PoolSystem::GetAllPool(cube).Contains(cube) ? 1 : 0);
        EXPECT_EQ(places, 1) << "a cube in a picture, pulled, or parked: one of them";
    }
}

}  // namespace

TEST(IdleLoop, TheBotEarnsBuysAndMergesWithTheBooksInOrder) {
    const AppConfig config = support::FreshDataDirectory("idle-loop");
    {
        GameApp app(config);
        support::BootToGameScene(app);
        GameManager& gm = *app.Hub();
        const int startMoney = gm.PlayerManager->GetTotalCoinCount();
        SimPlayer player(app);
        GreedyBot bot(player);
        ASSERT_TRUE(player.PressPlay()) << "the main menu's play button is on screen";
        size_t mostHoles = 0;
        for (int second = 1; second <= 180; ++second) {
            for (int frame = 0; frame < 60; ++frame) {
                player.BeforeFrame();
                // Frames 0, 12, 24, 36 and 48 tap, which gives five taps a second.
                if (frame % 12 == 0) player.Tap({0.5f, 0.55f});
                app.Frame(support::kFrameSeconds);
            }
            bot.Think(second);
            // The peak is kept because a merge takes holes away, so the count at the end may be
            // low again.
            mostHoles = std::max(mostHoles, gm.HoleManager->CurrentHoles.size());
            if (second % 10 == 0) CheckInvariants(gm, startMoney);
        }
        EXPECT_GT(gm.PlayerManager->GetTotalEarnings(), 0);
        EXPECT_GE(mostHoles, 3u) << "several holes before the first merge";
        EXPECT_GT(gm.IncrementalManager ? gm.PlayerManager->GetPlayerIncrementalDatas().Merge : 0, 0)
            << "a first merge within three minutes";
        app.Quit();
    }
    // A second run restores the same holes from the store.
    GameApp again(config);
    support::BootToGameScene(again);
    GameManager& gm = *again.Hub();
    EXPECT_EQ(Levels(*gm.HoleManager), StoredLevels(*gm.HoleManager));
    // Two empty sets would also be equal, so this is what shows that holes came back.
    EXPECT_FALSE(gm.HoleManager->CurrentHoles.empty());
    std::filesystem::remove_all(config.dataDir);
}

// A press on a button belongs to the button: the field speeds up only for presses on the field.
TEST(IdleLoop, APressOnAButtonIsNeverATapOnTheField) {
    support::BootedGame game("button-not-field");
    GameManager& gm = game.Hub();
    SimPlayer player(game.App());
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame();
            game.Run(1);
        }
    };
    ASSERT_TRUE(player.PressPlay());
    run(150);  // through the picture book
    ASSERT_TRUE(gm.isGameStarted);
    // Must be off here, or the last check could pass without the tap.
    ASSERT_FALSE(gm.PixelObjectManager->speedUp);

    const int holesBefore = gm.PlayerManager->GetPlayerIncrementalDatas().HoleCount;
    ASSERT_TRUE(player.Buy(IncrementalType::HoleAdd));
    bool spedUp = false;
    // The flag is read after each of three frames and latched, so a speed-up lasting a single
    // frame is still caught.
    for (int i = 0; i < 3; ++i) {
        run(1);
        spedUp = spedUp || gm.PixelObjectManager->speedUp;
    }
    EXPECT_EQ(gm.PlayerManager->GetPlayerIncrementalDatas().HoleCount, holesBefore + 1) << "the press bought";
    EXPECT_FALSE(spedUp) << "and did not reach the field";

    // The counterpart: a tap on the open field does raise the flag, so the quiet result above is
    // not a field that ignores presses.
    player.Tap({0.5f, 0.55f});
    run(2);
    EXPECT_TRUE(gm.PixelObjectManager->speedUp) << "a press on the field speeds it up";
}
