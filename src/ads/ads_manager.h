// AdsManager: the game's one door to advertising. It shows the banner and reports its height so
// the interface leaves room for it, shows an interstitial on a repeating game-time timer whose
// first interval adds up across launches, and shows rewarded videos on request, calling back on
// success. Every "pay with a video" price goes through ShowRewarded.
//
// One instance lives for the whole run, outside any scene, so it survives scene changes:
//
//   AdsManager& ads = AdsManager::Instance(world);   // found or created
//   ads.ShowRewarded([this] { GrantBooster(); });
//
// The mediation service is the world's AdsService (services.h); without one every request is
// dropped and rewarded videos are "not ready". Log lines start with "AdsManager : ".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/services/ads_service.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"

namespace pm {

class RemoteConfigManager;
class World;

class AdsManager final : public CustomBehaviour {
    PM_COMPONENT(AdsManager)
public:
    // The remote-configuration key that carries the mediation application key (9 lower-case
    // hexadecimal digits). The key is a setting, never built into the game.
    static constexpr const char* kAppKeySetting = "AdsAppKey";
    // Banner heights in density-independent units.
    static constexpr float kBannerHeightAndroid = 62, kBannerHeightIos = 54;

    AdsManager() = default;
    AdsManager(const AdsManager& other);
    ~AdsManager() override;

    // The registered instance of `world`; else the first one found in it; else a new object
    // "AdsManager" with one, outside every scene.
    static AdsManager& Instance(World& world);
    // The registered or first instance of `world`, or null (never creates one).
    static AdsManager* Find(World& world);

    // When true (the default) Log writes to the debug log.
    bool IsDebugModeOn = true;

    // The application key handed to the service when this instance registers. Empty: read from
    // the remote setting kAppKeySetting at that moment.
    const std::string& AppKey() const { return mAppKey; }
    void SetAppKey(std::string appKey) { mAppKey = std::move(appKey); }

    // Start-up step 4: lets a banner that loads be shown, starts the interstitial countdown.
    void Initialize(GameManager* gameManager) override;

    // Banner.
    void ShowBanner();  // only with a loaded banner and the remote "IsBannerOn"
    void HideBanner();  // only with a loaded banner
    void LoadBanner();
    // Pixels to keep free at the bottom of the screen: safe-area bottom + banner height.
    float CalculatedBannerHeight() const { return mCalculatedBannerHeight; }
    bool IsBannerLoaded() const { return mIsBannerLoaded; }
    static int CalculateBannerHeightAndroid(float dpi);
    static int CalculateBannerHeightIos(float dpi);

    // Interstitial countdown (game time: it stands still while the game is paused).
    void ShowInterstitial();
    void RestartInterstitialTimer();
    int GetInterstitialTimer();  // seconds
    // Seconds left of the first interval (summed over launches) and whether it is over.
    bool CheckRemainingFirstInterstitialTime(int& remaining) const;
    // Adds the whole real seconds since the app started to the stored "InterstitialTimer".
    void SaveTime();
    bool IsFirstInterstitialTimerEnded() const { return mIsFirstInterstitialTimerEnded; }
    // The running countdown (paused while a rewarded video is up).
    const TweenHandle& InterstitialTimer() const { return mInterstitialTimerTween; }

    // Rewarded videos. Always true: availability is checked inside ShowRewarded.
    bool IsRewardedReadyToShow() const { return true; }
    // Shows a rewarded video; `onSuccess` runs when it is watched to the end, `onCancel` when it
    // is skipped, fails or is not available (after "Ads not ready..." is shown).
    void ShowRewarded(std::function<void()> onSuccess, std::function<void()> onCancel = {});

    // The application quits: the first interval's progress is kept for the next launch.
    void OnApplicationQuit();

    Event<> OnRewardedSuccess;    // after every finished rewarded video
    Event<float> OnBannerShowed;  // pixels
    Event<> OnBannerHided;

    // The mediation's notifications.
    void OnBrindleAdsSdkInitializedEvent();
    void OnBrindleAdsAdLoadedEvent();
    void OnBrindleAdsAdFailedEvent(std::string_view ErrorMessage);
    void OnBrindleAdsInterstitialDismissedEvent();
    void OnBrindleAdsRewardedVideoClosedEvent();
    void RewardedAdResultCallback(RewardedResult result);
    void OnInterstitialAdOpenedEvent();
    void OnInterstitialAdClosedEvent();
    void OnRewardedVideoAdOpenedEvent();
    void OnRewardedVideoAdClosedEvent();

    // "AdsManager : " + text to the debug log, when IsDebugModeOn.
    void Log(std::string_view textLog) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AdsService* Service() const;
    const RemoteConfigManager* Remote() const;
    GameManager* Hub() const { return mHub.Get(); }
    bool IsRegistered() const;
    void Register();
    void ShowAdsNotReadyMessage();

    std::string mAppKey;
    bool mCanBannerShow = false;
    bool mIsBannerLoaded = false;
    float mCalculatedBannerHeight = 0;
    TweenHandle mInterstitialTimerTween;
    bool mIsFirstInterstitialTimerEnded = false;
    std::function<void()> mOnRewardedSuccessCallBack;
    std::function<void()> mOnRewarderCancelCallBack;
    Weak<GameManager> mHub;               // the game scene's hub dies before this does
    AdsService* mSubscribedTo = nullptr;  // the service this instance subscribed to
};

}  // namespace pm
