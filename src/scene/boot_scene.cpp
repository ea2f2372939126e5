#include "core/scene_loader.h"
#include "platform/scene_service.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "scene/scenes.h"

namespace pm {

void BuildBootScene(World& world) {
    GameObject& root = world.CreateObject("BootCanvas");
    GameObject& bar = world.CreateObject("LoadingBar", &root.GetTransform());
    auto& rect = bar.AddComponent<RectTransform>();
    rect.SetAnchors({0.15f, 0.2f}, {0.85f, 0.2f});
    rect.SetSizeDelta({0, 48});
    auto& image = bar.AddComponent<Image>();
    image.SetFillMethod(ImageFillMethod::Horizontal);
    image.SetFillAmount(0);
    auto& loader = root.AddComponent<SceneLoader>();
    loader.LoadingBar = &image;
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(root);
}

}  // namespace pm
