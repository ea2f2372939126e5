#include "ui/incremental_galaxy.h"

#include "core/game_manager.h"

#if __has_include("levels/galaxy_manager.h")
#include "levels/galaxy_manager.h"
#define PM_UPGRADES_HAVE_GALAXIES 1
#else
#define PM_UPGRADES_HAVE_GALAXIES 0
#endif

namespace pm {

#if PM_UPGRADES_HAVE_GALAXIES

bool GalaxiesAvailable(const GameManager* gameManager) { return gameManager && gameManager->GalaxyManager; }

bool OpenNextGalaxy(GameManager* gameManager) {
    if (!GalaxiesAvailable(gameManager)) return false;
    gameManager->GalaxyManager->GalaxyChanged();
    return true;
}

bool GalaxyChangedListener::Listen(GameManager* gameManager, ObjectId owner, std::function<void()> handler) {
    Stop();
    if (!GalaxiesAvailable(gameManager)) return false;
    class GalaxyManager* galaxies = gameManager->GalaxyManager;
    mKey = galaxies->OnGalaxyChanged.Subscribe(owner, std::move(handler));
    mGalaxyManager = Weak<Component>(galaxies);
    return true;
}

void GalaxyChangedListener::Stop() {
    if (Component* c = mGalaxyManager.Get()) static_cast<class GalaxyManager*>(c)->OnGalaxyChanged.Unsubscribe(mKey);
    mGalaxyManager.Reset();
    mKey = 0;
}

#else  // the game has no galaxies yet

bool GalaxiesAvailable(const GameManager* /*gameManager*/) { return false; }
bool OpenNextGalaxy(GameManager* /*gameManager*/) { return false; }
bool GalaxyChangedListener::Listen(GameManager*, ObjectId, std::function<void()>) { return false; }
void GalaxyChangedListener::Stop() {}

#endif

}  // namespace pm
