// Animator: the named triggers and float parameters of an animated figure. It holds data only:
// game code sets and clears triggers by name and sets parameters ("Speed" 0 pauses a clip), and
// whoever animates the figure (or a test) reads them.
//
//   animator.SetTrigger("Run");
//   animator.IsTriggerSet("Run");   // true until ResetTrigger("Run")
//   animator.SetFloat("Speed", 0);  // GetFloat("Speed", 1) reads 0 from now on
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/world/component.h"

namespace pm {

class Animator final : public Component {
    PM_COMPONENT(Animator)
public:
    struct TriggerCall {
        enum class Kind : uint8_t { Set, Reset };
        Kind kind = Kind::Set;
        std::string name;
        bool operator==(const TriggerCall&) const = default;
    };

    // Keeps the newest calls; older ones are dropped so a long session cannot grow the log.
    static constexpr std::size_t kTriggerLogCapacity = 256;

    Animator() = default;

    void SetTrigger(std::string_view name);    // setting a set trigger keeps it set
    void ResetTrigger(std::string_view name);  // clearing a clear trigger is harmless
    bool IsTriggerSet(std::string_view name) const;
    const std::vector<std::string>& SetTriggers() const { return mSet; }  // in the order set

    // Float parameters by name; a parameter never set reads `fallback`.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;

    // Every SetTrigger / ResetTrigger call, oldest first.
    const std::vector<TriggerCall>& TriggerLog() const { return mLog; }
    void ClearTriggerLog() { mLog.clear(); }

private:
    void Record(TriggerCall::Kind kind, std::string_view name);

    std::vector<std::string> mSet;
    std::vector<TriggerCall> mLog;
    std::vector<std::pair<std::string, float>> mFloats;  // few per figure: a list beats a map
};

}  // namespace pm
