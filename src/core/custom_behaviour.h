// CustomBehaviour: the base of every game component.
//
// Whoever creates a game component starts it through Initialize, handing over the game
// manager it works for. Concrete components derive from this and declare PM_COMPONENT(Type).
#pragma once

#include "platform/component.h"

namespace pm {

class GameManager;

class CustomBehaviour : public Component {
public:
    // Stores the game manager; derived components extend this to set themselves up.
    virtual void Initialize(GameManager* gameManager);

    GameManager* GetGameManager() const { return mGameManager; }
    void SetGameManager(GameManager* gameManager) { mGameManager = gameManager; }

private:
    GameManager* mGameManager = nullptr;  // not owned; shared by copies of a template
};

}  // namespace pm
