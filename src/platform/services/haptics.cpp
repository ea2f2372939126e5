#include "platform/services/haptics.h"

#include <algorithm>

#include "platform/world/world.h"

namespace pm {

std::string_view HapticTypeName(HapticTypes type) {
    switch (type) {
        case HapticTypes::LightImpact: return "LightImpact";
        case HapticTypes::MediumImpact: return "MediumImpact";
        case HapticTypes::Warning: return "Warning";
        case HapticTypes::Failure: return "Failure";
        case HapticTypes::MAX: break;
    }
    return "";
}

HapticsService::HapticsService(size_t recordCapacity) : mCapacity(std::max<size_t>(recordCapacity, 1)) {
    // The whole record up front: a busy field plays haptics for every picture made, and a
    // steady frame must not be the one that grows the record.
    mPlayed.reserve(mCapacity);
}

void HapticsService::Play(HapticTypes pattern) {
    const std::string_view name = HapticTypeName(pattern);
    if (name.empty()) return;
    Record(name);
    OnPattern(pattern);
}

void HapticsService::Vibrate() {
    Record(kPlainVibrationName);
    OnVibrate();
}

void HapticsService::ClearRecord() {
    mPlayed.clear();
    mTotalPlayed = 0;
}

void HapticsService::Record(std::string_view name) {
    // Drop the oldest half at once so trimming stays cheap per call.
    if (mPlayed.size() >= mCapacity) {
        const size_t drop = std::max<size_t>(mCapacity / 2, 1);
        mPlayed.erase(mPlayed.begin(), mPlayed.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    mPlayed.push_back(HapticRecord{name, mClock ? mClock->unscaledTime : 0.0});
    ++mTotalPlayed;
}

}  // namespace pm
