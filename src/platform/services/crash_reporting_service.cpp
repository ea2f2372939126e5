/*
 * Answers dependency checks after a delay and writes named events to the log. A check waits in
 * mChecks while Update counts it down; when its time is up the callback runs on a worker thread,
 * or inline in the browser build, and the next Update joins that worker first. CancelChecks, which
 * the destructor also runs, drops waiting checks without calling them and waits for callbacks
 * already started.
 */
#include "platform/services/crash_reporting_service.h"

namespace pm {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "";
}

CrashReportingService::CrashReportingService(EventLog& log, std::string serviceName)
    : CrashReportingService(log, std::move(serviceName), Settings{}) {}

CrashReportingService::CrashReportingService(EventLog& log, std::string serviceName, Settings settings)
    : mLog(log), mName(std::move(serviceName)), mSettings(settings) {}

CrashReportingService::~CrashReportingService() { CancelChecks(); }

void CrashReportingService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    // Only queues the check: even with a zero delay the callback waits for the next Update.
    mChecks.push_back(Check{mSettings.answerSeconds, std::move(onDone)});
}

void CrashReportingService::LogEvent(std::string_view name, const EventParams& params) {
    mLog.Append(mName, name, std::nullopt, params);
}

void CrashReportingService::JoinWorkers() {
    // Blocks until each started callback returns, so a slow one holds up the caller's frame.
    for (std::thread& worker : mWorkers) worker.join();
    mWorkers.clear();
}

void CrashReportingService::Update(float realSeconds) {
    // Last frame's answers are in by now: the same frame every run.
    JoinWorkers();
    // The index moves on only when a check stays, since erasing slides the next one into place.
    // With 0.1 and 0.5 seconds left, Update(0.2) answers the first and leaves the second at index
    // 0 with 0.3.
    for (size_t i = 0; i < mChecks.size();) {
        Check& check = mChecks[i];
        check.secondsLeft -= realSeconds;
        if (check.secondsLeft > 0) {
            ++i;
            continue;
        }
        const DependencyStatus answer = mSettings.answer;
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: the answer comes here, on the page's thread, still
        // never inside the call that asked.
        std::function<void(DependencyStatus)> onDone = std::move(check.onDone);
        // The check is removed before its callback runs, because a callback that asks again grows
        // mChecks and could invalidate `check`.
        ++mAnswered;
        mChecks.erase(mChecks.begin() + static_cast<std::ptrdiff_t>(i));
        if (onDone) onDone(answer);
#else
        // The worker owns the callback and a copy of the answer, so the check can be erased while
        // it runs.
        mWorkers.emplace_back([onDone = std::move(check.onDone), answer] {
            if (onDone) onDone(answer);
        });
        ++mAnswered;
        mChecks.erase(mChecks.begin() + static_cast<std::ptrdiff_t>(i));
#endif
    }
}

void CrashReportingService::CancelChecks() {
    mChecks.clear();
    JoinWorkers();
}

}  // namespace pm
