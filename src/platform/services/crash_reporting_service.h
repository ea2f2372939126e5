// CrashReportingService: the crash-reporting and analytics service. Before it is used the game
// asks it to check (and fix) what it depends on; the answer comes later, on a worker thread.
// Its events become lines of the event log (event_log.h) under this service's name:
//
//   crash.CheckAndFixDependenciesAsync([this](DependencyStatus status) {   // on a worker thread
//       if (status == DependencyStatus::Available) mApp = crash.DefaultApp();
//   });
//   crash.LogEvent("watched_rewarded", {{"count", 5}});
//     -> {"t":..,"service":"firebase","name":"watched_rewarded","params":{"count":5}}
//
// Events are accepted whether or not the check has answered. The host drives the service once
// per frame with real seconds (Update): a check answers AnswerSeconds after it was asked, and
// the worker that delivered it is joined at the next Update, so in the simulator the answer
// always lands in the same frame. The callback must only store, set the log level and log.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/event_log.h"

namespace pm {

enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdaterequired = 6,
    UnavailableOther = 7,
};
// "Available", "UnavailableDisabled", ...; "" for anything else.
std::string_view DependencyStatusName(DependencyStatus status);

// The connected service, handed out once the dependencies are available.
struct CrashReportingApp {
    std::string name = "[DEFAULT]";
};

class CrashReportingService {
public:
    struct Settings {
        float answerSeconds = 0.25f;  // real seconds from the request to its answer
        DependencyStatus answer = DependencyStatus::Available;
    };

    explicit CrashReportingService(EventLog& log, std::string serviceName = "firebase");
    CrashReportingService(EventLog& log, std::string serviceName, Settings settings);
    ~CrashReportingService();  // waits for a worker still delivering; drops unanswered checks
    CrashReportingService(const CrashReportingService&) = delete;
    CrashReportingService& operator=(const CrashReportingService&) = delete;

    // Asynchronous: `onDone` runs on a worker thread, never inside this call.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
    CrashReportingApp* DefaultApp() { return &mApp; }

    // Any thread.
    void SetLogLevel(LogLevel level) { mLogLevel.store(level); }
    LogLevel GetLogLevel() const { return mLogLevel.load(); }

    // Main thread.
    void LogEvent(std::string_view name, const EventParams& params);

    // Host side, main thread.
    void Update(float realSeconds);
    // Drops the checks that have not answered and waits for one being delivered: after this
    // no callback runs (a caller that goes away first calls it).
    void CancelChecks();
    void SetAnswer(DependencyStatus answer) { mSettings.answer = answer; }
    int ChecksAnswered() const { return mAnswered; }

private:
    struct Check {
        float secondsLeft;
        std::function<void(DependencyStatus)> onDone;
    };
    void JoinWorkers();

    EventLog& mLog;
    std::string mName;
    Settings mSettings;
    CrashReportingApp mApp;
    std::atomic<LogLevel> mLogLevel{LogLevel::Info};
    std::vector<Check> mChecks;
    std::vector<std::thread> mWorkers;
    int mAnswered = 0;
};

}  // namespace pm
