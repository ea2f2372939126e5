/*
 * Writes each analytics call to the log as one info line and keeps no state.
 */
#include "levels/game_analytics.h"

#include <string>

#include "platform/base/log.h"

namespace pm {

void SendNewAreaUnlockEvent(int newMapLevel) { LogInfoF("Analytics: new area unlocked %d", newMapLevel); }

void SendBoosterEvent(std::string_view eventName, BoosterType type, int level, int price) {
    // A string_view need not end in a zero byte, which %s requires, hence the temporary strings.
    LogInfoF("Analytics: %s type=%s level=%d price=%d", std::string(eventName).c_str(),
             std::string(BoosterTypeName(type)).c_str(), level, price);
}

void SendMoneyTransaction(int amount, std::string_view source) {
    LogInfoF("Analytics: money transaction %d %s", amount, std::string(source).c_str());
}

}  // namespace pm
