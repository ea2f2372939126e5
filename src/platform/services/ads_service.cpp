/*
 * Simulates advert loading and showing with countdowns and a queue of notices. The calls that
 * load, show or close adverts change flags at once but only queue what listeners should hear.
 * Update then advances the countdowns and passes the queued notices to Deliver, which raises the
 * events and the rewarded callback. The full-screen flag is shared by interstitials and rewarded
 * videos: a show sets it, and it drops only when the matching close notice is delivered, which
 * also restarts that kind's load countdown.
 */
#include "platform/services/ads_service.h"

#include <cmath>
#include <utility>

#include "platform/base/log.h"

namespace pm {

std::string_view RewardedResultName(RewardedResult result) {
    switch (result) {
        case RewardedResult::Failed: return "Failed";
        case RewardedResult::Skipped: return "Skipped";
        case RewardedResult::Finished: return "Finished";
    }
    return "";
}

// Matches the whole text, case included; on a false return `out` keeps its previous value.
bool ParseRewardedAnswer(std::string_view text, RewardedAnswer& out) {
    if (text == "Finished")
        out = RewardedAnswer::Finished;
    else if (text == "Skipped")
        out = RewardedAnswer::Skipped;
    else if (text == "Unavailable")
        out = RewardedAnswer::Unavailable;
    else
        return false;
    return true;
}

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded_video";
    }
    return "";
}

AdsService::AdsService() : AdsService(Settings{}) {}

AdsService::AdsService(Settings settings) : mSettings(settings) {
    // A show posts at most four notices; room for a few frames' worth, so Update never allocates.
    mQueue.reserve(16);
    // Update swaps the two vectors, so each needs the same reserve to take its turn as the queue.
    mDelivering.reserve(16);
}

// Upper-case digits fail, as does an empty key, which is why Initialize tests for emptiness first.
bool AdsService::IsValidAppKey(std::string_view appKey) {
    if (appKey.size() != 9) return false;
    for (char c : appKey) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// A refused key leaves mInitialized false, so a later call with a well-formed key can still
// succeed. Until then both full-screen countdowns stay at -1, which keeps Update from loading
// anything.
void AdsService::Initialize(std::string_view appKey) {
    if (mInitialized) return;
    if (!appKey.empty() && !IsValidAppKey(appKey)) {
        LogWarningF("ads: the application key \"%.*s\" is not 9 lower-case hexadecimal digits; adverts stay off",
                    static_cast<int>(appKey.size()), appKey.data());
        return;
    }
    if (appKey.empty()) LogInfo("ads: no application key set; the simulated mediation runs without one");
    mAppKey = appKey;
    mInitialized = true;
    mInterstitialLoadLeft = mSettings.loadSeconds;
    mRewardedLoadLeft = mSettings.loadSeconds;
    Post(Pending::Initialized);
}

void AdsService::SetRewardedResultCallback(std::function<void(RewardedResult)> callback) {
    mRewardedCallback = std::move(callback);
}

void AdsService::LoadBanner() {
    if (!mInitialized) {
        Post(Pending::BannerFailed, AdKind::Banner, RewardedResult::Failed, "the service is not initialised");
        return;
    }
    // A request during a load is dropped without restarting the countdown. Once loaded, a new
    // request runs a fresh load and raises OnBannerLoaded again, while the banner already loaded
    // stays usable.
    if (mBannerLoading) return;
    mBannerLoading = true;
    mBannerLoadLeft = mSettings.loadSeconds;
}

// An impression is posted for each change from hidden to visible, so hiding the banner and showing
// it again counts twice, while repeated shows count once.
void AdsService::ShowBanner() {
    if (!mBannerLoaded || mBannerVisible) return;
    mBannerVisible = true;
    PostImpression(AdKind::Banner);
}

void AdsService::HideBanner() { mBannerVisible = false; }

// At 320 dpi this gives 320 / 160 * 62 = 124 pixels; at 420 dpi, 162.75 rounds to 163.
int AdsService::BannerHeightPixels(float dpi) { return static_cast<int>(std::lround(dpi / 160.0f * 62.0f)); }

bool AdsService::IsInterstitialReady() const { return mInitialized && mInterstitialLoaded && !mFullScreenUp; }

// The Unavailable answer only masks a loaded video: mRewardedLoaded is kept, so changing the
// answer makes the video available again without a new load.
bool AdsService::IsRewardedVideoAvailable() const {
    return mInitialized && mRewardedLoaded && !mFullScreenUp && mRewardedAnswer != RewardedAnswer::Unavailable;
}

void AdsService::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        Post(Pending::InterstitialFailed, AdKind::Interstitial, RewardedResult::Failed,
             mSettings.interstitialFill ? "no interstitial is ready" : "no fill");
        return;
    }
    mInterstitialLoaded = false;
    mFullScreenUp = true;
    ++mInterstitialsShown;
    Post(Pending::InterstitialShown, AdKind::Interstitial);
    PostImpression(AdKind::Interstitial);
    if (mSettings.mode == AdsAnswerMode::Overlay) {
        mOverlayUp = true;
        mOverlay = AdOverlay{AdKind::Interstitial, 0, mSettings.interstitialSeconds};
    } else {
        CloseFullScreen(AdKind::Interstitial, RewardedResult::Finished);
    }
}

void AdsService::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        // A failed show posts the result alone; no shown, impression or closed notice goes with
        // it.
        Post(Pending::RewardedResult, AdKind::Rewarded, RewardedResult::Failed);
        return;
    }
    mRewardedLoaded = false;
    mFullScreenUp = true;
    ++mRewardedShown;
    Post(Pending::RewardedShown, AdKind::Rewarded);
    PostImpression(AdKind::Rewarded);
    if (mSettings.mode == AdsAnswerMode::Overlay) {
        mOverlayUp = true;
        mOverlay = AdOverlay{AdKind::Rewarded, 0, mSettings.rewardedSeconds};
    } else {
        // The answer is read here, at show time, so changing it before the next Update doesn't
        // alter this result. Unavailable can't reach this point, as the check above has returned.
        CloseFullScreen(AdKind::Rewarded, mRewardedAnswer == RewardedAnswer::Skipped ? RewardedResult::Skipped
                                                                                     : RewardedResult::Finished);
    }
}

void AdsService::CloseOverlay() {
    if (!mOverlayUp) return;
    // Clearing the flag first makes a second call before the next Update a no-op, so one video
    // can't report two results. With a 3 second length, closing at 2.9 gives Skipped and at 3.0
    // Finished.
    mOverlayUp = false;
    CloseFullScreen(mOverlay.kind, mOverlay.Watched() ? RewardedResult::Finished : RewardedResult::Skipped);
}

// The result is queued ahead of the close, so the rewarded callback runs while mFullScreenUp is
// still set, and another full-screen show from inside it fails. The result is ignored for
// interstitials.
void AdsService::CloseFullScreen(AdKind kind, RewardedResult result) {
    if (kind == AdKind::Rewarded) {
        Post(Pending::RewardedResult, AdKind::Rewarded, result);
        Post(Pending::RewardedClosed, AdKind::Rewarded);
    } else {
        Post(Pending::InterstitialClosed, AdKind::Interstitial);
    }
}

void AdsService::PostImpression(AdKind kind) { Post(Pending::Impression, kind); }

void AdsService::Update(float realSeconds) {
    if (mOverlayUp) mOverlay.shownSeconds += realSeconds;
    if (mBannerLoading) {
        mBannerLoadLeft -= realSeconds;
        if (mBannerLoadLeft <= 0) {
            mBannerLoading = false;
            mBannerLoaded = true;
            Post(Pending::BannerLoaded);
        }
    }
    // Full-screen adverts load only while none is on screen.
    auto advance = [&](float& left, bool& loaded, Pending ready) {
        // A negative countdown means nothing is loading. With loadSeconds 1, two updates of 0.5
        // bring it to 0, which marks the advert loaded and parks the countdown at -1 so the ready
        // notice is posted once.
        if (left < 0 || mFullScreenUp) return;
        left -= realSeconds;
        if (left <= 0) {
            left = -1;
            loaded = true;
            Post(ready);
        }
    };
    // Without fill the request never comes back with an advert.
    if (mSettings.interstitialFill) advance(mInterstitialLoadLeft, mInterstitialLoaded, Pending::InterstitialReady);
    advance(mRewardedLoadLeft, mRewardedLoaded, Pending::RewardedReady);

    if (mQueue.empty()) return;
    // What handlers post while these are delivered waits for the next Update.
    mDelivering.swap(mQueue);
    for (const Notice& notice : mDelivering) Deliver(notice);
    mDelivering.clear();
}

void AdsService::Deliver(const Notice& notice) {
    switch (notice.what) {
        case Pending::Initialized: OnInitialized.Raise(); break;
        case Pending::BannerLoaded: OnBannerLoaded.Raise(); break;
        case Pending::BannerFailed: OnBannerFailed.Raise(notice.message); break;
        case Pending::InterstitialReady: OnInterstitialReady.Raise(); break;
        case Pending::InterstitialShown: OnInterstitialShown.Raise(); break;
        // State is updated before the event is raised, so handlers already see the screen as free.
        // The reload countdown first moves in the next Update, because this one has advanced its
        // countdowns already.
        case Pending::InterstitialClosed:
            mFullScreenUp = false;
            mInterstitialLoadLeft = mSettings.loadSeconds;
            OnInterstitialClosed.Raise();
            break;
        case Pending::InterstitialFailed: OnInterstitialFailed.Raise(notice.message); break;
        case Pending::RewardedReady: OnRewardedReady.Raise(); break;
        case Pending::RewardedShown: OnRewardedShown.Raise(); break;
        case Pending::RewardedResult:
            if (mRewardedCallback) mRewardedCallback(notice.result);
            break;
        case Pending::RewardedClosed:
            mFullScreenUp = false;
            mRewardedLoadLeft = mSettings.loadSeconds;
            OnRewardedClosed.Raise();
            break;
        case Pending::Impression: {
            AdImpression impression;
            impression.kind = notice.kind;
            impression.adUnit = AdKindName(notice.kind);
            impression.adNetwork = "simulated";
            switch (notice.kind) {
                case AdKind::Banner:
                    impression.instanceName = "simulated_banner";
                    impression.revenue = mSettings.bannerRevenue;
                    break;
                case AdKind::Interstitial:
                    impression.instanceName = "simulated_interstitial";
                    impression.revenue = mSettings.interstitialRevenue;
                    break;
                case AdKind::Rewarded:
                    impression.instanceName = "simulated_rewarded_video";
                    impression.revenue = mSettings.rewardedRevenue;
                    break;
            }
            OnImpression.Raise(impression);
            break;
        }
    }
}

}  // namespace pm
