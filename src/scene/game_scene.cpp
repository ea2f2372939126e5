#include "core/game_manager.h"
#include "core/game_options.h"
#include "platform/scene_service.h"
#include "platform/world.h"
#include "scene/scenes.h"

namespace pm {

namespace {

// Each manager on a child object of its own, named after it, like a scene hierarchy.
template <class T>
T* AddManager(GameObject& hub, const char* name) {
    GameObject& child = hub.GetWorld().CreateObject(name, &hub.GetTransform());
    return &child.AddComponent<T>();
}

}  // namespace

void BuildGameScene(World& world) {
    // Assembled switched off, so the hub starts up once everything is assigned.
    GameObject& root = world.CreateObject("GameManager");
    root.SetActive(false);
    auto& gm = root.AddComponent<GameManager>();
    gm.GameOptions = AddManager<GameOptions>(root, "GameOptions");
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(root);
    root.SetActive(true);
}

void RegisterScenes(SceneService& scenes) {
    scenes.RegisterScene(kBootScene, BuildBootScene);
    scenes.RegisterScene(kGameScene, BuildGameScene);
}

GameManager* FindGameManager(World& world) { return world.FindObjectOfType<GameManager>(); }

}  // namespace pm
