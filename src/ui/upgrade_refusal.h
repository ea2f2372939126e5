// UpgradeRefusal: says why an upgrade button that cannot be pressed refuses a tap. It sits on
// the button beside its IncrementalUI and hears the taps the switched-off button ignores:
//
//   four level-1 holes block ADD HOLE   "Merge first!", and the merge button pulses
//   the galaxy waits for a hole level   "Needs a Lv.5 hole"
//   too few coins, no video to pay      "Needs $10K"
//
// A button at its maximum shows "MAX" already and says nothing more. Nothing is bought and no
// number changes; a hidden or locked panel hears nothing.
#pragma once

#include <string>

#include "platform/ui/pointer_event.h"
#include "platform/world/component.h"

namespace pm {

class IncrementalUI;
class IncrementalPanel;

class UpgradeRefusal final : public Component, public IPointerClickHandler {
    PM_COMPONENT(UpgradeRefusal)
public:
    // Set in the scene.
    IncrementalUI* Button = nullptr;
    IncrementalPanel* Panel = nullptr;  // optional: its merge button is pointed at

    // Why the button refuses now; empty when it does not (or has nothing to say).
    std::string Reason() const;

    void OnPointerClick(PointerEventData* data) override;

    static constexpr const char* kMergeFirst = "Merge first!";
};

}  // namespace pm
