// Level: one entry of the level list. Activate() copies its content template under this level's
// node and starts the copy; Deactivate() destroys the copy.
#pragma once

#include "core/custom_behaviour.h"
#include "platform/world/weak.h"

namespace pm {

class LevelContent;

class Level final : public CustomBehaviour {
    PM_COMPONENT(Level)
public:
    LevelContent* ContentTemplate = nullptr;  // content: the template copied on activation
    Weak<LevelContent> TemplateLevel;         // the live copy; empty while inactive

    // Base start-up; listens to OnLevelCompleted (no reaction).
    void Initialize(GameManager* gameManager) override;
    void Activate();
    void Deactivate();

protected:
    void OnDestroy() override;

private:
    void OnLevelCompleted() {}

    Weak<GameManager> mHub;
};

}  // namespace pm
