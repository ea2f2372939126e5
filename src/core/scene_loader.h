// SceneLoader: the boot scene's one component. It starts loading the game scene at once, fills
// the loading bar at a fixed pace and lets the game scene in only once the bar is full, so the
// boot screen always takes the same time (about 101 x 0.03 s of game time), however fast the
// device loads.
#pragma once

#include "platform/world/component.h"
#include "platform/world/weak.h"

namespace pm {

class Image;

class SceneLoader final : public Component {
    PM_COMPONENT(SceneLoader)
public:
    static constexpr const char* GAME_SCENE = "scnGame";
    static constexpr float PROGRESS_STEP = 0.01f;  // fill added per step
    static constexpr float STEP_SECONDS = 0.03f;   // game time per step

    // The progress bar, set by the scene; its fill amount (0..1) shows the progress.
    Weak<Image> LoadingBar;

    // The progress shown; 0 at creation, just over 1 once the bar loop is over.
    float ProgressValue() const { return mProgressVal; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;

private:
    Routine LoadGameScene();

    float mProgressVal = 0;
};

}  // namespace pm
