/*
 * Turns a script's text into a list of checked steps, or into one error message. ParseScript calls
 * ReadSteps, which parses the JSON, walks the array and checks the fields common to all steps,
 * then leaves the action's own fields to CheckFields. The first problem ends the reading. The
 * order of the checks matters, because each one makes the next read of the step valid, and whoever
 * runs the steps can rely on the checked fields.
 */
#include "app/sim_script.h"

#include <algorithm>
#include <cmath>

#include "upgrades/incremental_type.h"

#include "boosters/booster_type.h"

namespace pm {

namespace {

using json = Json;

// A finite number: JSON cannot spell infinity, but a literal such as 1e999 parses to it.
bool IsNumber(const json& step, const char* key) {
    // The order is needed: `[]` on a const object requires the key to exist, and get<double>()
    // throws on a string or a boolean, so both are ruled out before the value is read.
    return step.contains(key) && step[key].is_number() && std::isfinite(step[key].get<double>());
}
bool IsNumberIn(const json& step, const char* key, double lo, double hi) {
    if (!IsNumber(step, key)) return false;
    const double v = step[key].get<double>();
    return v >= lo && v <= hi;
}
bool IsString(const json& step, const char* key) { return step.contains(key) && step[key].is_string(); }

bool IsOneOf(const json& step, const char* key, std::initializer_list<const char*> values) {
    if (!IsString(step, key)) return false;
    const std::string& v = step[key].get_ref<const std::string&>();
    // `v` is a std::string, so this compares the text and not the pointers. The match is exact:
    // "finished" does not pass for "Finished".
    return std::any_of(values.begin(), values.end(), [&](const char* s) { return v == s; });
}

// The fields an action needs; an empty string when they are all there.
std::string CheckFields(const std::string& action, const json& step) {
    // Actions without a branch here (play, merge, quit, stop) need no fields and fall through to
    // the empty result. A new action that takes fields needs a branch as well as its entry in
    // ScriptActions, or its fields are accepted unchecked.
    if (action == "tap") {
        if (!IsNumberIn(step, "x", 0, 1) || !IsNumberIn(step, "y", 0, 1))
            return "\"tap\" needs numbers \"x\" and \"y\" from 0 to 1 (viewport units)";
    } else if (action == "buy") {
        if (!IsString(step, "kind")) return "\"buy\" needs a string \"kind\"";
        const std::string& kind = step["kind"].get_ref<const std::string&>();
        const auto type = IncrementalTypeFromName(kind);
        const IncrementalKind* row = type ? FindIncrementalKind(*type) : nullptr;
        // A name can be a real upgrade kind and still be refused, when its kind is not sold in the
        // row.
        if (!row || !row->soldInRow) {
            std::string known;
            for (const IncrementalKind& k : IncrementalKinds()) {
                if (k.soldInRow) known += (known.empty() ? "" : ", ") + std::string(k.name);
            }
            return "\"buy\": unknown upgrade kind \"" + kind + "\" (" + known + "; merging is \"merge\")";
        }
    } else if (action == "booster") {
        if (!IsString(step, "type") || !BoosterTypeFromName(step["type"].get<std::string>()))
            return "\"booster\" needs a \"type\" naming a booster (SpeedUp, Income, ...)";
        if (!IsOneOf(step, "from", {"button", "panel"})) return "\"booster\" needs \"from\": \"button\" or \"panel\"";
    } else if (action == "no_thanks") {
        if (!IsString(step, "type") || !BoosterTypeFromName(step["type"].get<std::string>()))
            return "\"no_thanks\" needs a \"type\" naming a booster (SpeedUp, Income, ...)";
    } else if (action == "ad_result") {
        if (!IsOneOf(step, "rewarded", {"Finished", "Skipped", "Unavailable"}))
            return "\"ad_result\" needs \"rewarded\": \"Finished\", \"Skipped\" or \"Unavailable\"";
    } else if (action == "settings") {
        // One of the two is enough, but each one given must be a JSON boolean: 1 or "true" is
        // refused.
        bool sound = step.contains("sound"), vibration = step.contains("vibration");
        if (!sound && !vibration) return "\"settings\" needs \"sound\" or \"vibration\"";
        if ((sound && !step["sound"].is_boolean()) || (vibration && !step["vibration"].is_boolean()))
            return "\"settings\" values must be true or false";
    } else if (action == "report") {
        if (!IsString(step, "file") || step["file"].get_ref<const std::string&>().empty())
            return "\"report\" needs a file name \"file\" (\"-\" for the terminal)";
    }
    return {};
}

}  // namespace

const std::vector<std::string>& ScriptActions() {
    static const std::vector<std::string> actions = {"play",      "tap",      "buy",    "merge", "booster", "no_thanks",
                                                     "ad_result", "settings", "report", "quit",  "stop"};
    return actions;
}

namespace {

ScriptLoadResult ReadSteps(const std::string& text) {
    ScriptLoadResult result;
    std::string why;
    std::optional<json> parsed = ParseJson(text, &why);
    if (!parsed) {
        result.error = "the script is not valid JSON: " + why;
        return result;
    }
    const json& doc = *parsed;
    if (!doc.is_array()) {
        result.error = "the script must be a JSON array of steps";
        return result;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& step = doc[i];
        std::string where = "step " + std::to_string(i) + ": ";
        if (!step.is_object()) {
            result.error = where + "must be an object";
            return result;
        }
        if (!IsNumber(step, "at") || step["at"].get<double>() < 0) {
            result.error = where + "needs a non-negative number \"at\"";
            return result;
        }
        if (!IsString(step, "do")) {
            result.error = where + "needs a string \"do\"";
            return result;
        }
        std::string action = step["do"].get<std::string>();
        const auto& known = ScriptActions();
        // Must come before CheckFields, which returns no problem for a name it does not know.
        if (std::find(known.begin(), known.end(), action) == known.end()) {
            result.error = where + "unknown action \"" + action + "\"";
            return result;
        }
        if (std::string problem = CheckFields(action, step); !problem.empty()) {
            result.error = where + problem;
            return result;
        }
        // Steps keep the array's order and are not sorted by time. The whole step is copied, so it
        // outlives the parsed document, which ends with this function.
        result.steps.push_back({step["at"].get<double>(), action, step});
    }
    result.error.clear();
    return result;
}

}  // namespace

ScriptLoadResult ParseScript(const std::string& text) {
    // On an error the steps before the bad one are still in the list: a fault in step 3 leaves
    // steps 0 to 2 there.
    ScriptLoadResult result = ReadSteps(text);
    if (!result.Ok()) result.steps.clear();  // a bad script runs nothing, not its good first half
    return result;
}

}  // namespace pm
