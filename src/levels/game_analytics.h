// The analytics calls of galaxies and boosters. Until the analytics service is in the game each
// call is one log line, so a tester can follow the funnel in the log.
#pragma once

#include <string_view>

#include "boosters/booster_type.h"

namespace pm {

// A new galaxy was opened; `newMapLevel` is its index.
void SendNewAreaUnlockEvent(int newMapLevel);
// One of the booster funnel events ("booster_popup_opened", "booster_button_claimed", ...)
// with the booster, its level and the price it was announced at.
void SendBoosterEvent(std::string_view eventName, BoosterType type, int level, int price);
// A coin payment (negative) and what it paid for, e.g. "Booster_SpeedUp".
void SendMoneyTransaction(int amount, std::string_view source);

}  // namespace pm
