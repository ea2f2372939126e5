// IncrementalCustomButton: the button of an upgrade (IncrementalUI). It behaves exactly like a
// CustomButton; its own type lets scenes and tests find upgrade buttons.
#pragma once

#include "ui/custom_button.h"

namespace pm {

class IncrementalCustomButton final : public CustomButton {
    PM_COMPONENT(IncrementalCustomButton)
public:
    IncrementalCustomButton() = default;
};

}  // namespace pm
