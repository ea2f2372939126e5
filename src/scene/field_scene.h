// The play field of the game scene, assembled from the authored content: the rings, the hole
// slots and layouts, the templates of holes, pixel objects, cubes and popups, and the level list
// with its spawners. Fills the field managers the hub holds; the hub starts them afterwards.
#pragma once

namespace pm {

class GameManager;
struct FieldContent;

void BuildField(GameManager& gm, const FieldContent& content);

}  // namespace pm
