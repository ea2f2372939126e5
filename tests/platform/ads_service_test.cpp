// The simulated mediation: answers arrive from Update, never inside the call; overlays wait for
// the host; a malformed application key keeps adverts off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ads_service.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"
#include "support/captured_log.h"

using namespace pm;

namespace {

// Records every notification, in order.
struct Recorder {
    std::vector<std::string> seen;
    // The subscriptions capture `this`, so a recorder must stay alive and in place for as long as
    // its service is being updated.
    void Attach(AdsService& ads) {
        // The inner lambda keeps the bare pointer, which is fine for the string literals passed
        // here but not for a temporary string.
        auto note = [this](const char* what) { return [this, what] { seen.emplace_back(what); }; };
        ads.OnInitialized.Subscribe(ObjectId{}, note("initialized"));
        ads.OnBannerLoaded.Subscribe(ObjectId{}, note("banner"));
        ads.OnInterstitialShown.Subscribe(ObjectId{}, note("interstitial shown"));
        ads.OnInterstitialClosed.Subscribe(ObjectId{}, note("interstitial closed"));
        ads.OnInterstitialFailed.Subscribe(
            ObjectId{}, [this](std::string_view why) { seen.push_back("interstitial failed " + std::string(why)); });
        ads.OnRewardedShown.Subscribe(ObjectId{}, note("rewarded shown"));
        ads.OnRewardedClosed.Subscribe(ObjectId{}, note("rewarded closed"));
        ads.OnImpression.Subscribe(
            ObjectId{}, [this](const AdImpression& i) { seen.push_back("impression " + std::string(i.adUnit)); });
        ads.SetRewardedResultCallback(
            [this](RewardedResult r) { seen.push_back("result " + std::string(RewardedResultName(r))); });
    }
};

// A step of 1/64 s is exact in binary, so the steps add up without drift. The count is cut to a
// whole number: 1.1 s gives 70 updates, or about 1.09 s.
void Advance(AdsService& ads, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64); ++i) ads.Update(1.0f / 64.0f);
}

}  // namespace

TEST(AdsService, InstantAnswersComeFromTheNextUpdateInOrder) {
    AdsService ads;
    Recorder rec;
    rec.Attach(ads);
    ads.Initialize("1a2b3c4d5");
    EXPECT_TRUE(rec.seen.empty());
    ads.LoadBanner();
    // Half a second is enough for the initialized notice but not for the banner or the rewarded
    // video; both are there after a second more.
    Advance(ads, 0.5f);
    EXPECT_EQ(rec.seen, std::vector<std::string>{"initialized"});
    EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "still loading";
    Advance(ads, 1);
    EXPECT_TRUE(ads.IsBannerLoaded());
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    rec.seen.clear();

    ads.ShowRewardedVideo();
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one full-screen advert at a time";
    // An update of zero length delivers everything that is waiting, so the whole chain from shown
    // to closed arrives without time passing.
    ads.Update(0);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"rewarded shown", "impression rewarded_video", "result Finished",
                                                  "rewarded closed"}));
    rec.seen.clear();
    ads.SetRewardedAnswer(RewardedAnswer::Skipped);
    // After a showing the next video has to load again, which takes up to about a second.
    Advance(ads, 1.1f);
    ads.ShowRewardedVideo();
    ads.Update(0);
    // Third in the order checked above: shown, impression, result, closed.
    EXPECT_EQ(rec.seen.at(2), "result Skipped");

    rec.seen.clear();
    ads.SetRewardedAnswer(RewardedAnswer::Unavailable);
    Advance(ads, 1.1f);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    ads.Update(0);
    // With nothing to show there is no shown, impression or closed, but the caller still gets its
    // one result and is not left waiting.
    EXPECT_EQ(rec.seen, std::vector<std::string>{"result Failed"});
}

TEST(AdsService, OverlaysWaitForTheHostAndFinishOnlyWhenWatched) {
    AdsService::Settings settings;
    settings.mode = AdsAnswerMode::Overlay;
    AdsService ads(settings);
    Recorder rec;
    rec.Attach(ads);
    ads.Initialize("");
    Advance(ads, 1.5f);

    // A rewarded video counts down 3 s, an interstitial 5 s.
    for (float watched : {2.0f, 3.5f}) {
        rec.seen.clear();
        ads.ShowRewardedVideo();
        // Watching for 2 s stops short of the 3 s countdown and 3.5 s passes it. In both cases the
        // overlay is still up afterwards, because the end of the countdown does not close it.
        Advance(ads, watched);
        const AdOverlay* overlay = ads.CurrentOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->kind, AdKind::Rewarded);
        EXPECT_FLOAT_EQ(overlay->lengthSeconds, 3.0f);
        EXPECT_EQ(rec.seen.back(), "impression rewarded_video") << "up and waiting";
        ads.CloseOverlay();
        // The result of closing is again delivered by Update, not by CloseOverlay itself.
        ads.Update(0);
        EXPECT_EQ(ads.CurrentOverlay(), nullptr);
        // The last entry is the closed notice, so the result is the one before it.
        EXPECT_EQ(rec.seen.at(rec.seen.size() - 2), watched < 3 ? "result Skipped" : "result Finished");
        Advance(ads, 1.1f);
    }

    rec.seen.clear();
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    // Ten seconds is twice the interstitial's length, and still no closed notice comes until the
    // host closes the overlay.
    Advance(ads, 10);
    ASSERT_NE(ads.CurrentOverlay(), nullptr);
    EXPECT_FLOAT_EQ(ads.CurrentOverlay()->lengthSeconds, 5.0f);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"interstitial shown", "impression interstitial"}));
    ads.CloseOverlay();
    ads.Update(0);
    EXPECT_EQ(rec.seen.back(), "interstitial closed");
}

TEST(AdsService, WithoutInterstitialFillOnlyInterstitialsStayAway) {
    AdsService::Settings settings;
    settings.interstitialFill = false;
    AdsService ads(settings);
    Recorder rec;
    rec.Attach(ads);
    ads.Initialize("");
    ads.LoadBanner();
    // Thirty seconds is far more than loading needs, so an interstitial that is not ready is down
    // to the missing fill and not to time.
    Advance(ads, 30);
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_TRUE(ads.IsBannerLoaded());
    rec.seen.clear();
    ads.ShowInterstitial();
    ads.Update(0);
    // Showing without fill still answers, with a failure and its reason, and does not add to the
    // count of interstitials shown.
    EXPECT_EQ(rec.seen, std::vector<std::string>{"interstitial failed no fill"});
    EXPECT_EQ(ads.InterstitialsShown(), 0);

    // Fill that arrives later loads as usual.
    ads.SetInterstitialFill(true);
    // No load call is made here: the service tries again by itself, so the interstitial is ready
    // about a second after fill returns.
    Advance(ads, 1.1f);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST(AdsService, AMalformedApplicationKeyKeepsAdvertsOff) {
    pm::testing::CapturedLog log;
    // Each key breaks one rule: capital letters, eight characters, ten characters, and a letter
    // beyond f. Each costs one warning, four in all.
    for (const char* key : {"1A2B3C4D5", "12345678", "1a2b3c4d5e", "1a2b3c4dz"}) {
        AdsService ads;
        ads.Initialize(key);
        Advance(ads, 2);
        EXPECT_FALSE(ads.IsInitialized()) << key;
        EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    AdsService ok;
    ok.Initialize("789abcdef");
    // IsInitialized is true right after the call, before any Update, although the notification
    // itself waits for one.
    EXPECT_TRUE(ok.IsInitialized());
}
