// Simulator scripts (--script FILE). Loading never throws or crashes, and every step it accepts
// holds the fields its action reads, of the type and range the action needs, so running a step
// can never fail on its input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sim_script.h"
#include "platform/services/ads_service.h"
#include "upgrades/incremental_type.h"

namespace {

void Fail(const char* what, size_t step) {
    std::fprintf(stderr, "sim_script_fuzz: step %zu: %s\n", step, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const pm::ScriptLoadResult script = pm::ParseScript(text);
    if (!script.Ok()) {
        if (!script.steps.empty()) Fail("a refused script keeps steps", 0);
        return 0;
    }
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const pm::ScriptStep& step = script.steps[i];
        const pm::Json& args = step.args;
        if (!std::isfinite(step.at) || step.at < 0) Fail("\"at\" must be a finite time", i);
        const std::string& a = step.action;
        // The reads the simulator's actions make, as they make them.
        if (a == "tap") {
            const float x = args["x"].get<float>(), y = args["y"].get<float>();
            if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) Fail("a tap outside the viewport", i);
        } else if (a == "buy") {
            if (!pm::IncrementalTypeFromName(args["kind"].get<std::string>())) Fail("an unknown upgrade kind", i);
        } else if (a == "settings") {
            if (args.contains("sound")) (void)args["sound"].get<bool>();
            if (args.contains("vibration")) (void)args["vibration"].get<bool>();
        } else if (a == "ad_result") {
            pm::RewardedAnswer answer;
            if (!pm::ParseRewardedAnswer(args["rewarded"].get<std::string>(), answer)) Fail("an unknown answer", i);
        } else if (a == "report") {
            if (args["file"].get<std::string>().empty()) Fail("a report without a file name", i);
        }
    }
    return 0;
}
