// The upgrade panel's link to galaxies. The galaxy manager is optional: while the game has none
// (or the scene did not assign one) the new-galaxy button stays locked and nothing listens.
#pragma once

#include <functional>

#include "platform/world/component.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"

namespace pm {

class GameManager;

// A galaxy manager is in the scene, so a new galaxy can be opened.
bool GalaxiesAvailable(const GameManager* gameManager);
// Opens the next galaxy (GalaxyManager::GalaxyChanged); false when there is no galaxy manager.
bool OpenNextGalaxy(GameManager* gameManager);

// A subscription to GalaxyManager::OnGalaxyChanged that removes itself only while the galaxy
// manager still exists.
class GalaxyChangedListener {
public:
    // False (and nothing subscribed) without a galaxy manager.
    bool Listen(GameManager* gameManager, ObjectId owner, std::function<void()> handler);
    void Stop();

private:
    Weak<Component> mGalaxyManager;
    SubscriptionKey mKey = 0;
};

}  // namespace pm
