// The booster side of the interface, from assets/ui/booster_panels.json: the HUD's booster
// buttons and countdown badges and the eight offer panels, each a copy of the file's templates
// dressed in its booster's colour, glyph and words.
//
//   BoosterInterface boosters = BuildBoosterInterface(world, hud.GetTransform(), safeArea, hub);
//   hud.BoosterButtons = boosters.buttons;      // by BoosterType
//
// It also sets which boosters run on a timer (BoosterBase::HasTimer), which the file says.
#pragma once

#include <vector>

namespace pm {

class World;
class Transform;
class GameManager;
class BoosterButton;
class BoosterTimer;
class UIPanel;

struct BoosterInterface {
    std::vector<BoosterButton*> buttons;  // by BoosterType
    std::vector<BoosterTimer*> timers;    // one per timed booster
    std::vector<UIPanel*> panels;         // by BoosterType
};

// A file that cannot be read is logged; the panels and buttons are then plain boxes that still work.
BoosterInterface BuildBoosterInterface(World& world, Transform& hud, Transform& panelParent, GameManager& hub);

}  // namespace pm
