// InputMovement: moves its object over the ground plane with the keyboard axes, `speed` world
// units per second on each ("Horizontal" along x, "Vertical" along z). A stand-alone scene piece
// for trying things out on the desktop.
#pragma once

#include "core/custom_behaviour.h"

namespace pm {

class InputMovement final : public CustomBehaviour {
    PM_COMPONENT(InputMovement)
public:
    float speed = 10;

protected:
    void Update() override;
};

}  // namespace pm
