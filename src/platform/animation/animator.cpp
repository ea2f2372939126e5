/*
 * Triggers that are set, float parameters and the call log are kept in three separate small lists,
 * searched by name from the front. Reading a trigger does not clear it.
 */
#include "platform/animation/animator.h"

#include <algorithm>

namespace pm {

void Animator::SetTrigger(std::string_view name) {
    // Logged before the check, so setting "Run" twice leaves two log entries but one set trigger.
    Record(TriggerCall::Kind::Set, name);
    if (!IsTriggerSet(name)) mSet.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    Record(TriggerCall::Kind::Reset, name);
    // SetTrigger never stores a name twice, so removing one match is enough.
    auto it = std::find(mSet.begin(), mSet.end(), name);
    if (it != mSet.end()) mSet.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(mSet.begin(), mSet.end(), name) != mSet.end();
}

void Animator::Record(TriggerCall::Kind kind, std::string_view name) {
    // Making room first keeps the log at 256 entries or fewer.
    if (mLog.size() >= kTriggerLogCapacity) mLog.erase(mLog.begin());
    mLog.push_back({kind, std::string(name)});
}

void Animator::SetFloat(std::string_view name, float value) {
    for (auto& [key, v] : mFloats) {
        if (key == name) {
            v = value;
            return;
        }
    }
    mFloats.emplace_back(std::string(name), value);
}

float Animator::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [key, v] : mFloats) {
        if (key == name) return v;
    }
    return fallback;
}

}  // namespace pm
