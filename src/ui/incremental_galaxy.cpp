#include "ui/incremental_galaxy.h"

#include "core/game_manager.h"

namespace pm {

// The game has no galaxy manager yet: the new-galaxy button stays locked and nobody listens.
// When galaxies come, these four open the next galaxy through GalaxyManager::GalaxyChanged and
// subscribe to its OnGalaxyChanged; the upgrade panel already calls them at the right moments.

bool GalaxiesAvailable(const GameManager* /*gameManager*/) { return false; }
bool OpenNextGalaxy(GameManager* /*gameManager*/) { return false; }
bool GalaxyChangedListener::Listen(GameManager* /*gameManager*/, ObjectId /*owner*/,
                                   std::function<void()> /*handler*/) {
    return false;
}
void GalaxyChangedListener::Stop() {
    mGalaxyManager.Reset();
    mKey = 0;
}

}  // namespace pm
