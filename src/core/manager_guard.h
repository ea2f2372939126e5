// MissingManagers: the one guard for a component that finds its hub or a manager unassigned.
//
// The scene assigns every manager before anything runs, so a missing one means the scene was put
// together by hand (unit tests build bare objects) or is being torn down. The call then skips its
// work instead of crashing, and the first miss at each call site is logged as a warning, so a
// wiring fault in a real scene shows up once rather than as a feature that silently does nothing.
//
//   GameManager* gm = GetGameManager();
//   if (MissingManagers(gm, &GameManager::HoleManager, &GameManager::PlayerManager)) return;
//   gm->HoleManager->...
//
// With no manager named it checks the hub alone. Cheap when everything is there: one pointer
// test per manager, no lock, no allocation.
#pragma once

#include <typeinfo>

#include "core/game_manager.h"

namespace pm {

// A place in the source, filled in by the compiler at the call. (The compiler built-ins rather
// than std::source_location, which clang 14 cannot provide with libstdc++.)
struct SourcePlace {
    const char* file;
    unsigned lineNumber;
    const char* file_name() const { return file; }
    unsigned line() const { return lineNumber; }
};

// The hub as a guard sees it, with the place it was checked from (filled in by the compiler).
struct ManagerCheckSite {
    const GameManager* hub;
    SourcePlace where;
    // Implicit on purpose: MissingManagers(gm, ...) records the caller's file and line.
    ManagerCheckSite(const GameManager* gameManager,  // NOLINT(google-explicit-constructor)
                     const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())
        : hub(gameManager), where{file, line} {}
};

namespace detail {
// Logs the miss once per call site and returns true. `missing` is the pointer type of the absent
// manager (typeid(HoleManager*)), or null when the hub itself is absent.
bool ReportMissingManager(const ManagerCheckSite& site, const std::type_info* missing);
}  // namespace detail

// True when the hub or any named manager is missing (the first miss per call site is logged).
template <class... Manager>
[[nodiscard]] bool MissingManagers(ManagerCheckSite site, Manager* GameManager::*... fields) {
    if (!site.hub) return detail::ReportMissingManager(site, nullptr);
    const std::type_info* missing = nullptr;
    // typeid of the pointer type: the manager classes may be only declared here.
    ((missing = (!missing && !(site.hub->*fields)) ? &typeid(Manager*) : missing), ...);
    return missing && detail::ReportMissingManager(site, missing);
}

}  // namespace pm
