/*
 * Opens the next galaxy and holds one replaceable subscription to the galaxy change event, with
 * each request returning false when there is no galaxy manager.
 */
#include "ui/incremental_galaxy.h"

#include "core/game_manager.h"
#include "levels/galaxy_manager.h"

namespace pm {

bool GalaxiesAvailable(const GameManager* gameManager) { return gameManager && gameManager->GalaxyManager; }

bool OpenNextGalaxy(GameManager* gameManager) {
    if (!GalaxiesAvailable(gameManager)) return false;
    gameManager->GalaxyManager->GalaxyChanged();
    return true;
}

bool GalaxyChangedListener::Listen(GameManager* gameManager, ObjectId owner, std::function<void()> handler) {
    // A second call replaces the first subscription, which is dropped even if this call then
    // returns false.
    Stop();
    if (!GalaxiesAvailable(gameManager)) return false;
    mKey = gameManager->GalaxyManager->OnGalaxyChanged.Subscribe(owner, std::move(handler));
    mGalaxyManager = gameManager->GalaxyManager;
    return true;
}

void GalaxyChangedListener::Stop() {
    if (auto* galaxy = static_cast<GalaxyManager*>(mGalaxyManager.Get()); galaxy && mKey != 0) {
        galaxy->OnGalaxyChanged.Unsubscribe(mKey);
    }
    mGalaxyManager.Reset();
    // Key 0 marks nothing subscribed, so calling Stop again has no effect.
    mKey = 0;
}

}  // namespace pm
