// Boosters in the real game: the stored record, prices by level, timers, the two-timed rule,
// offers and their panels, pressed through the same controls a player uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boosters/booster_button.h"
#include "boosters/booster_game.h"
#include "boosters/booster_panel.h"
#include "boosters/booster_timer.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "support/captured_log.h"
#include "ui/message_broadcast_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_type.h"
#include "util/utilities.h"

using namespace pm;
using support::BoosterGame;
using support::BoosterSave;

namespace {

// Drives boosters from claim to effect in a booted game and reads the results back from labels,
// hole levels, coins and the stored record. Each test seeds a BoosterSave, lets BoosterGame boot
// and press play, then alternates a control press with Run, because a press takes effect only as
// frames pass. Remote settings replace a booster's properties where a test needs exact prices or
// durations; elsewhere the defaults apply. A claim's second argument is false for the HUD button
// and true for an open offer panel.
std::string LabelOf(const TextLabel* label) { return label ? label->Text() : "<none>"; }

// Gives an empty string when the panel or its text is missing, so a comparison with a message
// fails instead of crashing. The cast is unchecked: the panel registered under this id must be a
// MessageBroadcastPanel.
std::string Broadcast(BoosterGame& game) {
    auto* panel = static_cast<MessageBroadcastPanel*>(game.Hub().UIManager->GetPanel(Panels::MessageBroadccast));
    return panel && panel->TextMessage ? panel->TextMessage->Text() : "";
}

// Remote settings giving one booster these prices (and the rest of its record).
std::string RemoteBooster(const char* key, const char* record) {
    // The record travels as a JSON string inside the JSON object, not as a nested object. dump()
    // adds the outer quotes and escapes the inner ones, so the record can be written here as plain
    // JSON.
    return std::string("{\"") + key + "\": " + nlohmann::json(record).dump() + "}";
}

}  // namespace

TEST(BoosterManager, TheStoredRecordIsPaddedKeepsExtrasAndAnUnreadableOneIsKeptAside) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::vector<int> levels;
        bool unreadable;
    };
    // Eight entries, the length to which a shorter stored list is padded.
    const std::vector<int> zeros(8, 0);
    const Case cases[] = {
        {"none stored", std::nullopt, zeros, false},
        {"short: padded", R"({"Levels":[2,1]})", {2, 1, 0, 0, 0, 0, 0, 0}, false},
        {"long: extras kept", R"({"Levels":[0,0,0,0,0,0,0,3,9,9]})", {0, 0, 0, 0, 0, 0, 0, 3, 9, 9}, false},
        {"not a list", R"({"Levels":"3"})", zeros, true},
        {"torn text", R"({"Levels":[1,)", zeros, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the game is built, because the record is read, and the warning
        // logged, while it boots.
        pm::testing::CapturedLog log;
        BoosterGame game("booster-record", BoosterSave().Stored(c.stored));
        EXPECT_EQ(game.Boosters().BoosterData.Levels, c.levels);
        // AutoTap sits at index 7, the last of the eight, so the long record gives level 3 and the
        // extra 9s after it are not mistaken for a booster's level.
        EXPECT_EQ(game.Boosters().GetLevelOfBooster(BoosterType::AutoTap), c.levels[7]);
        if (c.unreadable) {
            EXPECT_EQ(game.Boosters().CorruptRecordKey(), "BoosterData.corrupt");
            EXPECT_EQ(game.Stored("BoosterData.corrupt"), *c.stored) << "the old text is never lost";
            // The unreadable text moves to its own key and a fresh record of zeros takes its place
            // at once, unlike the readable cases below.
            EXPECT_EQ(game.Stored("BoosterData"), R"({"Levels":[0,0,0,0,0,0,0,0]})");
            EXPECT_NE(log.Text().find("BoosterData is unreadable"), std::string::npos);
        } else {
            EXPECT_TRUE(game.Boosters().CorruptRecordKey().empty());
            // Padding happens in memory only: the short record is still two entries long in the
            // store. With nothing stored, both sides are the empty string.
            EXPECT_EQ(game.Stored("BoosterData"), c.stored.value_or("")) << "written at the first claim, not before";
        }
    }
}

// Free first, then coins; the last price serves every later level. A timed booster runs its
// Duration of play, hides its button meanwhile and shows the countdown.
TEST(BoosterManager, ClaimsWalkThePriceListAndATimedBoosterRunsItsDuration) {
    // The save has no holes, so nothing earns during the test and coins change only through
    // claims. Progress 20 is past the single offer level, 14, which is why the button is there
    // from the start.
    BoosterGame game("booster-prices", BoosterSave().Coins(1000).Progress(20).Remote(
                                           RemoteBooster("BoosterFeverProperties",
                                                         R"({"IsActive":true,"Duration":10,"EffectValue":2,
                                                        "OfferLevels":[14],"Prices":[0,150]})")));
    BoosterButtonHelper* button = game.player->ShownBoosterButton(BoosterType::Fever);
    ASSERT_NE(button, nullptr) << "reached at progress 20: shown when play starts";
    EXPECT_EQ(LabelOf(button->View.PriceText), "FREE");
    EXPECT_FALSE(button->View.RewardedIcon->ActiveSelf());

    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::Fever, false));
    game.Run(0.1);
    BoosterBase& fever = game.Booster(BoosterType::Fever);
    EXPECT_TRUE(fever.IsRunning()) << "free: at once, no video";
    EXPECT_EQ(game.player->Coins(), 1000);
    // Fever is index 6. This first claim is also what writes the record, now with all eight
    // entries.
    EXPECT_EQ(game.Stored("BoosterData"), R"({"Levels":[0,0,0,0,0,0,1,0]})");
    EXPECT_EQ(LabelOf(button->View.PriceText), "$150") << "the next claim costs the next price";
    EXPECT_EQ(game.player->ShownBoosterButton(BoosterType::Fever), nullptr) << "hidden while it runs";
    // The pointer is kept so that ActiveSelf can still be read once the badge is hidden.
    GameObject* badge = game.GetWorld().Find("Hud.BoosterTimer.Fever");  // found while active
    ASSERT_NE(badge, nullptr);
    const TextLabel* seconds = badge->GetComponent<BoosterTimer>()->TimerText;
    EXPECT_EQ(LabelOf(seconds), "10");

    // About 9.9 of the 10 seconds have now passed. The label rounds the time left up, so 0.1 s
    // still reads 1, just as 9.9 s read 10 above.
    game.Run(9.8);
    EXPECT_TRUE(fever.IsRunning());
    EXPECT_EQ(LabelOf(seconds), "1");
    game.Run(0.2);
    EXPECT_FALSE(fever.IsRunning()) << "ends after its 10 s";
    EXPECT_FALSE(badge->ActiveSelf());
    ASSERT_NE(game.player->ShownBoosterButton(BoosterType::Fever), nullptr) << "the button pops back";

    for (int claim = 0; claim < 2; ++claim) {
        // Each round outlasts the 10 s duration, so the button is back before the next claim.
        ASSERT_TRUE(game.player->ClaimBooster(BoosterType::Fever, false));
        game.Run(10.2);
    }
    // Claims one to three cost entry 0, entry 1 and entry 1 again: 0 + 150 + 150, leaving 700.
    EXPECT_EQ(game.player->Coins(), 1000 - 150 - 150) << "the last price, twice";
    EXPECT_EQ(game.Boosters().GetLevelOfBooster(BoosterType::Fever), 3);
    EXPECT_EQ(game.Boosters().CurrentPrice(BoosterType::Fever), 150) << "past the end: the last entry";
}

TEST(BoosterManager, TwoTimedBoostersRefuseAThirdWithTheMessageButNotAnInstantOne) {
    BoosterGame game("booster-two-timed", BoosterSave().Progress(40).Holes({2, 1, 1}));
    // Both boosters last 30 s by default, so the first is still running when the third is claimed
    // a little over two seconds later.
    for (BoosterType type : {BoosterType::SpeedUp, BoosterType::Income}) {
        ASSERT_TRUE(game.player->ClaimBooster(type, false)) << BoosterTypeName(type);
        game.Run(1.2);  // the next video loads a second after the last
        ASSERT_TRUE(game.Booster(type).IsRunning()) << BoosterTypeName(type) << ": a video, watched";
    }
    // The claim returns true because the button could be pressed; the refusal shows only in the
    // booster not running, its level staying 0 and the message.
    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::Power, false));
    game.Run(0.2);
    EXPECT_FALSE(game.Booster(BoosterType::Power).IsRunning());
    EXPECT_EQ(game.Boosters().GetLevelOfBooster(BoosterType::Power), 0);
    EXPECT_EQ(Broadcast(game), "WAIT FOR ACTIVE BOOSTER TO COMPLETE!");

    // Opened directly, since no upgrade in this test leads to the offer.
    game.Booster(BoosterType::AllHole).ShowBoosterPanel();
    game.Run(0.1);
    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::AllHole, true));
    game.Run(0.2);
    EXPECT_EQ(game.Boosters().GetLevelOfBooster(BoosterType::AllHole), 1) << "no timer: never counted or refused";
    std::vector<int> levels;
    for (const Hole* hole : game.Hub().HoleManager->CurrentHoles) levels.push_back(hole->mLevel);
    // Compared as a list, so the holes must also keep their order: 2, 1, 1 becomes 3, 2, 2.
    EXPECT_EQ(levels, (std::vector<int>{3, 2, 2})) << "every hole one level up";
}

// An upgrade that brings the galaxy's progress count to an offer level opens the offer: paused,
// the video price shown; no thanks closes it and leaves the HUD button.
TEST(BoosterOffers, AnUpgradeReachingAnOfferLevelOpensItAndNoThanksLeavesTheButton) {
    BoosterGame game("booster-offer", BoosterSave().Progress(5).Holes({1}));
    // Buying a hole adds one progress step, from 5 to 6.
    ASSERT_TRUE(game.player->Buy(IncrementalType::HoleAdd));
    game.Run(0.2);
    BoosterPanel* offer = game.player->OpenOffer(BoosterType::Income);
    ASSERT_NE(offer, nullptr) << "progress step 6 is the income booster's first offer";
    // Game time stops while the offer is open, but Run goes on feeding frames, so the panel still
    // responds.
    EXPECT_EQ(game.GetWorld().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(offer->View.RewardedIcon->ActiveSelf());
    EXPECT_EQ(LabelOf(offer->View.PriceText), "");
    EXPECT_EQ(LabelOf(offer->View.EffectValueText), "x3");
    EXPECT_EQ(LabelOf(offer->DurationText), "FOR 30 SECONDS");
    // The HUD button stays hidden while its offer is on screen.
    EXPECT_EQ(game.player->ShownBoosterButton(BoosterType::Income), nullptr);

    ASSERT_TRUE(game.player->NoThanks(BoosterType::Income));
    game.Run(0.6);
    EXPECT_EQ(game.player->OpenOffer(BoosterType::Income), nullptr);
    EXPECT_EQ(game.GetWorld().GetTime().timeScale, 1.0f);
    EXPECT_NE(game.player->ShownBoosterButton(BoosterType::Income), nullptr);
    // Declining is not a claim, so the level, and with it the price, stays where it was.
    EXPECT_EQ(game.Boosters().GetLevelOfBooster(BoosterType::Income), 0);
}

// A coin price the player cannot pay: the offer shows the video at once, the HUD button shows
// the price until the coins next change; either claim plays a video.
TEST(BoosterOffers, ShortCoinsShowTheVideoOnTheOfferAndOnTheButtonAfterTheNextCoinChange) {
    BoosterGame game("booster-short", BoosterSave().Coins(100).Progress(20).Remote(
                                          RemoteBooster("BoosterFeverProperties",
                                                        R"({"IsActive":true,"Duration":30,"EffectValue":2,
                                                                         "OfferLevels":[14],"Prices":[150]})")));
    BoosterButtonHelper* button = game.player->ShownBoosterButton(BoosterType::Fever);
    ASSERT_NE(button, nullptr);
    // The price is shown although 100 coins cannot cover it: the button has not yet seen a coin
    // change.
    EXPECT_EQ(LabelOf(button->View.PriceText), "$150");
    game.Booster(BoosterType::Fever).ShowBoosterPanel();
    game.Run(0.1);
    BoosterPanel* offer = game.player->OpenOffer(BoosterType::Fever);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->View.RewardedIcon->ActiveSelf());
    EXPECT_EQ(LabelOf(offer->View.PriceText), "");
    // One more coin makes 101, still short of 150. The change itself matters here, not the amount.
    game.Hub().PlayerManager->CoinCountUpdated(1);
    EXPECT_TRUE(button->View.RewardedIcon->ActiveSelf()) << "the next coin change";
    EXPECT_EQ(LabelOf(button->View.PriceText), "");

    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::Fever, true));
    game.Run(0.2);
    EXPECT_TRUE(game.Booster(BoosterType::Fever).IsRunning()) << "paid with a video";
    // All 101 coins remain, so the video replaced the price instead of adding to it.
    EXPECT_EQ(game.player->Coins(), 101);
    EXPECT_EQ(game.player->OpenOffer(BoosterType::Fever), nullptr);
}

TEST(BoosterOffers, ANewHoleLevelFromAMergeOffersTheExtraHole) {
    BoosterGame game("booster-extra-hole", BoosterSave().Progress(1000).Holes({1, 1, 1}));
    // Three level-1 holes become one level-2 hole, a level not reached before in this save.
    ASSERT_TRUE(game.player->Merge());
    game.Run(0.5);
    // The cast gives null both when no offer is open and when the open panel is of another type,
    // so the next check covers both.
    auto* offer = dynamic_cast<ExtraHoleBoosterPanel*>(game.player->OpenOffer(BoosterType::ExtraHole));
    ASSERT_NE(offer, nullptr) << "the first level-2 hole";
    EXPECT_EQ(LabelOf(offer->LevelText), "Lv.2");
    EXPECT_EQ(offer->Icon->GetColor().r, offer->spritesHole.front().color.r) << "the first hole picture";
    EXPECT_EQ(LabelOf(offer->EarnRewardText).substr(0, 2), "+$");
    ASSERT_TRUE(game.player->ClaimBooster(BoosterType::ExtraHole, true));
    game.Run(0.5);
    std::vector<int> levels;
    for (const Hole* hole : game.Hub().HoleManager->CurrentHoles) levels.push_back(hole->mLevel);
    // One hole comes from the merge and one from the booster.
    EXPECT_EQ(levels, (std::vector<int>{2, 2})) << "a hole one level above the last merge";
    EXPECT_EQ(Broadcast(game), "+1 EXTRA HOLE \n AT YOUR SERVICE");
}

// The no-thanks button waits "NoThanksTimer" seconds of real time, though the game is paused,
// then grows over a second.
TEST(BoosterOffers, NoThanksAppearsAfterItsTimerOnRealTime) {
    BoosterGame game("booster-no-thanks", BoosterSave().Progress(20).Remote(R"({"NoThanksTimer": "3"})"));
    game.Booster(BoosterType::Power).ShowBoosterPanel();
    game.Run(2.9);
    BoosterPanel* offer = game.player->OpenOffer(BoosterType::Power);
    ASSERT_NE(offer, nullptr);
    // Hidden by a scale of zero, and the press below must fail while it is.
    EXPECT_EQ(offer->NoThanksButton->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FALSE(game.player->NoThanks(BoosterType::Power));
    // 3.5 s in, the button is about half a second into its growth. The wide bounds leave room for
    // the shape of the curve.
    game.Run(0.6);
    const float growing = offer->NoThanksButton->GetTransform().LocalScale().x;
    EXPECT_GT(growing, 0.3f);
    EXPECT_LT(growing, 0.8f);
    // At 4.1 s the growth is over and the button can be pressed.
    game.Run(0.6);
    EXPECT_TRUE(game.player->NoThanks(BoosterType::Power));
}

TEST(BoosterOffers, TheAutoTapDescriptionShowsTwiceTheRate) {
    BoosterGame game("booster-desc", BoosterSave().Progress(20).Holes({2, 1}).Remote(
                                         RemoteBooster("BoosterAutoTapProperties",
                                                       R"({"IsActive":true,"ShouldShowValueDiff":true,"Duration":30,
                                                        "EffectValue":5,"OfferLevels":[18],"Prices":[-1]})")));
    // ShouldShowValueDiff, off by default, is what the remote record turns on to get the
    // before-and-after text.
    game.Booster(BoosterType::AutoTap).ShowBoosterPanel();
    game.Run(0.1);
    BoosterPanel* offer = game.player->OpenOffer(BoosterType::AutoTap);
    ASSERT_NE(offer, nullptr);
    const float rate = game.Hub().HoleManager->ShallowSpeedPerSecond();
    // A rate of zero would make both amounts equal and the text below prove nothing.
    ASSERT_GT(rate, 0);
    // The second amount is twice the rate although EffectValue is 5: a rate of 12 shows $12, then
    // $24.
    EXPECT_EQ(LabelOf(offer->DescText), "<color=red>$" + Utilities::ShortenNumber(rate) +
                                            "</color> >> <color=#56A956><b>$" + Utilities::ShortenNumber(2 * rate) +
                                            "</b></color>");
}
