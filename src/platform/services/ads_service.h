// AdsService: the advertising mediation the game shows its banner, interstitials and rewarded
// videos through. It is simulated: nothing here calls the network, every "network" answer comes
// from settings the host chooses.
//
//   AdsService& ads = *world.GetServices().ads;
//   ads.OnInitialized.Subscribe(this, &Shop::OnAdsReady);
//   ads.SetRewardedResultCallback([this](RewardedResult r) { ... });
//   ads.Initialize(appKey);
//   ...
//   if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
//
// The host drives it once per frame, with real seconds (adverts run on while the game is paused):
//
//   ads.Update(realSeconds);
//
// Notifications are never raised from inside a call of the game: they come from Update, in the
// order the service produced them, so a caller's code after ShowRewardedVideo() always runs
// before the result arrives.
//
// Answer modes:
//   Instant   (headless) a full-screen advert opens and answers at the next Update: an
//             interstitial opens and closes, a rewarded video opens, reports the answer set by
//             SetRewardedAnswer and closes.
//   Overlay   (desktop, web) a full-screen advert stays up as an overlay (CurrentOverlay()) that
//             the host draws; it counts down its length of real time (interstitialSeconds or
//             rewardedSeconds), then the host calls CloseOverlay() when the player presses its
//             control. A rewarded video closed before the countdown ends was skipped; closed
//             after it, it finished.
// SetRewardedAnswer(Unavailable) makes rewarded videos unavailable in both modes; Skipped makes
// instant videos report Skipped (an overlay lets the player decide).
//
// The banner loads LoadSeconds after LoadBanner() (real time), interstitials and rewarded videos
// are ready LoadSeconds after initialisation and again LoadSeconds after each one closes.
// Without interstitial fill (Settings::interstitialFill false) no interstitial ever loads, as
// with a real network that has no inventory: IsInterstitialReady() stays false.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/event.h"

namespace pm {

// What the mediation reports at the end of a rewarded video.
enum class RewardedResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };
// "Failed", "Skipped", "Finished"; "" for anything else.
std::string_view RewardedResultName(RewardedResult result);

// How the simulated network answers rewarded requests.
enum class RewardedAnswer : int32_t { Finished = 0, Skipped = 1, Unavailable = 2 };
// Parses "Finished", "Skipped", "Unavailable"; false for anything else.
bool ParseRewardedAnswer(std::string_view text, RewardedAnswer& out);

enum class AdKind : int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };
// "banner", "interstitial", "rewarded_video".
std::string_view AdKindName(AdKind kind);

enum class AdsAnswerMode : int32_t { Instant = 0, Overlay = 1 };

// One advert seen by the player, as the mediation reports it for revenue tracking.
struct AdImpression {
    AdKind kind = AdKind::Banner;
    std::string_view adUnit;        // AdKindName(kind)
    std::string_view adNetwork;     // "simulated"
    std::string_view instanceName;  // e.g. "simulated_rewarded_video"
    double revenue = 0;             // US dollars
    bool hasRevenue = true;
};

// A full-screen advert on screen, for the host to draw.
struct AdOverlay {
    AdKind kind = AdKind::Interstitial;
    float shownSeconds = 0;   // real seconds on screen so far
    float lengthSeconds = 0;  // the countdown; the close control finishes it from then on
    float SecondsLeft() const { return shownSeconds < lengthSeconds ? lengthSeconds - shownSeconds : 0; }
    bool Watched() const { return shownSeconds >= lengthSeconds; }
};

class AdsService {
public:
    struct Settings {
        AdsAnswerMode mode = AdsAnswerMode::Instant;
        float loadSeconds = 1.0f;          // real seconds a banner or a full-screen advert takes to load
        float interstitialSeconds = 5.0f;  // real seconds an interstitial overlay counts down
        float rewardedSeconds = 3.0f;      // real seconds a rewarded video overlay counts down
        bool interstitialFill = true;      // false: interstitials never load (no inventory)
        // Revenue reported per impression, US dollars.
        double bannerRevenue = 0.0002, interstitialRevenue = 0.004, rewardedRevenue = 0.012;
    };

    AdsService();
    explicit AdsService(Settings settings);
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // Notifications (raised from Update).
    Event<> OnInitialized;
    Event<> OnBannerLoaded;
    Event<std::string_view> OnBannerFailed;  // error message
    Event<> OnInterstitialReady;
    Event<> OnInterstitialShown;  // opened full screen
    Event<> OnInterstitialClosed;
    Event<std::string_view> OnInterstitialFailed;  // could not show; error message
    Event<> OnRewardedReady;
    Event<> OnRewardedShown;   // opened full screen
    Event<> OnRewardedClosed;  // after its result
    Event<const AdImpression&> OnImpression;

    // Starts the service with the mediation's application key (9 lower-case hexadecimal digits).
    // A malformed key is refused with one warning line and the service stays off: nothing loads,
    // nothing is available. An empty key runs the simulation without one (logged once). Again
    // after a success is a no-op.
    void Initialize(std::string_view appKey);
    bool IsInitialized() const { return mInitialized; }
    const std::string& AppKey() const { return mAppKey; }
    static bool IsValidAppKey(std::string_view appKey);

    // Called with the result of every rewarded video that was shown (or failed to show).
    void SetRewardedResultCallback(std::function<void(RewardedResult)> callback);

    // Banner. Loading before initialisation fails (OnBannerFailed).
    void LoadBanner();
    void ShowBanner();  // no-op until loaded
    void HideBanner();
    bool IsBannerLoaded() const { return mBannerLoaded; }
    bool IsBannerVisible() const { return mBannerVisible; }
    // The banner's height in pixels at `dpi`: 62 density-independent units, rounded.
    static int BannerHeightPixels(float dpi);

    // Full-screen adverts. Showing one that is not ready reports a failure (interstitial:
    // OnInterstitialFailed; rewarded: result Failed) and shows nothing.
    bool IsInterstitialReady() const;
    void ShowInterstitial();
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();

    // Host side.
    void Update(float realSeconds);
    void SetRewardedAnswer(RewardedAnswer answer) { mRewardedAnswer = answer; }
    RewardedAnswer GetRewardedAnswer() const { return mRewardedAnswer; }
    void SetMode(AdsAnswerMode mode) { mSettings.mode = mode; }
    // Whether interstitials find fill from now on; one that has loaded already stays ready.
    void SetInterstitialFill(bool fill) { mSettings.interstitialFill = fill; }
    const Settings& GetSettings() const { return mSettings; }
    // The full-screen advert up (Overlay mode), or null.
    const AdOverlay* CurrentOverlay() const { return mOverlayUp ? &mOverlay : nullptr; }
    // The player pressed the overlay's close / skip control. No-op without an overlay.
    void CloseOverlay();

    // What the game asked for so far (tests and reports).
    int InterstitialsShown() const { return mInterstitialsShown; }
    int RewardedShown() const { return mRewardedShown; }

private:
    enum class Pending : uint8_t {
        Initialized,
        BannerLoaded,
        BannerFailed,
        InterstitialReady,
        InterstitialShown,
        InterstitialClosed,
        InterstitialFailed,
        RewardedReady,
        RewardedShown,
        RewardedResult,
        RewardedClosed,
        Impression,
    };
    struct Notice {
        Pending what;
        AdKind kind = AdKind::Banner;
        RewardedResult result = RewardedResult::Failed;
        std::string_view message;  // static texts only
    };

    void Post(Pending what, AdKind kind = AdKind::Banner, RewardedResult result = RewardedResult::Failed,
              std::string_view message = {}) {
        mQueue.push_back(Notice{what, kind, result, message});
    }
    void PostImpression(AdKind kind);
    void Deliver(const Notice& notice);
    void CloseFullScreen(AdKind kind, RewardedResult result);

    Settings mSettings;
    RewardedAnswer mRewardedAnswer = RewardedAnswer::Finished;
    std::function<void(RewardedResult)> mRewardedCallback;
    std::string mAppKey;
    bool mInitialized = false;
    bool mBannerLoading = false, mBannerLoaded = false, mBannerVisible = false;
    float mBannerLoadLeft = 0;
    // Full-screen adverts: loading countdowns (< 0 = loaded) and the one on screen.
    float mInterstitialLoadLeft = -1, mRewardedLoadLeft = -1;
    bool mInterstitialLoaded = false, mRewardedLoaded = false;
    bool mFullScreenUp = false;  // one is showing (instant ones until their close is delivered)
    bool mOverlayUp = false;
    AdOverlay mOverlay;
    int mInterstitialsShown = 0, mRewardedShown = 0;
    std::vector<Notice> mQueue, mDelivering;
};

}  // namespace pm
