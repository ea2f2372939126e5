// The upgrade row and the merge button, driven through their buttons as a player would.
#include <gtest/gtest.h>

#include "ui/incremental_scene.h"
#include "util/utilities.h"

namespace pm::testing {
namespace {

using T = IncrementalType;

TEST(IncrementalPanel, CoinPurchasePaysTheOldPriceLevelsUpAndRefreshesTheLabels) {
    UpgradeUiScene s;
    s.StartUp(1000);
    IncrementalUI& income = *s.Button(T::Income);
    ASSERT_EQ(UpgradeUiScene::LevelText(income), "Lv. 1");  // level 0 reads as 1
    // Taken before the press, because NeededMoney answers for the current level and gives the next
    // price once the purchase has gone through.
    int price = s.incremental->NeededMoney(T::Income);
    EXPECT_EQ(UpgradeUiScene::MoneyText(income), "$" + Utilities::ShortenNumber(price));
    EXPECT_TRUE(income.IsButtonInteractable());
    EXPECT_FALSE(income.IsBadgeShown());

    UpgradeUiScene::Press(income);

    EXPECT_EQ(s.player->GetTotalCoinCount(), 1000 - price);
    EXPECT_EQ(s.incremental->GetIncrementalLevel(T::Income), 1);
    EXPECT_EQ(UpgradeUiScene::LevelText(income), "Lv. 2");
    EXPECT_EQ(UpgradeUiScene::MoneyText(income), "$" + Utilities::ShortenNumber(s.incremental->NeededMoney(T::Income)));
    // The coin change refreshed the other buttons too.
    IncrementalUI& hole = *s.Button(T::HoleAdd);
    EXPECT_EQ(UpgradeUiScene::MoneyText(hole), "$100");
    // Compared with the balance instead of a fixed answer, since what is left of the 1000 coins
    // depends on the income price.
    EXPECT_EQ(hole.IsButtonInteractable(), s.player->GetTotalCoinCount() >= 100);
}

TEST(IncrementalPanel, PricesShortenAsMoneyLabels) {
    UpgradeUiScene s;
    s.StartUp(0);
    // The level is written straight into the player data, past the purchase path that refreshes
    // the labels. UpdateData has to be called by hand for the button to show it. The label counts
    // from one, so level 40 reads "Lv. 41".
    s.player->GetPlayerIncrementalDatas().Income = 40;  // priced in the hundreds of thousands
    IncrementalUI& income = *s.Button(T::Income);
    income.UpdateData();
    int price = s.incremental->NeededMoney(T::Income);
    ASSERT_GE(price, 10000);
    EXPECT_EQ(UpgradeUiScene::MoneyText(income), "$" + Utilities::ShortenNumber(price));
    EXPECT_EQ(UpgradeUiScene::MoneyText(income).back(), 'K');
    EXPECT_EQ(UpgradeUiScene::LevelText(income), "Lv. 41");
}

// Short of coins: a video pays when remote configuration allows it, and only a finished one.
TEST(IncrementalPanel, UnaffordableUpgradesArePaidByAFinishedVideoOnly) {
    // One row per combination of switch and video answer. A skipped video is still offered and
    // shown, but leaves the level at 0; with the switch off the button is locked and no video is
    // shown at all.
    struct Case {
        const char* rewardedOn;
        RewardedAnswer answer;
        bool offered;  // interactable with the badge and its overlay
        int levelAfterPress;
    };
    const Case cases[] = {
        {"true", RewardedAnswer::Finished, true, 1},
        {"true", RewardedAnswer::Skipped, true, 0},
        {"false", RewardedAnswer::Finished, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewardedOn) + " / " +
                     std::string(c.answer == RewardedAnswer::Finished ? "Finished" : "Skipped"));
        // A new scene for each row, so that levels, coins and the count of shown videos start from
        // zero.
        UpgradeUiScene s;
        s.remote.Set("IsIncrementalRewardedOn", c.rewardedOn);
        s.ads.SetRewardedAnswer(c.answer);
        // Ten coins are too few for this upgrade, which is what turns the purchase type to
        // Rewarded when videos are allowed.
        s.StartUp(10);
        IncrementalUI& speed = *s.Button(T::DropSpeed);
        EXPECT_EQ(speed.IsButtonInteractable(), c.offered);
        EXPECT_EQ(speed.IsBadgeShown(), c.offered);
        EXPECT_EQ(speed.mDisabledImage->Enabled(), c.offered);
        EXPECT_EQ(speed.PurchaseType(), c.offered ? PurchaseTypes::Rewarded : PurchaseTypes::Coin);

        UpgradeUiScene::Press(speed);
        EXPECT_EQ(s.incremental->GetIncrementalLevel(T::DropSpeed), 0) << "nothing before the video's answer";
        // The answer arrives some time after the press, so the clock has to run before the level
        // is checked.
        s.Seconds(0.5f);

        EXPECT_EQ(s.incremental->GetIncrementalLevel(T::DropSpeed), c.levelAfterPress);
        EXPECT_EQ(s.player->GetTotalCoinCount(), 10) << "a video costs no coins";
        EXPECT_EQ(s.ads.RewardedShown(), c.offered ? 1 : 0);
    }
}

TEST(IncrementalPanel, NoAdsManagerMeansNoVideoOffer) {
    // Same ten coins as above, but with no ads manager in the scene: the button must lock instead
    // of offering a video that nothing could play.
    UpgradeUiScene s(/*withAds*/ false);
    s.StartUp(10);
    IncrementalUI& income = *s.Button(T::Income);
    EXPECT_FALSE(income.IsButtonInteractable());
    EXPECT_FALSE(income.IsBadgeShown());
}

TEST(IncrementalPanel, LastLevelShowsMaxAndCannotBePressed) {
    UpgradeUiScene s;
    s.StartUp(1000000);
    const IncrementalData* table = s.incremental->GetIncrementalData(T::Income);
    // An infinite table has no last level, so the rest of the test would mean nothing with one.
    ASSERT_TRUE(table && !table->IsInfinity);
    s.player->GetPlayerIncrementalDatas().Income = table->MaxLevel;
    IncrementalUI& income = *s.Button(T::Income);
    income.UpdateData();
    EXPECT_EQ(UpgradeUiScene::MoneyText(income), "MAX");
    EXPECT_EQ(UpgradeUiScene::LevelText(income), "");
    EXPECT_FALSE(income.IsButtonInteractable());
    EXPECT_FALSE(income.IsBadgeShown());
    // With a million coins the price cannot be what stops the purchase. The unchanged balance
    // shows that the level limit does.
    UpgradeUiScene::Press(income);
    EXPECT_EQ(s.player->GetTotalCoinCount(), 1000000);
}

TEST(IncrementalPanel, AddHoleStopsAtFourLevelOneHolesWithoutAVideoOffer) {
    UpgradeUiScene s;
    s.StartUp(1000000);
    IncrementalUI& add = *s.Button(T::HoleAdd);
    // Four level 1 holes are the limit here, not the money: a million coins remain plenty. The
    // missing badge shows that a video is not offered as a way around the limit.
    for (int i = 0; i < 4; ++i) UpgradeUiScene::Press(add);
    ASSERT_EQ(s.Levels(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(add.IsButtonInteractable());
    EXPECT_FALSE(add.IsBadgeShown());
}

TEST(IncrementalPanel, MergeButtonSlidesInWhenHolesCanMergeAndMergesForItsPrice) {
    UpgradeUiScene s;
    s.StartUp(2000);
    RectTransform& merge = *s.panel->ButtonMerge->GetComponent<RectTransform>();
    EXPECT_FALSE(s.panel->IsMergeButtonShown());
    IncrementalUI& add = *s.Button(T::HoleAdd);
    // Three holes of level 1 are what one merge consumes: {1, 1, 1} becomes {2} below.
    for (int i = 0; i < 3; ++i) UpgradeUiScene::Press(add);
    ASSERT_EQ(s.Levels(), (std::vector<int>{1, 1, 1}));
    // Lets the slide and the scaling finish, so that position and scale can be checked at their
    // end values.
    s.Seconds(0.5f);
    EXPECT_TRUE(s.panel->IsMergeButtonShown());
    EXPECT_NEAR(merge.AnchoredPosition().y, IncrementalPanel::kMergeShownY, 0.01f);
    EXPECT_NEAR(s.panel->ButtonMerge->GetTransform().LocalScale().x, 1.0f, 0.01f);
    const int price = s.incremental->NeededMoney(T::Merge);
    EXPECT_EQ(price, 338);
    EXPECT_EQ(s.panel->MergeCostText->Text(), "$338");
    // Read after the three hole purchases, so the difference below is the merge price alone.
    int coins = s.player->GetTotalCoinCount();

    UpgradeUiScene::Press(*s.panel->ButtonMerge);

    EXPECT_EQ(s.Levels(), (std::vector<int>{2}));
    EXPECT_EQ(s.player->GetTotalCoinCount(), coins - price);
    EXPECT_EQ(s.incremental->GetIncrementalLevel(T::Merge), 1);
    // The merge raised its own level, so the label must already show the next price and not the
    // 338 just paid.
    EXPECT_EQ(s.panel->MergeCostText->Text(), "$" + Utilities::ShortenNumber(s.incremental->NeededMoney(T::Merge)));
    s.Seconds(0.5f);
    EXPECT_FALSE(s.panel->IsMergeButtonShown());
    EXPECT_NEAR(merge.AnchoredPosition().y, IncrementalPanel::kMergeHiddenY, 0.01f);
    EXPECT_NEAR(s.panel->ButtonMerge->GetTransform().LocalScale().x, 0.0f, 0.01f);
}

TEST(IncrementalPanel, MergeWithNothingToMergeChargesNothing) {
    UpgradeUiScene s;
    s.StartUp(2000);
    // A single hole gives the merge nothing to work on. The press still reaches the button, so the
    // purchase itself has to refuse before it takes coins or raises the level.
    UpgradeUiScene::Press(*s.Button(T::HoleAdd));
    int coins = s.player->GetTotalCoinCount();
    UpgradeUiScene::Press(*s.panel->ButtonMerge);  // a late tap on a button sliding away
    EXPECT_EQ(s.player->GetTotalCoinCount(), coins);
    EXPECT_EQ(s.incremental->GetIncrementalLevel(T::Merge), 0);
}

TEST(IncrementalPanel, NewGalaxyStaysLockedWithoutGalaxies) {
    UpgradeUiScene s;
    s.StartUp(1000000);
    // A hole of the highest level and a million coins are both in place, so neither a missing hole
    // nor a short balance explains the lock.
    s.Load(5);
    s.holes->RepositionHoles();
    // The cast is unchecked and holds only while the button for this type really is a
    // NewGalaxyIncrementalUI.
    auto& galaxy = static_cast<NewGalaxyIncrementalUI&>(*s.Button(T::NewGalaxy));
    galaxy.Show();
    galaxy.UpdateData();
    EXPECT_TRUE(galaxy.IsLockShown());
    EXPECT_FALSE(galaxy.IsButtonInteractable());
    EXPECT_FALSE(galaxy.IsBadgeShown());
    UpgradeUiScene::Press(galaxy);
    EXPECT_EQ(s.player->GetTotalCoinCount(), 1000000);
    EXPECT_EQ(s.incremental->GetIncrementalLevel(T::NewGalaxy), 0);
}

TEST(IncrementalPanel, HidesWhileTheInfoViewIsOn) {
    UpgradeUiScene s;
    s.StartUp(0);
    EXPECT_TRUE(s.panel->IsShown());
    // Raised on the hub directly, without the hold button, so this covers the panel's answer to
    // the signal alone.
    s.gm->InfoViewActive(true);
    EXPECT_FALSE(s.panel->IsShown());
    s.gm->InfoViewActive(false);
    EXPECT_TRUE(s.panel->IsShown());
}

// --- Feedback strip ---------------------------------------------------------------------------

TEST(EffectedIncrementalPanel, PurchasesFeedOneIconPerKindThatPulsesOnRepeatAndEmptiesAtLevelEnd) {
    UpgradeUiScene s;
    s.StartUp(100000);
    IncrementalUI& income = *s.Button(T::Income);
    UpgradeUiScene::Press(income);
    ASSERT_EQ(s.strip->UpgradeImages.size(), 1u);
    // Kept for the whole test. Later purchases of the same kind must reuse this icon, which is why
    // the pointer can still be read after them.
    UpgradeImage* first = s.strip->UpgradeImages[0];
    EXPECT_EQ(first->IncrementalType, T::Income);
    // The icon shows the stored level as it is, while the button's own label adds one: after this
    // purchase the button reads "Lv. 2".
    EXPECT_EQ(first->textLevel->Text(), "LEVEL 1");
    // Long enough for the icon to finish its way into the strip. Its parent and position are final
    // only then.
    s.Seconds(1.2f);
    EXPECT_EQ(first->GetTransform().Parent(), &s.strip->GetTransform()) << "settled into the strip";
    // Taken once the icon is at rest, as the base from which the second icon's place is measured.
    Vec2 slot0 = first->GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(slot0.x, s.strip->startPos->AnchoredPosition().x, 0.01f);

    UpgradeUiScene::Press(income);
    EXPECT_EQ(s.strip->UpgradeImages.size(), 1u) << "the same kind keeps its one icon";
    EXPECT_EQ(first->textLevel->Text(), "LEVEL 2");
    // Caught in the middle of the pulse; the longer wait that follows lets it run out.
    s.Seconds(0.3f);
    EXPECT_GT(first->GetTransform().LocalScale().x, 1.1f) << "pulsing";
    s.Seconds(1.2f);
    EXPECT_NEAR(first->GetTransform().LocalScale().x, 1.0f, 0.01f) << "and back at rest";
    UpgradeUiScene::Press(income);
    // Shorter than a pulse, so the next press starts while the icon is still enlarged. If a pulse
    // took the current scale as its rest size, the icon would end above 1.
    s.Seconds(0.2f);
    UpgradeUiScene::Press(income);  // a pulse over a pulse
    s.Seconds(1.5f);
    EXPECT_NEAR(first->GetTransform().LocalScale().x, 1.0f, 0.01f) << "overlapping pulses still end at rest";
    EXPECT_EQ(first->textLevel->Text(), "LEVEL 4");

    UpgradeUiScene::Press(*s.Button(T::HoleAdd));
    ASSERT_EQ(s.strip->UpgradeImages.size(), 2u);
    s.Seconds(1.2f);
    RectTransform& second = *s.strip->UpgradeImages[1]->GetComponent<RectTransform>();
    // Icons stand in a row: the second sits one icon width plus the spacing to the right of the
    // first.
    EXPECT_NEAR(second.AnchoredPosition().x - slot0.x, second.SizeDelta().x + EffectedIncrementalPanel::kIconSpacing,
                0.01f);

    s.gm->LevelCompleted();
    EXPECT_TRUE(s.strip->UpgradeImages.empty());
    // The list is empty at once, but the children are counted after a frame, which gives the
    // removed icons time to leave the strip.
    s.Frame();
    EXPECT_EQ(s.strip->GetTransform().ChildCount(), 2) << "only the start slot and the icon template are left";
}

}  // namespace
}  // namespace pm::testing
