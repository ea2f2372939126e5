// HapticsService: the device's vibration motor, as named patterns and plain vibrations.
//
//   world.GetServices().haptics->Play(HapticTypes::LightImpact);
//
// No device back end exists on desktop, web or headless hosts, so the service keeps a record
// of what the game asked for (name, time) and that is all it does; a phone back end would
// derive and drive the motor in the hooks.
//
// Times in the record are real seconds on the clock handed to SetClock (the world's unscaled
// clock); 0 without a clock. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pm {

struct Time;

enum class HapticTypes : int32_t {
    LightImpact = 0,
    MediumImpact = 1,
    Warning = 2,
    Failure = 3,
    MAX = 4,
};

// "LightImpact", "MediumImpact", "Warning", "Failure"; "" for anything else.
std::string_view HapticTypeName(HapticTypes type);

// One entry of the record.
struct HapticRecord {
    std::string_view name;  // a pattern's name, or kPlainVibrationName
    double time = 0;        // real seconds
};

class HapticsService {
public:
    // How a plain device vibration appears in the record.
    static constexpr std::string_view kPlainVibrationName = "Vibrate";
    // Older entries are dropped once the record holds this many (a long headless run).
    static constexpr size_t kDefaultRecordCapacity = 4096;

    explicit HapticsService(size_t recordCapacity = kDefaultRecordCapacity);
    virtual ~HapticsService() = default;
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    // Plays a pattern; MAX and unknown values are ignored.
    void Play(HapticTypes pattern);
    // One plain vibration of the device's standard length.
    void Vibrate();

    // The record, oldest first; at most the capacity's worth of the latest entries.
    const std::vector<HapticRecord>& Played() const { return mPlayed; }
    // Everything played since the last ClearRecord, dropped entries included.
    int64_t TotalPlayed() const { return mTotalPlayed; }
    void ClearRecord();

    // The clock the record's times come from; not owned, may be null.
    void SetClock(const Time* clock) { mClock = clock; }

protected:
    // Device hooks, called after the record is updated.
    virtual void OnPattern(HapticTypes /*pattern*/) {}
    virtual void OnVibrate() {}

private:
    void Record(std::string_view name);

    std::vector<HapticRecord> mPlayed;
    size_t mCapacity;
    int64_t mTotalPlayed = 0;
    const Time* mClock = nullptr;
};

}  // namespace pm
