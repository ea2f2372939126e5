// events.jsonl as `pixelmaw events` reads it: any bytes, torn lines included, must give a
// summary (and its table and JSON) without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/event_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pm::EventSummary summary;
    summary.AddText(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)summary.ToTable();
    (void)summary.ToJson().dump();
    return 0;
}
