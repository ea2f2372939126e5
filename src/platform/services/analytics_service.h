// AnalyticsService: the publisher's analytics, as the game reports progress to it: level
// started and completed, named events with parameters, and money transactions. With no network
// behind it every call becomes one line of the event log (event_log.h), under this service's
// name:
//
//   analytics.Event("clicker", level, {{"map_level", 0}, {"count", 10}});
//     -> {"t":..,"service":"publisher","name":"clicker","level":3,"params":{"map_level":0,"count":10}}
//   analytics.Transaction("Money", level, -500, 700, "Booster_SpeedUp");
//     -> {..,"name":"transaction","level":3,"params":{"type":"Money","amount":-500,"balance":700,"source":"Booster_SpeedUp"}}
//   analytics.LevelStarted(4);
//     -> {..,"name":"level_started","level":4,"params":{}}
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/event_log.h"

namespace pm {

class AnalyticsService {
public:
    static constexpr const char* kLevelStarted = "level_started";
    static constexpr const char* kLevelCompleted = "level_completed";
    static constexpr const char* kTransaction = "transaction";

    // `serviceName` is what the log's "service" field reads.
    explicit AnalyticsService(EventLog& log, std::string serviceName = "publisher")
        : mLog(log), mName(std::move(serviceName)) {}
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    void LevelStarted(int level);
    void LevelCompleted(int level);
    void Event(std::string_view name, int level, const EventParams& params);
    // `amount` is negative for a payment; `balance` is the money after it.
    void Transaction(std::string_view type, int level, int64_t amount, int64_t balance, std::string_view source);

    const std::string& Name() const { return mName; }

private:
    EventLog& mLog;
    std::string mName;
};

}  // namespace pm
