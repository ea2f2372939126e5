/*
 * Turns each progress report into one Append on the shared event log, under this service's name;
 * the level is passed as its own argument, while a transaction's type, amount, balance and source
 * go in as parameters.
 */
#include "platform/services/analytics_service.h"

namespace pm {

void AnalyticsService::LevelStarted(int level) { mLog.Append(mName, kLevelStarted, level, {}); }

void AnalyticsService::LevelCompleted(int level) { mLog.Append(mName, kLevelCompleted, level, {}); }

void AnalyticsService::Event(std::string_view name, int level, const EventParams& params) {
    mLog.Append(mName, name, level, params);
}

void AnalyticsService::Transaction(std::string_view type, int level, int64_t amount, int64_t balance,
                                   std::string_view source) {
    mLog.Append(mName, kTransaction, level,
                {{"type", type}, {"amount", amount}, {"balance", balance}, {"source", source}});
}

}  // namespace pm
