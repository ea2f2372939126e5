/*
 * Reports advert revenue and rewarded-video milestones to the crash-reporting service through a
 * single registered instance, held in a file-level weak reference. Awake claims that slot and
 * starts the dependency check; Initialize runs the check again and moves the subscriptions to the
 * given hub's sources. From then on impressions go straight to the log, while a finished rewarded
 * video first updates the player's stored count and then tests it against the milestone list.
 * Destruction undoes both halves: the registered instance gives up the slot and cancels pending
 * checks, and any instance drops its subscriptions.
 */
#include "ads/firebase_manager.h"

#include <algorithm>
#include <string>

#include "ads/ads_manager.h"
#include "ads/custom_event_constants.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"

namespace pm {

namespace {

// The registered instance; only ever answered for its own world.
Weak<FirebaseManager> sInstance;

FirebaseManager* RegisteredIn(const World& world) {
    FirebaseManager* firebase = sInstance.Get();
    return firebase && &firebase->GetWorld() == &world ? firebase : nullptr;
}

}  // namespace

// Only the base part is copied: the atomic mApp has no copy of its own, and a copy starts without
// app, hub or subscriptions, so destroying it cannot unsubscribe the original.
FirebaseManager::FirebaseManager(const FirebaseManager& other) : CustomBehaviour(other) {}

FirebaseManager::~FirebaseManager() = default;

// Inactive objects are searched too, so an instance that has not registered itself is found rather
// than doubled.
FirebaseManager* FirebaseManager::Find(World& world) {
    if (FirebaseManager* firebase = RegisteredIn(world)) return firebase;
    return world.FindObjectOfType<FirebaseManager>(/*includeInactive=*/true);
}

FirebaseManager& FirebaseManager::Instance(World& world) {
    if (FirebaseManager* firebase = Find(world)) {
        // An instance found by the search takes the slot at once, so the next call skips the
        // search; its own Awake accepts this, since it gives way only to a different instance.
        if (!RegisteredIn(world)) sInstance = firebase;
        return *firebase;
    }
    // Outside every scene: a scene change leaves it alone.
    return world.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
}

bool FirebaseManager::IsRegistered() const { return sInstance.Get() == this; }

void FirebaseManager::Awake() {
    // A duplicate leaves before it registers or connects. Its OnDestroy then finds it unregistered
    // and leaves the slot and the first instance's pending check alone.
    if (FirebaseManager* registered = RegisteredIn(GetWorld()); registered && registered != this) {
        GetWorld().Destroy(Object());
        return;
    }
    sInstance = this;
    // The first connection turns the service's debug log on whatever the answer.
    Connect(/*debugLogEitherWay=*/true);
}

CrashReportingService* FirebaseManager::Service() const { return GetWorld().GetServices().crashReporting; }

void FirebaseManager::Connect(bool debugLogEitherWay) {
    CrashReportingService* service = Service();
    if (!service) return;
    // Runs on the service's worker thread: store, set the level, log; nothing else.
    service->CheckAndFixDependenciesAsync([this, service, debugLogEitherWay](DependencyStatus status) {
        // The flag matters only on failure: "available" always sets the debug level, any other
        // status sets it only for the call from Awake. App stays as it was when the check fails.
        if (status == DependencyStatus::Available) {
            mApp.store(service->DefaultApp());
            service->SetLogLevel(LogLevel::Debug);
            return;
        }
        // A string_view need not end in a zero, so the length is passed along with the text.
        const std::string_view name = DependencyStatusName(status);
        LogErrorF("Could not resolve all Firebase dependencies: %.*s", static_cast<int>(name.size()), name.data());
        if (debugLogEitherWay) service->SetLogLevel(LogLevel::Debug);
    });
}

void FirebaseManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    Connect(/*debugLogEitherWay=*/false);
    // This has to come before the new subscriptions, because mImpressionsFrom and mRewardsFrom
    // remember one source each; overwriting them first would leave the old source subscribed for
    // good.
    Unsubscribe();  // a second scene's hub takes over from the first
    if (AdsService* ads = GetWorld().GetServices().ads) {
        ads->OnImpression.Subscribe(this, &FirebaseManager::OnImpressionTrackedEvent);
        mImpressionsFrom = ads;
    }
    if (gameManager && gameManager->AdsManager) {
        gameManager->AdsManager->OnRewardedSuccess.Subscribe(this, &FirebaseManager::OnRewardedSuccess);
        mRewardsFrom = gameManager->AdsManager;
    }
}

// Unsubscribes from the remembered sources, not from whatever the hub or world offers now.
// Clearing both makes a repeated call harmless. The ads manager is held weakly and may be gone
// already; the ads service is a plain pointer and has to outlive the subscription.
void FirebaseManager::Unsubscribe() {
    if (mImpressionsFrom) mImpressionsFrom->OnImpression.Unsubscribe(this, &FirebaseManager::OnImpressionTrackedEvent);
    mImpressionsFrom = nullptr;
    if (AdsManager* ads = mRewardsFrom.Get())
        ads->OnRewardedSuccess.Unsubscribe(this, &FirebaseManager::OnRewardedSuccess);
    mRewardsFrom.Reset();
}

void FirebaseManager::OnDestroy() {
    if (IsRegistered()) {
        sInstance.Reset();
        // No answer may reach this object once it is gone.
        if (CrashReportingService* service = Service()) service->CancelChecks();
    }
    Unsubscribe();
}

void FirebaseManager::OnImpressionTrackedEvent(const AdImpression& impression) {
    // Both events carry a value, so an impression without revenue is dropped instead of being
    // logged as zero.
    if (!impression.hasRevenue) return;
    CrashReportingService* service = Service();
    if (!service) return;
    const EventParams params = {{"ad_platform", "ironSource"},
                                {"ad_source", impression.adNetwork},
                                {"ad_unit_name", impression.instanceName},
                                {"ad_format", impression.adUnit},
                                {"value", impression.revenue},
                                {"currency", "USD"}};
    service->LogEvent(FirebaseEventConstants::AD_IMPRESSION, params);
    service->LogEvent(FirebaseEventConstants::CUSTOM_AD_IMPRESSION, params);
}

void FirebaseManager::OnRewardedSuccess() {
    GameManager* hub = mHub.Get();
    if (!hub || !hub->PlayerManager) return;
    // The update comes before the check; the other way round the check would see the count without
    // this video and report each milestone one video late.
    hub->PlayerManager->UpdateWatchedRewardedCount();
    CheckWatchedRewardedCount();
}

void FirebaseManager::CheckWatchedRewardedCount() {
    GameManager* hub = mHub.Get();
    if (!hub || !hub->PlayerManager) return;
    const int count = hub->PlayerManager->GetWatchedRewardedCount();
    const auto& levels = Constants::FirebaseEventLevels;
    // Matches exactly rather than "at least": with levels 5 and 10, a count of 5 sends the event
    // and 6 to 9 send nothing. Calling this again with the count still at 5 would send it again,
    // so it belongs once after each update.
    if (std::find(levels.begin(), levels.end(), count) != levels.end()) SendWatchedRewardedEvent();
}

void FirebaseManager::SendWatchedRewardedEvent() {
    GameManager* hub = mHub.Get();
    CrashReportingService* service = Service();
    if (!service || !hub || !hub->PlayerManager) return;
    service->LogEvent(FirebaseEventConstants::WATCHED_REWARDED,
                      {{CustomEventParams::COUNT, hub->PlayerManager->GetWatchedRewardedCount()}});
}

}  // namespace pm
