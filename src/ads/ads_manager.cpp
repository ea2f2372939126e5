/*
 * Runs the banner, interstitial and rewarded adverts on top of the world's AdsService. On Awake an
 * instance registers, subscribes to the service and hands it the application key; OnDestroy undoes
 * the subscriptions. Initialize supplies the hub, through which remote settings are read and the
 * game is paused, and starts the interstitial countdown. That countdown re-arms itself after
 * firing and restarts when an advert closes, while the played time behind the first interval is
 * kept in the key-value store. Without a hub, built-in defaults stand in for the remote settings.
 */
#include "ads/ads_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "config/default_config_values.h"
#include "config/remote_config_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/base/float_chars.h"
#include "platform/base/log.h"
#include "platform/services/input.h"
#include "platform/services/key_value_store.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"

namespace pm {

namespace {

// The registered instance; only ever answered for its own world.
Weak<AdsManager> sInstance;

// An instance from another world counts as none. If a second world registers its own, the first
// gets null here and Find falls back to searching its objects.
AdsManager* RegisteredIn(const World& world) {
    AdsManager* ads = sInstance.Get();
    return ads && &ads->GetWorld() == &world ? ads : nullptr;
}

}  // namespace

// A copy takes only the two settings. Subscriptions, countdown, callbacks and banner state start
// empty, so the copy has to register for itself.
AdsManager::AdsManager(const AdsManager& other)
    : CustomBehaviour(other), IsDebugModeOn(other.IsDebugModeOn), mAppKey(other.mAppKey) {}

AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Find(World& world) {
    if (AdsManager* ads = RegisteredIn(world)) return ads;
    return world.FindObjectOfType<AdsManager>(/*includeInactive=*/true);
}

AdsManager& AdsManager::Instance(World& world) {
    if (AdsManager* ads = Find(world)) {
        // Only the pointer is set here. The subscriptions wait for Awake, which finds itself
        // already registered and goes on to Register.
        if (!RegisteredIn(world)) sInstance = ads;
        return *ads;
    }
    // Outside every scene: a scene change leaves it alone.
    return world.CreateObject("AdsManager").AddComponent<AdsManager>();
}

void AdsManager::Awake() {
    // A second instance in the same world removes its whole object. It returns before Register, so
    // mSubscribedTo stays null and its OnDestroy leaves the service and the first instance's
    // registration alone.
    if (AdsManager* registered = RegisteredIn(GetWorld()); registered && registered != this) {
        GetWorld().Destroy(Object());
        return;
    }
    Register();
}

bool AdsManager::IsRegistered() const { return sInstance.Get() == this; }

void AdsManager::Register() {
    sInstance = this;
    AdsService* service = Service();
    if (!service) return;
    // Remembered so that OnDestroy unsubscribes from this same service even if the world's
    // services have changed by then.
    mSubscribedTo = service;
    // Subscribed before Initialize below, so a notification raised during that call is not missed.
    service->OnInitialized.Subscribe(this, &AdsManager::OnBrindleAdsSdkInitializedEvent);
    service->OnBannerLoaded.Subscribe(this, &AdsManager::OnBrindleAdsAdLoadedEvent);
    service->OnBannerFailed.Subscribe(this, &AdsManager::OnBrindleAdsAdFailedEvent);
    service->OnInterstitialClosed.Subscribe(this, &AdsManager::OnBrindleAdsInterstitialDismissedEvent);
    service->OnRewardedClosed.Subscribe(this, &AdsManager::OnBrindleAdsRewardedVideoClosedEvent);
    // A key set through SetAppKey before registration wins over the remote setting.
    if (mAppKey.empty()) {
        if (const RemoteConfigService* remote = GetWorld().GetServices().remoteConfig) {
            mAppKey = remote->GetText(kAppKeySetting, "");
        }
    }
    service->Initialize(mAppKey);
    // The callback holds a bare this, so it also carries the object's id and checks that before
    // touching any member.
    ObjectId life = Id();
    service->SetRewardedResultCallback([this, life](RewardedResult result) {
        if (life.IsAlive()) RewardedAdResultCallback(result);
    });
    service->OnInterstitialShown.Subscribe(this, &AdsManager::OnInterstitialAdOpenedEvent);
    service->OnInterstitialClosed.Subscribe(this, &AdsManager::OnInterstitialAdClosedEvent);
    service->OnRewardedShown.Subscribe(this, &AdsManager::OnRewardedVideoAdOpenedEvent);
    service->OnRewardedClosed.Subscribe(this, &AdsManager::OnRewardedVideoAdClosedEvent);
}

void AdsManager::OnDestroy() {
    // The countdown's callback captures this, so it must not fire after the component is gone.
    mInterstitialTimerTween.Kill();
    // A duplicate being destroyed must not clear the registration of the instance that stays.
    if (IsRegistered()) sInstance.Reset();
    AdsService* service = mSubscribedTo;
    if (!service) return;
    mSubscribedTo = nullptr;
    service->OnInitialized.Unsubscribe(this, &AdsManager::OnBrindleAdsSdkInitializedEvent);
    service->OnBannerLoaded.Unsubscribe(this, &AdsManager::OnBrindleAdsAdLoadedEvent);
    service->OnBannerFailed.Unsubscribe(this, &AdsManager::OnBrindleAdsAdFailedEvent);
    service->OnInterstitialClosed.Unsubscribe(this, &AdsManager::OnBrindleAdsInterstitialDismissedEvent);
    service->OnRewardedClosed.Unsubscribe(this, &AdsManager::OnBrindleAdsRewardedVideoClosedEvent);
    service->SetRewardedResultCallback({});
    service->OnInterstitialShown.Unsubscribe(this, &AdsManager::OnInterstitialAdOpenedEvent);
    service->OnInterstitialClosed.Unsubscribe(this, &AdsManager::OnInterstitialAdClosedEvent);
    service->OnRewardedShown.Unsubscribe(this, &AdsManager::OnRewardedVideoAdOpenedEvent);
    service->OnRewardedClosed.Unsubscribe(this, &AdsManager::OnRewardedVideoAdClosedEvent);
}

AdsService* AdsManager::Service() const { return GetWorld().GetServices().ads; }

// Null before Initialize and after the hub has died; callers then use DefaultConfigValues.
const RemoteConfigManager* AdsManager::Remote() const {
    GameManager* hub = Hub();
    return hub ? hub->RemoteConfigManager : nullptr;
}

void AdsManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    // Until this is set, a banner that finishes loading is hidden instead of shown.
    mCanBannerShow = true;
    RestartInterstitialTimer();
}

void AdsManager::Log(std::string_view textLog) const {
    if (!IsDebugModeOn) return;
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    LogInfoF("AdsManager : %.*s", static_cast<int>(textLog.size()), textLog.data());
}

// --- Banner ---------------------------------------------------------------------------------

int AdsManager::CalculateBannerHeightAndroid(float dpi) {
    // Density-independent units are pixels at 160 dpi: at 320 dpi the banner is 320 / 160 * 62 =
    // 124 pixels high.
    return static_cast<int>(std::lround(dpi / 160.0f * kBannerHeightAndroid));
}

// The same scaling with the iOS height: 320 dpi gives 108 pixels.
int AdsManager::CalculateBannerHeightIos(float dpi) {
    return static_cast<int>(std::lround(dpi / 160.0f * kBannerHeightIos));
}

void AdsManager::OnBrindleAdsSdkInitializedEvent() {
    Log("Banner Loading Start");
    LoadBanner();
}

void AdsManager::LoadBanner() {
    if (AdsService* service = Service()) service->LoadBanner();
}

void AdsManager::OnBrindleAdsAdLoadedEvent() {
    Log("Banner Loaded");
    mIsBannerLoaded = true;
    // Our hosts present themselves as Android devices: 62 units.
    const ScreenInfo* screen = GetWorld().GetServices().screen;
    // Without screen information the scale is 1 and the safe area 0, which gives 62 pixels. The
    // height is stored before ShowBanner, which sends it to its listeners.
    const float dpi = screen ? screen->dpi : 160.0f;
    const float safeBottom = screen ? screen->SafeAreaOrFull().y : 0.0f;
    mCalculatedBannerHeight = safeBottom + static_cast<float>(CalculateBannerHeightAndroid(dpi));
    if (mCanBannerShow) {
        ShowBanner();
    } else {
        HideBanner();
    }
}

void AdsManager::OnBrindleAdsAdFailedEvent(std::string_view ErrorMessage) {
    Log(std::string(" Banner Not Loaded: Error").append(ErrorMessage));
}

void AdsManager::ShowBanner() {
    const RemoteConfigManager* remote = Remote();
    const bool bannerOn = remote ? remote->IsBannerOn() : DefaultConfigValues::IS_BANNER_ON;
    if (!mIsBannerLoaded || !bannerOn) return;
    if (AdsService* service = Service()) service->ShowBanner();
    OnBannerShowed.Raise(mCalculatedBannerHeight);
    Log("Banner Showed");
}

void AdsManager::HideBanner() {
    if (!mIsBannerLoaded) return;
    if (AdsService* service = Service()) service->HideBanner();
    OnBannerHided.Raise();
}

// --- Interstitial ---------------------------------------------------------------------------

bool AdsManager::CheckRemainingFirstInterstitialTime(int& remaining) const {
    const RemoteConfigManager* remote = Remote();
    const int first = remote ? remote->GetFirstInterstitialTimer() : DefaultConfigValues::FIRST_INTERSTITIAL_TIMER;
    const KeyValueStore* store = GetWorld().GetServices().store;
    int counted = store ? store->GetInt(Constants::INTERSTITIAL_TIMER_KEY, 0) : 0;
    if (counted < 0) counted = 0;  // a damaged record counts as nothing played yet
    // With a first interval of 60 seconds, 45 counted leaves 15 and answers false; 70 counted
    // leaves -10 and answers true, and GetInterstitialTimer then ignores the remainder.
    remaining = first - counted;
    return first < counted;
}

// Not a plain getter: it also refreshes mIsFirstInterstitialTimerEnded, which OnApplicationQuit
// relies on.
int AdsManager::GetInterstitialTimer() {
    int remaining = 0;
    mIsFirstInterstitialTimerEnded = CheckRemainingFirstInterstitialTime(remaining);
    if (!mIsFirstInterstitialTimerEnded) return remaining;
    const RemoteConfigManager* remote = Remote();
    return remote ? remote->GetDefaultInterstitialTimer() : DefaultConfigValues::DEFAULT_INTERSTITIAL_TIMER;
}

void AdsManager::RestartInterstitialTimer() {
    // At most one countdown may run; without this, each restart would add another chain of
    // interstitials.
    mInterstitialTimerTween.Kill();
    const int interval = GetInterstitialTimer();
    mInterstitialTimerTween = GetWorld()
                                  .Tweens()
                                  .DelayedCall(static_cast<float>(interval > 0 ? interval : 0),
                                               [this] {
                                                   // The time is saved before the restart because the
                                                   // restart reads the stored total to choose the next
                                                   // interval.
                                                   ShowInterstitial();
                                                   SaveTime();
                                                   RestartInterstitialTimer();
                                               })
                                  .SetTarget(Id());
    Log("InterstitialTime : " + std::to_string(GetInterstitialTimer()));
}

void AdsManager::ShowInterstitial() {
    const RemoteConfigManager* remote = Remote();
    const bool interstitialOn = remote ? remote->IsInterstitialOn() : DefaultConfigValues::IS_INTERSTITIAL_ON;
    if (!interstitialOn) return;
    char time[32];
    auto end = FloatToChars(time, time + sizeof time, static_cast<float>(GetWorld().GetTime().time)).ptr;
    // The number is appended as a range up to end, so the buffer needs no terminator.
    Log(std::string("Show Interstitial Called ").append(time, end));
    AdsService* service = Service();
    // An advert that isn't ready is skipped, not queued; the next attempt comes with the next
    // countdown.
    if (service && service->IsInterstitialReady()) service->ShowInterstitial();
}

void AdsManager::SaveTime() {
    KeyValueStore* store = GetWorld().GetServices().store;
    if (!store) return;
    // Summed in 64 bits so the addition can't overflow, then capped: 2147483600 + 100 is stored as
    // 2147483647 instead of wrapping to a negative count.
    const long long counted = store->GetInt(Constants::INTERSTITIAL_TIMER_KEY, 0);
    const auto sinceStart = static_cast<long long>(GetWorld().GetTime().RealtimeSinceStartup());
    const long long total = std::min<long long>(counted + sinceStart, INT_MAX);
    store->SetInt(Constants::INTERSTITIAL_TIMER_KEY, static_cast<int>(total));
    store->Flush();
}

void AdsManager::OnApplicationQuit() {
    // Once the first interval is over the stored total no longer affects which interval is chosen,
    // so quitting need not add to it.
    if (!mIsFirstInterstitialTimerEnded) SaveTime();
}

// The next interval counts from the moment the advert closes, not from when it was opened.
void AdsManager::OnBrindleAdsInterstitialDismissedEvent() { RestartInterstitialTimer(); }

void AdsManager::OnInterstitialAdOpenedEvent() {
    if (GameManager* hub = Hub()) hub->PauseGame();
}

void AdsManager::OnInterstitialAdClosedEvent() {
    if (GameManager* hub = Hub()) hub->UnpauseGame();
}

// --- Rewarded -------------------------------------------------------------------------------

void AdsManager::OnRewardedVideoAdOpenedEvent() {
    if (GameManager* hub = Hub()) hub->PauseGame();
    // The pause has to follow the restart, since the restart replaces the tween: a new, full
    // countdown is held still while the video is up.
    RestartInterstitialTimer();
    mInterstitialTimerTween.Pause();
}

void AdsManager::OnRewardedVideoAdClosedEvent() {
    if (GameManager* hub = Hub()) hub->UnpauseGame();
    // Replaces the paused countdown with a running one; merely unpausing the game would leave that
    // tween paused.
    RestartInterstitialTimer();
}

void AdsManager::OnBrindleAdsRewardedVideoClosedEvent() {
    Log("OnBrindleAdsRewardedVideoClosedEvent Event Triggered");
    const RemoteConfigManager* remote = Remote();
    const bool reset = remote ? remote->IsResetInterstitialTimerAfterRewarded()
                              : DefaultConfigValues::IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED;
    if (reset) RestartInterstitialTimer();
}

void AdsManager::ShowRewarded(std::function<void()> onSuccess, std::function<void()> onCancel) {
    Log("ShowRewarded Called");
    AdsService* service = Service();
    if (service && service->IsRewardedVideoAvailable()) {
        // Stored before the video is shown, so that even a result delivered during the call finds
        // this request's callbacks. An empty onCancel also replaces the one from an earlier
        // request.
        mOnRewardedSuccessCallBack = std::move(onSuccess);
        mOnRewarderCancelCallBack = std::move(onCancel);
        service->ShowRewardedVideo();
        return;
    }
    ShowAdsNotReadyMessage();
    // Runs the argument itself; the stored callbacks belong to an earlier request and stay
    // untouched.
    if (onCancel) onCancel();
}

void AdsManager::RewardedAdResultCallback(RewardedResult result) {
    Log(std::string("RewardedAdResultCallback Triggered Result:").append(RewardedResultName(result)));
    switch (result) {
        case RewardedResult::Failed:
        case RewardedResult::Skipped:
            if (mOnRewarderCancelCallBack) mOnRewarderCancelCallBack();
            break;
        case RewardedResult::Finished:
            // The requester's callback runs first, so listeners of OnRewardedSuccess see the game
            // with the reward already handled.
            if (mOnRewardedSuccessCallBack) mOnRewardedSuccessCallBack();
            OnRewardedSuccess.Raise();
            break;
    }
}

void AdsManager::ShowAdsNotReadyMessage() {
    GameManager* hub = Hub();
    if (hub && hub->UIManager) hub->UIManager->ShowBroadcastMessageTo("Ads not ready...", MessageAnimation::Shrink);
}

}  // namespace pm
