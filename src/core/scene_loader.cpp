#include "core/scene_loader.h"

#include <memory>

#include "platform/base/log.h"
#include "platform/ui/image.h"
#include "platform/world/clone_map.h"
#include "platform/world/scene_service.h"
#include "platform/world/world.h"

namespace pm {

void SceneLoader::RemapReferences(const CloneMap& map) { map.Remap(LoadingBar); }

void SceneLoader::Start() { StartRoutine(LoadGameScene()); }

Routine SceneLoader::LoadGameScene() {
    SceneService* scenes = GetWorld().GetServices().scenes;
    std::shared_ptr<SceneLoadOperation> load;
    if (scenes) {
        load = scenes->LoadSceneAsync(GAME_SCENE);
        load->allowSceneActivation = false;  // the bar decides when the game scene comes in
    } else {
        LogError("SceneLoader: no scene service, the game scene cannot load");
    }

    // Single precision on purpose: 101 values 0, 0.01, ... 0.9999993, leaving at ~1.0099994.
    // The fill is not set after the loop, so the bar ends just under full.
    while (mProgressVal <= 1.0f) {
        if (Image* bar = LoadingBar.Get()) bar->SetFillAmount(mProgressVal);
        mProgressVal += PROGRESS_STEP;
        co_await WaitForSeconds{STEP_SECONDS};
    }

    if (!load) co_return;
    // A load that never completes keeps us here, a frame at a time, with the bar as it is.
    while (!load->IsDone()) {
        if (mProgressVal >= 1.0f) load->allowSceneActivation = true;
        co_await NextFrame{};
    }
}

}  // namespace pm
