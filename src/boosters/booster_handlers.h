// BoosterHandlers: a component's start and end handlers for one booster, and the one routine that
// subscribes a table of them to the boosters' OnActive / OnDeactive (or removes them again).
//
//   static constexpr BoosterHandlers<HoleManager> kHandlers[] = {
//       {BoosterType::Power, &HoleManager::OnBoosterPowerActive, &HoleManager::OnBoosterPowerDeactive}, ...};
//   SubscribeBoosterHandlers(boosters, this, kHandlers, true);
#pragma once

#include <span>

#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "boosters/booster_type.h"

namespace pm {

template <class Owner>
struct BoosterHandlers {
    BoosterType type;
    void (Owner::*active)(float);  // the booster's duration, seconds
    void (Owner::*deactive)();
};

// In table order. `subscribe` false removes one subscription of each handler. Types the manager
// has no booster for are skipped.
template <class Owner>
void SubscribeBoosterHandlers(const BoosterManager& boosters, Owner* owner,
                              std::span<const BoosterHandlers<Owner>> handlers, bool subscribe) {
    for (const BoosterHandlers<Owner>& h : handlers) {
        BoosterBase* booster = boosters.GetBooster(h.type);
        if (!booster) continue;
        if (subscribe) {
            booster->OnActive.Subscribe(owner, h.active);
            booster->OnDeactive.Subscribe(owner, h.deactive);
        } else {
            booster->OnActive.Unsubscribe(owner, h.active);
            booster->OnDeactive.Unsubscribe(owner, h.deactive);
        }
    }
}

}  // namespace pm
