// The look-only effects of play: a burst where a merged hole appears, a ripple where a finger
// lands on the field, coins flying from the holes to the coin counter, which pulses as they
// land, and a halo swelling behind the menu's play button. Only where a picture is drawn: the headless simulator gets none of it and pays nothing.
#pragma once

namespace pm {

class World;
class GameManager;
struct FieldContent;

// After BuildInterface (the coins fly inside the HUD).
void BuildFeedbackEffects(World& world, GameManager& hub, const FieldContent& content);

}  // namespace pm
