/*
 * Holds at most one live copy of a content template. Activate stores the copy in a weak reference,
 * through which Deactivate later finds and destroys it, so Deactivate has to come before a second
 * Activate.
 */
#include "levels/level.h"

#include "core/game_manager.h"
#include "levels/level_content.h"
#include "platform/base/log.h"
#include "platform/world/world.h"

namespace pm {

void Level::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    if (gameManager) gameManager->OnLevelCompleted.Subscribe(this, &Level::OnLevelCompleted);
}

void Level::Activate() {
    if (!ContentTemplate) {
        LogError("Level: no content template");
        return;
    }
    GameObject& copy = GetWorld().Instantiate(ContentTemplate->Object(), &GetTransform());
    LevelContent* content = copy.GetComponent<LevelContent>();
    TemplateLevel = content;
    if (content) content->Initialize(GetGameManager());
}

void Level::Deactivate() {
    if (LevelContent* content = TemplateLevel.Get()) {
        // The copy may have been destroyed elsewhere already, so it is checked before being
        // destroyed.
        if (!content->Object().IsDestroyed()) GetWorld().DestroyImmediate(content->Object());
    }
    TemplateLevel.Reset();
}

void Level::OnDestroy() {
    if (GameManager* hub = mHub.Get()) hub->OnLevelCompleted.Unsubscribe(this, &Level::OnLevelCompleted);
}

}  // namespace pm
