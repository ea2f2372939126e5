// The analytics, attribution and crash-reporting services of a test world, kept in memory, with
// what the game sent them read back as parsed lines.
//
//   CapturedEvents events(world);
//   ... play ...
//   EXPECT_EQ(events.Names(), (std::vector<std::string>{"level_started 1"}));
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/crash_reporting_service.h"
#include "platform/services/event_log.h"
#include "platform/world/world.h"

namespace pm::testing {

struct CapturedEvents {
    EventLog log;
    AnalyticsService analytics{log, "publisher"};
    CrashReportingService crash{log, "firebase"};
    AttributionService attribution{log, "attribution"};

    // Declare it after the world: it hands the world's services back when it goes.
    explicit CapturedEvents(World& world) : mWorld(world) {
        log.SetClock(&world.GetTime());
        Services& services = world.GetServices();
        services.analytics = &analytics;
        services.crashReporting = &crash;
        services.attribution = &attribution;
        services.events = &log;
    }

    // Every line sent since the last Clear, parsed.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(log.PendingText());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // "name" or "name level" per line, e.g. "level_started 1", "track_event tok10".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& line : Lines()) {
            std::string text = line["name"].get<std::string>();
            if (line.contains("level")) text += " " + std::to_string(line["level"].get<int>());
            if (line["name"] == AttributionService::kTrackEvent)
                text += " " + line["params"]["token"].get<std::string>();
            names.push_back(text);
        }
        return names;
    }
    void Clear() { log.Flush(); }  // no directory: the lines go nowhere

    ~CapturedEvents() {
        Services& services = mWorld.GetServices();
        services.analytics = nullptr;
        services.crashReporting = nullptr;
        services.attribution = nullptr;
        services.events = nullptr;
    }
    CapturedEvents(const CapturedEvents&) = delete;
    CapturedEvents& operator=(const CapturedEvents&) = delete;

private:
    World& mWorld;
};

}  // namespace pm::testing
