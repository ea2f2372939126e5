// FirebaseManager: connects the crash-reporting and analytics service at start, forwards every
// advert impression the mediation reports to it as a revenue event, and marks the rewarded
// videos watched: the count is stored with the player's progress, and reaching 5, 10, 15, 20,
// 30, ... 100 sends "watched_rewarded".
//
// One instance lives for the whole run, outside any scene, like the ads manager:
//
//   FirebaseManager& firebase = FirebaseManager::Instance(world);   // found or created
//
// The dependency check answers on a worker thread; its answer only stores App, sets the
// service's log level and logs. Events sent before it answered go to the service as they come.
#pragma once

#include <atomic>

#include "core/custom_behaviour.h"
#include "platform/services/ads_service.h"
#include "platform/services/crash_reporting_service.h"
#include "platform/world/weak.h"

namespace pm {

class World;
class AdsManager;

class FirebaseManager final : public CustomBehaviour {
    PM_COMPONENT(FirebaseManager)
public:
    FirebaseManager() = default;
    FirebaseManager(const FirebaseManager& other);
    ~FirebaseManager() override;

    // The registered instance of `world`; else the first one found in it; else a new object
    // "FirebaseManager" with one, outside every scene.
    static FirebaseManager& Instance(World& world);
    static FirebaseManager* Find(World& world);

    // The connected service once its dependencies answered "available"; null until then.
    CrashReportingApp* App() const { return mApp.load(); }

    // Start-up step 1: connects again and listens for impressions and finished rewarded videos.
    void Initialize(GameManager* gameManager) override;

    void OnImpressionTrackedEvent(const AdImpression& impression);
    void OnRewardedSuccess();
    void CheckWatchedRewardedCount();
    void SendWatchedRewardedEvent();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CrashReportingService* Service() const;
    bool IsRegistered() const;
    void Connect(bool debugLogEitherWay);
    void Unsubscribe();

    std::atomic<CrashReportingApp*> mApp{nullptr};  // written by the dependency check's worker
    Weak<GameManager> mHub;
    AdsService* mImpressionsFrom = nullptr;
    Weak<AdsManager> mRewardsFrom;
};

}  // namespace pm
