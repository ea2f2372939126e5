// The browser's vibration motor (navigator.vibrate), where the browser has one: Android
// browsers do, desktop and iOS browsers do not, and there the service only keeps its record.
// Browsers ignore vibration until the player has touched the page once.
#pragma once

#include "platform/services/haptics.h"

namespace pm {

class WebHapticsService final : public HapticsService {
protected:
    void OnPattern(HapticTypes pattern) override;
    void OnVibrate() override;
};

}  // namespace pm
