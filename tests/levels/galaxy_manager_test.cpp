// Galaxies in the real game: opening the next one through its button, and the background that
// follows the galaxy and the boosters.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "boosters/booster_game.h"
#include "holes/hole_manager.h"
#include "levels/galaxy_manager.h"
#include "levels/level_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_type.h"

using namespace pm;
using support::BoosterGame;
using support::BoosterSave;

namespace {

bool SameColour(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

Color Background(BoosterGame& game) { return game.Hub().GalaxyManager->BackgroundCamera->BackgroundColor(); }

}  // namespace

// The new-galaxy button, once bought: record, upgrades reset with the 100-coin floor, holes gone,
// boosters ended, reset and hidden, the new colour.
TEST(GalaxyManager, TheNewGalaxyButtonOpensTheNextGalaxyAndStartsItOver) {
    struct Case {
        int coinsAfterPrice;
        int coinsAfterChange;
    };
    for (const Case c : {Case{40, 140}, Case{100, 100}}) {
        SCOPED_TRACE(c.coinsAfterPrice);
        // A level-5 hole (the galaxy's condition) on a field that earns nothing yet.
        BoosterGame game("galaxy-change", BoosterSave().Coins(10000 + c.coinsAfterPrice).Progress(1000).Holes({5}));
        game.Hub().HoleManager->mSaveMoneyTreshold = 1 << 30;  // no collection frame comes: the coins hold
        ASSERT_TRUE(game.player->ClaimBooster(BoosterType::SpeedUp, false));
        game.Run(1.2);
        BoosterBase& speed = game.Booster(BoosterType::SpeedUp);
        ASSERT_TRUE(speed.IsRunning());
        int ended = 0;
        speed.OnDeactive.Subscribe(ObjectId{}, [&] { ++ended; });

        game.Hub().PlayerManager->CoinCountUpdated(10000 + c.coinsAfterPrice - game.player->Coins());
        ASSERT_TRUE(game.player->Buy(IncrementalType::NewGalaxy));
        game.Run(0.2);
        GameManager& gm = game.Hub();
        EXPECT_EQ(gm.PlayerManager->GetActiveGalaxyIndex(), 1);
        EXPECT_EQ(game.player->Coins(), c.coinsAfterChange);
        EXPECT_TRUE(gm.HoleManager->CurrentHoles.empty());
        EXPECT_TRUE(gm.HoleManager->HoleDatas->empty());
        const PlayerIncrementalData& levels = gm.PlayerManager->GetPlayerIncrementalDatas();
        EXPECT_EQ(levels.HoleCount + levels.Income + levels.DropSpeed + levels.Merge, 0);
        EXPECT_EQ(levels.NewGalaxy, 1);
        EXPECT_EQ(gm.LevelManager->GetUniqueHoleDataNumber(), 0) << "the galaxy's own step is counted first";

        EXPECT_FALSE(speed.IsRunning());
        EXPECT_EQ(ended, 1) << "its listeners saw it end";
        EXPECT_EQ(game.Stored("BoosterData"), R"({"Levels":[0,0,0,0,0,0,0,0]})");
        for (int i = 0; i < static_cast<int>(BoosterType::MAX); ++i) {
            EXPECT_EQ(game.player->ShownBoosterButton(static_cast<BoosterType>(i)), nullptr) << "every button hidden";
        }
        game.Run(2.1);
        EXPECT_TRUE(SameColour(Background(game), gm.GalaxyManager->ColorOfGalaxies[1])) << "the new galaxy's colour";
    }
}

// Colours repeat by index; a booster's colour wins while it is the last started, and any
// booster ending brings back the galaxy's colour. The background particles follow the speed-up.
TEST(GalaxyManager, TheBackgroundFollowsTheGalaxyAndTheBoosters) {
    BoosterGame game("galaxy-colours", BoosterSave().Galaxy(9).Progress(40).Holes({1}));
    GalaxyManager& galaxy = *game.Hub().GalaxyManager;
    ASSERT_EQ(galaxy.ColorOfGalaxies.size(), 8u);
    const Color own = galaxy.ColorOfGalaxies[1];
    EXPECT_TRUE(SameColour(galaxy.GetCurrentMapColor(), own)) << "galaxy 9 of 8 colours: entry 1";
    game.Run(1);
    EXPECT_TRUE(SameColour(Background(game), own)) << "faded in at start-up";

    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::SpeedUp, false));
    game.Run(2.2);
    EXPECT_TRUE(SameColour(Background(game), galaxy.BoosterColors[0]));
    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::Income, false));
    game.Run(2.2);
    EXPECT_TRUE(SameColour(Background(game), galaxy.BoosterColors[1]));
    game.Run(30 - 4.4 + 2.2);  // the speed booster ends; the income booster runs on
    ASSERT_FALSE(game.Booster(BoosterType::SpeedUp).IsRunning());
    ASSERT_TRUE(game.Booster(BoosterType::Income).IsRunning());
    EXPECT_TRUE(SameColour(Background(game), own));

    // (Raised as the pixel objects raise it when a tap speed-up starts and ends.)
    game.Hub().PixelObjectManager->PixelObjectSpeedUp(true);
    EXPECT_EQ(galaxy.BackgroundParticle->Main().simulationSpeed, 1.0f);
    game.Hub().PixelObjectManager->PixelObjectSpeedUp(false);
    EXPECT_EQ(galaxy.BackgroundParticle->Main().simulationSpeed, 0.5f);
}
