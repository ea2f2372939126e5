#include "core/custom_behaviour.h"

namespace pm {

void CustomBehaviour::Initialize(GameManager* gameManager) { mGameManager = gameManager; }

}  // namespace pm
