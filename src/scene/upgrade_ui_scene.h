// The upgrade interface of the game scene: the upgrade row with its merge button, the hole-info
// button and the upgrade feedback strip, from assets/ui/upgrade_panel.json; and the info label
// each hole carries.
//
//   UpgradeInterface upgrades = BuildUpgradeInterface(world, canvasRoot, layout);
//   ui.UIPanels[Panels::Incremental] = upgrades.incrementalPanel;   // started by UIManager
//   ui.EffectedIncrementalPanel = upgrades.feedbackPanel;
//   BuildHoleInfoLabel(world, holeTemplate);                        // once, on the template
#pragma once

namespace pm {

class World;
class Transform;
class GameObject;
class UiLayout;
class UIPanel;
class EffectedIncrementalPanel;
class HoleInfoUI;

struct UpgradeInterface {
    UIPanel* incrementalPanel;
    UIPanel* holeInfoPanel;
    EffectedIncrementalPanel* feedbackPanel;
};

// Builds the three under `canvasRoot` (a full-canvas rect). The elements come from
// ui/upgrade_panel.json in the assets directory; when that file cannot be read the error is
// logged and `layout` is asked for the same element names instead.
UpgradeInterface BuildUpgradeInterface(World& world, Transform& canvasRoot, const UiLayout& layout);

// Adds the info label (hidden until the info view) to a hole or hole template and assigns it to
// the Hole on that object.
HoleInfoUI& BuildHoleInfoLabel(World& world, GameObject& hole);

}  // namespace pm
