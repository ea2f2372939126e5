// AttributionService: install attribution. The game tracks an event by its token (a short
// code the attribution dashboard hands out); each becomes one line of the event log:
//
//   attribution.TrackEvent("abc123");
//     -> {"t":..,"service":"attribution","name":"track_event","params":{"token":"abc123"}}
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/services/event_log.h"

namespace pm {

class AttributionService {
public:
    static constexpr const char* kTrackEvent = "track_event";

    explicit AttributionService(EventLog& log, std::string serviceName = "attribution")
        : mLog(log), mName(std::move(serviceName)) {}
    AttributionService(const AttributionService&) = delete;
    AttributionService& operator=(const AttributionService&) = delete;

    void TrackEvent(std::string_view token) { mLog.Append(mName, kTrackEvent, std::nullopt, {{"token", token}}); }

private:
    EventLog& mLog;
    std::string mName;
};

}  // namespace pm
