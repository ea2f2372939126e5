// The ads manager over the simulated mediation: the interstitial countdown on game time and its
// first interval summed over launches, pausing around adverts, rewarded paths and the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_scene.h"
#include "app/windowed_ads.h"

using namespace pm;
using pm::testing::AdsScene;
using pm::testing::CapturedLog;
using pm::testing::CountLines;

namespace {

const std::string kRequested = "AdsManager : Show Interstitial Called ";

// Counts the lines that begin with kRequested, whatever follows it; rfind with position 0 can
// match only at the start of the line. CountLines would not do here, as it compares whole lines.
int Requests(const CapturedLog& log) {
    int n = 0;
    for (const auto& line : log.lines) n += line.second.rfind(kRequested, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(AdsManager, FirstInterstitialAfter150GameSecondsThenEvery90FromTheClose) {
    CapturedLog log;
    AdsScene scene;
    scene.BootAndStart();
    EXPECT_EQ(CountLines(log, "AdsManager : InterstitialTime : 150"), 1);

    // Run rounds to whole frames of 1/64 s: 149.9 s is 9594 frames or 149.906 s, and the 13 frames
    // of the next step reach 150.109 s, so the two checks sit on either side of the 150 s mark.
    scene.Run(149.9);
    EXPECT_EQ(Requests(log), 0);
    scene.Run(0.2);
    EXPECT_EQ(Requests(log), 1);
    EXPECT_EQ(scene.ads.InterstitialsShown(), 1);
    scene.Run(0.1);  // it opens and closes: paused for the advert, running again after it
    EXPECT_EQ(scene.world.GetTime().timeScale, 1.0f);
    EXPECT_GE(CountLines(log, "AdsManager : InterstitialTime : 90"), 1) << log.Text();
    EXPECT_GE(scene.StoredTimer(), 150) << "the firing stores the time counted";

    // While the game is paused (settings open) the countdown stands still.
    scene.gm->PauseGame();
    // Longer than both intervals, so a countdown that ignored the pause would certainly have asked
    // again by now.
    scene.Run(200);
    EXPECT_EQ(Requests(log), 1);
    scene.gm->UnpauseGame();
    // Together with the fraction of a second run since the advert closed this stays below 90 s;
    // the extra second below takes it past.
    scene.Run(89.5);
    EXPECT_EQ(Requests(log), 1);
    scene.Run(1);
    EXPECT_EQ(Requests(log), 2);
}

// Desktop and web: the countdown still fires and asks, but with no fill nothing interrupts
// play unless the simulated fill is asked for. Rewarded videos come either way.
TEST(AdsManager, WindowedHostsInterruptOnlyWithTheSimulatedFill) {
    for (AdsFill fill : {AdsFill::NoFill, AdsFill::Simulated}) {
        SCOPED_TRACE(std::string(AdsFillName(fill)));
        CapturedLog log;
        AdsScene scene;
        UseWindowedAds(scene.ads, fill);
        scene.BootAndStart();
        // Ends about 0.1 s after the request. The simulated advert is an overlay that stays up
        // until CloseOverlay, so the world is still stopped at the checks below.
        scene.Run(150.1);
        EXPECT_EQ(Requests(log), 1);
        const bool fills = fill == AdsFill::Simulated;
        EXPECT_EQ(scene.ads.InterstitialsShown(), fills ? 1 : 0);
        EXPECT_EQ(scene.ads.CurrentOverlay() != nullptr, fills);
        EXPECT_EQ(scene.world.GetTime().timeScale, fills ? 0.0f : 1.0f);
        if (fills) {
            scene.ads.CloseOverlay();
            scene.Run(0.1);
        }
        // The no-fill path: the countdown starts again from the request, a full interval on.
        scene.Run(89.8);
        // In both cases about 89.9 s have been counted: 0.094 s after the request without fill, or
        // 0.094 s after the close with it, plus 89.797 s. The next 0.4 s crosses 90.
        EXPECT_EQ(Requests(log), 1);
        scene.Run(0.4);
        EXPECT_EQ(Requests(log), 2);
        // The second request has put up another interstitial. It has to go first, or the overlay
        // examined below would not be the rewarded video.
        if (fills) {
            scene.ads.CloseOverlay();
            scene.Run(0.1);
        }

        bool granted = false;
        scene.manager->ShowRewarded([&] { granted = true; });
        scene.Run(3.1);
        ASSERT_NE(scene.ads.CurrentOverlay(), nullptr);
        EXPECT_TRUE(scene.ads.CurrentOverlay()->Watched()) << "a rewarded video takes 3 s";
        scene.ads.CloseOverlay();
        scene.Run(0.1);
        EXPECT_TRUE(granted);
    }
}

TEST(AdsManager, TheFirstIntervalCountsTheStoredSecondsOfEarlierLaunches) {
    struct Case {
        int stored;  // -1: nothing stored
        int countdown;
    };
    // Up to 150 the stored seconds are taken off the first interval, so 60 leaves 90 and exactly
    // 150 leaves 0. Above 150 the first interval is over and the regular 90 applies, so the 90 for
    // 60 and the 90 for 151 come about differently. A negative value counts as nothing stored.
    const std::vector<Case> cases = {{-1, 150}, {60, 90}, {150, 0}, {151, 90}, {1000, 90}, {-20, 150}};
    for (const Case& c : cases) {
        CapturedLog log;
        AdsScene scene;
        // Stored ahead of the start, because the countdown is already logged by the time
        // BootAndStart returns.
        if (c.stored != -1) scene.store.SetInt("InterstitialTimer", c.stored);
        scene.BootAndStart();
        EXPECT_EQ(CountLines(log, "AdsManager : InterstitialTime : " + std::to_string(c.countdown)), 1)
            << "stored " << c.stored << "\n"
            << log.Text();
    }
}

TEST(AdsManager, QuittingBeforeTheFirstInterstitialCarriesTheTimeToTheNextLaunch) {
    // Both scenes are given this directory explicitly, so neither clears it on construction or
    // destruction; the test does so before and after. The separate blocks end the first scene
    // before the second opens the same store.
    const auto dir = pm::testing::AdsTestDirectory();
    std::filesystem::remove_all(dir);
    {
        AdsScene first(dir);
        first.BootAndStart();
        first.Run(57);
        first.manager->OnApplicationQuit();
        // The 3 s of boot count as well: 3 + 57 = 60.
        EXPECT_EQ(first.StoredTimer(), 60);
    }
    {
        CapturedLog log;
        AdsScene second(dir);
        EXPECT_EQ(second.StoredTimer(), 60) << "read back from the file";
        second.BootAndStart();
        // The 60 s carried over leave 90: this stops at 89.906 s, and the next step reaches 90.109
        // s.
        second.Run(89.9);
        EXPECT_EQ(Requests(log), 0);
        second.Run(0.2);
        EXPECT_EQ(Requests(log), 1) << "the first interstitial after 150 s over both launches";
        const int stored = second.StoredTimer();
        // The second boot adds its 3 s too, so the total at the firing is about 60 + 3 + 90 = 153.
        EXPECT_GT(stored, 150);
        second.manager->OnApplicationQuit();
        EXPECT_EQ(second.StoredTimer(), stored) << "once the first interval is over, quitting adds nothing";
    }
    std::filesystem::remove_all(dir);
}

TEST(AdsManager, AnIntervalOfZeroRequestsAtOnceAndTheRegularIntervalFollows) {
    CapturedLog log;
    AdsScene scene;
    scene.store.SetInt("InterstitialTimer", 150);
    scene.BootAndStart();
    scene.Run(0.1);
    EXPECT_EQ(Requests(log), 1);
    EXPECT_TRUE(scene.manager->IsFirstInterstitialTimerEnded());
    // Short of the regular 90 s, so a second request here would mean that the interval of zero was
    // being repeated.
    scene.Run(85);
    EXPECT_EQ(Requests(log), 1);
}

TEST(AdsManager, SwitchedOffInterstitialsAreNeitherLoggedNorShown) {
    CapturedLog log;
    AdsScene scene;
    // Remote values are set before the start-up steps, which is when the configuration and the
    // manager are initialised.
    scene.remote.Set("IsInterstitialOn", "false");
    scene.BootAndStart();
    scene.Run(151);
    EXPECT_EQ(Requests(log), 0);
    EXPECT_EQ(scene.ads.InterstitialsShown(), 0);
}

TEST(AdsManager, RewardedAnswersGrantOnlyAFinishedVideo) {
    struct Case {
        RewardedAnswer answer;
        int successes, cancels, shown;
        const char* result;  // the logged result, or null when nothing was shown
    };
    // An unavailable video still calls the cancel callback, so the caller gets an answer even
    // though nothing was shown and no result was logged.
    const std::vector<Case> cases = {
        {RewardedAnswer::Finished, 1, 0, 1, "Finished"},
        {RewardedAnswer::Skipped, 0, 1, 1, "Skipped"},
        {RewardedAnswer::Unavailable, 0, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        AdsScene scene;
        scene.BootAndStart();
        scene.Run(2);  // loaded
        scene.ads.SetRewardedAnswer(c.answer);
        int successes = 0, cancels = 0, raised = 0;
        // The event is watched beside the callback: both must fire for a finished video, and
        // neither for the other two answers.
        scene.manager->OnRewardedSuccess.Subscribe(ObjectId{}, [&] { ++raised; });
        scene.manager->ShowRewarded([&] { ++successes; }, [&] { ++cancels; });
        EXPECT_EQ(successes, 0) << "the answer never comes inside the call";
        scene.Run(0.1);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(raised, c.successes);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(scene.ads.RewardedShown(), c.shown);
        EXPECT_EQ(CountLines(log, "AdsManager : ShowRewarded Called"), 1);
        if (c.result) {
            EXPECT_EQ(
                CountLines(log, std::string("AdsManager : RewardedAdResultCallback Triggered Result:") + c.result), 1)
                << log.Text();
            EXPECT_EQ(CountLines(log, "AdsManager : OnBrindleAdsRewardedVideoClosedEvent Event Triggered"), 1);
        }
        EXPECT_EQ(scene.world.GetTime().timeScale, 1.0f) << "unpaused after the video";
    }
}

TEST(AdsManager, AWatchedVideoRestartsTheCountdownEvenWithoutTheRemoteReset) {
    CapturedLog log;
    AdsScene scene;
    scene.remote.Set("IsResetInterstitialTimerAfterRewarded", "false");
    scene.BootAndStart();
    scene.Run(100);
    scene.manager->ShowRewarded([] {});
    scene.Run(0.1);
    // With the 0.1 s above this makes just over 149 s since the video, under a full 150; the 1.5 s
    // that follow go past it.
    scene.Run(149);  // a full first interval from the close, not the 50 s left before
    EXPECT_EQ(Requests(log), 0);
    scene.Run(1.5);
    EXPECT_EQ(Requests(log), 1);
}

TEST(AdsManager, TheCountdownStandsStillWhileARewardedVideoIsUp) {
    CapturedLog log;
    AdsService::Settings overlays;
    // In this mode the video stays up until CloseOverlay, which leaves time to watch the countdown
    // while it is showing.
    overlays.mode = AdsAnswerMode::Overlay;
    AdsScene scene({}, overlays);
    scene.BootAndStart();
    // Only 10 s of the first interval remain, so the 30 s under the overlay would bring a request
    // if they were counted.
    scene.Run(140);
    bool granted = false;
    scene.manager->ShowRewarded([&] { granted = true; });
    scene.Run(30);  // the overlay is up: paused, countdown paused too
    ASSERT_NE(scene.ads.CurrentOverlay(), nullptr);
    EXPECT_EQ(scene.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(Requests(log), 0);
    scene.ads.CloseOverlay();
    scene.Run(0.1);
    EXPECT_TRUE(granted) << "watched past its countdown";
    EXPECT_EQ(scene.world.GetTime().timeScale, 1.0f);
}

TEST(AdsManager, TheBannerReportsItsHeightAndShowsOnlyWhenAllowed) {
    struct Case {
        float dpi, safeBottom;
        bool bannerOn;
        float height;
    };
    // The height is 62 units scaled by dpi / 160, plus the bottom inset: 480 gives 186, and 320
    // with an inset of 34 gives 124 + 34 = 158. It is reported even with the banner switched off.
    const std::vector<Case> cases = {
        {480, 0, true, 186}, {160, 0, true, 62}, {320, 34, true, 158}, {480, 0, false, 186}};
    for (const Case& c : cases) {
        CapturedLog log;
        AdsScene scene;
        scene.screen.dpi = c.dpi;
        if (c.safeBottom > 0) scene.screen.safeArea = {0, c.safeBottom, 1080, 1920 - c.safeBottom};
        if (!c.bannerOn) scene.remote.Set("IsBannerOn", "false");
        std::vector<float> shown;
        int hidden = 0;
        scene.Boot();
        // Subscribed between Boot, which creates the manager, and the frames in which the banner
        // loads, so the early hide is caught.
        scene.manager->OnBannerShowed.Subscribe(ObjectId{}, [&](float h) { shown.push_back(h); });
        scene.manager->OnBannerHided.Subscribe(ObjectId{}, [&] { ++hidden; });
        scene.Run(2);  // loads in the boot scene, before the hub starts it: hidden at once
        EXPECT_EQ(CountLines(log, "AdsManager : Banner Loading Start"), 1);
        EXPECT_EQ(CountLines(log, "AdsManager : Banner Loaded"), 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(hidden, 1);
        EXPECT_FLOAT_EQ(scene.manager->CalculatedBannerHeight(), c.height);

        scene.StartUp();
        scene.manager->ShowBanner();  // the banner background panel asks for it
        if (c.bannerOn) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_FLOAT_EQ(shown[0], c.height);
            EXPECT_EQ(CountLines(log, "AdsManager : Banner Showed"), 1);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(scene.ads.IsBannerVisible(), c.bannerOn);
    }
}

TEST(AdsManager, OneInstancePerWorldOutsideTheScene) {
    AdsScene scene;
    // Boot alone is enough here: it registers the manager and initialises the service, without the
    // start-up steps.
    scene.Boot();
    EXPECT_EQ(&AdsManager::Instance(scene.world), scene.manager);
    EXPECT_EQ(scene.manager->Object().Name(), "AdsManager");
    // A second one placed in a scene goes at the end of the frame; the registered one stays.
    scene.world.CreateObject("Another").AddComponent<AdsManager>();
    // The extra component is removed only when a frame ends, so one has to pass before the
    // registered instance is checked again.
    scene.Frame();
    EXPECT_EQ(&AdsManager::Instance(scene.world), scene.manager);
    EXPECT_TRUE(scene.ads.IsInitialized());
}
