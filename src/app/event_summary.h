// `pixelmaw events`: what a designer wants to know from an events.jsonl: how often each event
// went out, where the money went, and how each upgrade and booster offer converts (opened ->
// tapped -> claimed). Lines that are not events (torn by a kill, edited by hand) are skipped
// and counted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"

namespace pm {

struct EventSummaryOptions {
    std::string dataDir;  // empty = the platform's default data directory
    std::string file;     // one file; empty = events.1.jsonl (if any), then events.jsonl of dataDir
    bool json = false;
};

struct EventSummary {
    struct Funnel {
        std::string kind;               // "upgrade" or "booster"
        std::string type;               // IncrementalType or BoosterType name
        std::string place;              // "button" (upgrade or HUD booster button) or "popup" (booster offer)
        std::optional<int64_t> opened;  // popups only
        int64_t tapped = 0, claimed = 0;
        std::optional<int64_t> declined;  // popups only: no-thanks taps
    };
    struct Money {
        int64_t transactions = 0;
        int64_t in = 0, out = 0;  // out as a positive amount
    };

    int64_t lines = 0;                                              // events read
    int64_t skipped = 0;                                            // lines that were not events
    std::map<std::pair<std::string, std::string>, int64_t> counts;  // (service, name) -> count
    std::map<std::string, Money> money;                             // source -> totals
    std::vector<Funnel> funnels;                                    // sorted by kind, type, place

    // Adds every line of `text`.
    void AddText(std::string_view text);
    // One line; false (and counted as skipped) when it is not an event.
    bool AddLine(std::string_view line);
    Json ToJson() const;
    std::string ToTable() const;

private:
    Funnel& FunnelFor(const std::string& kind, const std::string& type, const std::string& place);
};

// Runs the command; returns the exit status.
int RunEventSummary(const EventSummaryOptions& options);

}  // namespace pm
