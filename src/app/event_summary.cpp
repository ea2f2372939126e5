/*
 * Turns event log text into tallies and prints them as JSON or as a plain table. Text is split
 * into lines, and each line that passes the shape check adds to the event counts, then to the
 * money totals if it is a transaction, then to a funnel if its name is in the step table. The
 * tallies only grow, so several files can be fed one after another into the same summary. Both
 * reports read the tallies without changing them and work out rates and totals on the spot.
 */
#include "app/event_summary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "app/command_line.h"
#include "platform/services/event_log.h"
#include "platform/services/file_system.h"

namespace pm {

namespace {

// No event line comes near this; a longer one is not ours.
constexpr size_t kMaxLineBytes = 64 * 1024;

// Ties an event name to a funnel row and to the counter it raises there. Kind and place are fixed
// here, while the row's type comes from the event's own params. A step marked Opened or Declined
// must have the place "popup", because other rows hold no such counter.
struct FunnelStep {
    const char* name;
    const char* kind;
    const char* place;
    enum Step { Opened, Tapped, Claimed, Declined } step;
};

// The events that make up the funnels, by name.
constexpr FunnelStep kFunnelSteps[] = {
    {"incremental_button_tapped", "upgrade", "button", FunnelStep::Tapped},
    {"incremental_claimed", "upgrade", "button", FunnelStep::Claimed},
    {"booster_button_tapped", "booster", "button", FunnelStep::Tapped},
    {"booster_button_claimed", "booster", "button", FunnelStep::Claimed},
    {"booster_popup_opened", "booster", "popup", FunnelStep::Opened},
    {"booster_popup_claim_button_tapped", "booster", "popup", FunnelStep::Tapped},
    {"booster_popup_claimed", "booster", "popup", FunnelStep::Claimed},
    {"booster_popup_no_thanks_button_tapped", "booster", "popup", FunnelStep::Declined},
};

// No value when the whole is absent or not positive, so nothing is divided by zero and "no data"
// stays distinct from a rate of 0. For example, 3 of 4 gives 0.75, 0 of 4 gives 0, and 3 of 0
// gives none.
std::optional<double> Rate(int64_t part, std::optional<int64_t> whole) {
    if (!whole || *whole <= 0) return std::nullopt;
    return static_cast<double>(part) / static_cast<double>(*whole);
}

Json RateJson(std::optional<double> rate) { return rate ? Json(*rate) : Json(nullptr); }

std::string RateText(std::optional<double> rate) {
    if (!rate) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", *rate * 100.0);
    return text;
}

std::string CountText(std::optional<int64_t> count) { return count ? std::to_string(*count) : "-"; }

}  // namespace

// Finds the row for this kind, type and place, or adds it with zero counts. The reference is good
// until the next call, since adding a row can reallocate and reorder the vector.
EventSummary::Funnel& EventSummary::FunnelFor(const std::string& kind, const std::string& type,
                                              const std::string& place) {
    for (Funnel& f : funnels) {
        if (f.kind == kind && f.type == type && f.place == place) return f;
    }
    Funnel f;
    f.kind = kind;
    f.type = type;
    f.place = place;
    // A value here, even 0, marks the counter as applicable. Button rows keep both empty, which
    // the reports show as null or "-".
    if (place == "popup") {
        f.opened = 0;
        f.declined = 0;
    }
    funnels.push_back(f);
    // Upgrades first, then boosters; by type; within a type the button before the popup.
    std::sort(funnels.begin(), funnels.end(), [](const Funnel& a, const Funnel& b) {
        // The two flags are swapped between the sides so that true sorts first: with a an upgrade
        // and b a booster, the tuples begin false < true and a comes first.
        const bool aUpgrade = a.kind == "upgrade", bUpgrade = b.kind == "upgrade";
        return std::tie(bUpgrade, a.type, a.place) < std::tie(aUpgrade, b.type, b.place);
    });
    // Sorting may have moved the new row anywhere, so it is looked up again by its key.
    for (Funnel& g : funnels) {
        if (g.kind == kind && g.type == type && g.place == place) return g;
    }
    return funnels.back();  // not reached
}

// Checks the whole shape before touching any tally, so a rejected line raises nothing but the
// skipped count. A blank line returns true yet is not counted as an event.
bool EventSummary::AddLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return true;  // a blank line is nothing, not damage
    auto skip = [this] {
        ++skipped;
        return false;
    };
    if (line.size() > kMaxLineBytes) return skip();
    std::optional<Json> json = ParseJson(line);
    if (!json || !json->is_object()) return skip();
    const Json& j = *json;
    // Each key is tested for presence before it is indexed, because indexing a const object with a
    // missing key is undefined in this JSON library. The type tests also make the string
    // references below valid.
    if (!j.contains("t") || !j["t"].is_number() || !j.contains("service") || !j["service"].is_string() ||
        !j.contains("name") || !j["name"].is_string() || !j.contains("params") || !j["params"].is_object()) {
        return skip();
    }
    const std::string& service = j["service"].get_ref<const std::string&>();
    const std::string& name = j["name"].get_ref<const std::string&>();
    const Json& params = j["params"];
    ++lines;
    ++counts[{service, name}];

    // A transaction whose amount is missing or not an integer still counts as an event but adds no
    // money.
    if (name == "transaction" && params.contains("amount") && params["amount"].is_number_integer()) {
        const std::string source = params.contains("source") && params["source"].is_string()
                                       ? params["source"].get<std::string>()
                                       : std::string("(no source)");
        const int64_t amount = params["amount"].get<int64_t>();
        Money& m = money[source];
        ++m.transactions;
        // The sign picks the side: 50 adds 50 to in, -30 adds 30 to out, and 0 counts as a
        // transaction that moves nothing.
        if (amount >= 0)
            m.in += amount;
        else
            m.out -= amount;
    }
    // Names missing from the table fall through with no funnel touched.
    for (const FunnelStep& step : kFunnelSteps) {
        if (name != step.name) continue;
        const std::string type =
            params.contains("type") && params["type"].is_string() ? params["type"].get<std::string>() : "(no type)";
        Funnel& f = FunnelFor(step.kind, type, step.place);
        switch (step.step) {
            // Dereferencing is sound because the table's Opened and Declined steps are all popups,
            // whose counters were set to 0 when the row was made.
            case FunnelStep::Opened: *f.opened += 1; break;
            case FunnelStep::Tapped: f.tapped += 1; break;
            case FunnelStep::Claimed: f.claimed += 1; break;
            case FunnelStep::Declined: *f.declined += 1; break;
        }
    }
    return true;
}

// The end of the text also ends a line, so a line must not be split across two calls. A final
// newline leaves nothing behind and adds no extra line.
void EventSummary::AddText(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        AddLine(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

Json EventSummary::ToJson() const {
    Json j;
    j["lines"] = lines;
    j["skipped_lines"] = skipped;
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    Json events = Json::array();
    for (const auto& [key, count] : counts)
        events.push_back({{"service", key.first}, {"name", key.second}, {"count", count}});
    j["events"] = events;
    Json sources = Json::array();
    int64_t totalIn = 0, totalOut = 0;
    for (const auto& [source, m] : money) {
        sources.push_back({{"source", source}, {"transactions", m.transactions}, {"in", m.in}, {"out", m.out}});
        totalIn += m.in;
        totalOut += m.out;
    }
    j["money"] = {{"sources", sources}, {"in", totalIn}, {"out", totalOut}};
    Json rows = Json::array();
    // Conversion is measured from the first step the row has: a popup with 10 opened, 5 tapped and
    // 4 claimed gives a tap rate of 0.5, a claim rate of 0.8 and a conversion of 0.4. A button row
    // has no opened count, so its tap rate is null and its conversion equals its claim rate.
    for (const Funnel& f : funnels) {
        rows.push_back(
            {{"kind", f.kind},
             {"type", f.type},
             {"place", f.place},
             {"opened", f.opened ? Json(*f.opened) : Json(nullptr)},
             {"tapped", f.tapped},
             {"claimed", f.claimed},
             {"declined", f.declined ? Json(*f.declined) : Json(nullptr)},
             {"tap_rate", RateJson(Rate(f.tapped, f.opened))},
             {"claim_rate", RateJson(Rate(f.claimed, f.tapped))},
             {"conversion", RateJson(Rate(f.claimed, f.opened ? f.opened : std::optional<int64_t>(f.tapped)))}});
    }
    j["funnels"] = rows;
    return j;
}

std::string EventSummary::ToTable() const {
    std::string out;
    char row[256];
    // snprintf returns the length it wanted to write, which can exceed the buffer. Capping it at
    // 255 keeps the append within what row really holds.
    auto add = [&](int n) { out.append(row, static_cast<size_t>(std::min<int>(n, sizeof row - 1))); };

    add(std::snprintf(row, sizeof row, "%lld events read", static_cast<long long>(lines)));
    if (skipped) add(std::snprintf(row, sizeof row, ", %lld bad lines skipped", static_cast<long long>(skipped)));
    out += "\n\nEvents\n";
    add(std::snprintf(row, sizeof row, "  %-12s %-40s %8s\n", "service", "event", "count"));
    for (const auto& [key, count] : counts) {
        add(std::snprintf(row, sizeof row, "  %-12s %-40s %8lld\n", key.first.c_str(), key.second.c_str(),
                          static_cast<long long>(count)));
    }

    out += "\nMoney by source\n";
    add(std::snprintf(row, sizeof row, "  %-28s %12s %12s %12s\n", "source", "transactions", "in", "out"));
    int64_t totalIn = 0, totalOut = 0, totalCount = 0;
    for (const auto& [source, m] : money) {
        add(std::snprintf(row, sizeof row, "  %-28s %12lld %12lld %12lld\n", source.c_str(),
                          static_cast<long long>(m.transactions), static_cast<long long>(m.in),
                          static_cast<long long>(m.out)));
        totalIn += m.in;
        totalOut += m.out;
        totalCount += m.transactions;
    }
    add(std::snprintf(row, sizeof row, "  %-28s %12lld %12lld %12lld\n", "total", static_cast<long long>(totalCount),
                      static_cast<long long>(totalIn), static_cast<long long>(totalOut)));

    out += "\nFunnels (opened -> tapped -> claimed)\n";
    add(std::snprintf(row, sizeof row, "  %-8s %-12s %-7s %7s %7s %7s %9s %9s %10s\n", "kind", "type", "place",
                      "opened", "tapped", "claimed", "declined", "tap rate", "claim rate"));
    for (const Funnel& f : funnels) {
        add(std::snprintf(row, sizeof row, "  %-8s %-12s %-7s %7s %7lld %7lld %9s %9s %10s\n", f.kind.c_str(),
                          f.type.c_str(), f.place.c_str(), CountText(f.opened).c_str(),
                          static_cast<long long>(f.tapped), static_cast<long long>(f.claimed),
                          CountText(f.declined).c_str(), RateText(Rate(f.tapped, f.opened)).c_str(),
                          RateText(Rate(f.claimed, f.tapped)).c_str()));
    }
    if (funnels.empty()) out += "  (no upgrade or booster events)\n";
    return out;
}

int RunEventSummary(const EventSummaryOptions& options) {
    std::vector<std::filesystem::path> files;
    if (!options.file.empty()) {
        files.push_back(options.file);
    } else {
        const std::filesystem::path dir =
            options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
        // Oldest first: the rotated file holds the events before the current one.
        if (FileExists(dir / EventLog::kRotatedFileName)) files.push_back(dir / EventLog::kRotatedFileName);
        // Added without an existence check, so a missing current log ends in the read error below,
        // while a missing rotated one is passed over.
        files.push_back(dir / EventLog::kFileName);
    }
    EventSummary summary;
    for (const std::filesystem::path& file : files) {
        // A single unreadable file fails the command before anything reaches stdout, so a partial
        // summary is never printed.
        std::optional<std::string> text = ReadTextFile(file);
        if (!text) {
            std::fprintf(stderr, "events: cannot read %s\n", file.c_str());
            return kExitFailure;
        }
        summary.AddText(*text);
    }
    const std::string out = options.json ? summary.ToJson().dump(2) + "\n" : summary.ToTable();
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Goes to stderr so that JSON on stdout stays parseable. Skipped lines do not change the exit
    // status.
    if (summary.skipped) {
        std::fprintf(stderr, "events: %lld lines were not events and were skipped\n",
                     static_cast<long long>(summary.skipped));
    }
    return kExitOk;
}

}  // namespace pm
