// TouchRipple: a ring that spreads on the field where the player's finger lands, so a tap on
// the field (which speeds the pictures up) is felt where it was made. Look only.
//
// A press counts when the game is in play and the press is not over the interface, the same
// test the pixel objects' speed-up makes. The ring lies on the field's plane (y = 0) under the
// finger, seen through the main camera.
#pragma once

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

class EventSystem;
class GameManager;
class RingWaves;

class TouchRipple final : public Component {
    PM_COMPONENT(TouchRipple)
public:
    GameManager* Hub = nullptr;        // whether the game is in play
    EventSystem* Interface = nullptr;  // whether a press is over the interface
    RingWaves* Waves = nullptr;
    float Diameter = 8;  // world units the ring spreads to (about a first hole's rim)
    Color RingColor = Color::White().WithAlpha(0.55f);

    // Where a press at `pixels` meets the field's plane; false when the ray misses it.
    bool FieldPoint(Vec2 pixels, Vec3& out) const;

protected:
    void Update() override;
};

}  // namespace pm
