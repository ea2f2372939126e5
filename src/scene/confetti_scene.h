// The confetti of the game scene: the Confetti component beside the other managers, three
// spawn points over the field, and one particle template per confetti type and colour (each
// colour set is a few emitters of one colour each, fired together).
#pragma once

namespace pm {

class World;
class GameManager;

// Assigns hub.Confetti.
void BuildConfetti(World& world, GameManager& hub);

}  // namespace pm
