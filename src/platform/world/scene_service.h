// SceneService: scenes by name, and loading the next one behind the current one.
//
// A scene is a builder that fills the world with the scene's objects. The host registers the
// scenes, builds the first one at once and drives the service once per frame, after the world:
//
//   SceneService scenes;
//   world.GetServices().scenes = &scenes;
//   scenes.RegisterScene("boot", BuildBootScene);
//   scenes.RegisterScene("scnGame", BuildGameScene);
//   scenes.LoadScene("boot", world);
//   every frame:  world.Step(dt);  scenes.Update(world);
//
// A component then loads the next scene without blocking and decides when it takes over:
//
//   std::shared_ptr<SceneLoadOperation> load = scenes->LoadSceneAsync("scnGame");
//   load->allowSceneActivation = false;   // load, but keep the current scene for now
//   ... later: load->allowSceneActivation = true;  then wait until load->IsDone()
//
// Loading is simulated: an operation is ready after LoadFrames() calls of Update (0 = ready at
// the first one). Activation happens inside Update, between two frames, once the operation is
// ready and allowed: the current scene's content is destroyed at once, then the new scene's
// builder runs in the same world. Never call Update from inside World::Step: activation
// destroys objects whose code may be running there.
//
// A scene's content is the root objects its builder hands to AddToActiveScene. Everything else
// (long-lived singletons, say) outlives scene changes. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/weak.h"

namespace pm {

class World;
class GameObject;

using SceneBuilder = std::function<void(World&)>;

// One asynchronous scene load, shared by the service and whoever asked for it.
class SceneLoadOperation {
public:
    // False holds a loaded scene back until it is set true again. Default true.
    bool allowSceneActivation = true;

    const std::string& SceneName() const { return mSceneName; }
    // Share loaded, 0..1; 1 once ready (it stays 0 for a scene that was never registered).
    float Progress() const;
    // Loaded: activation happens at the next Update where it is allowed.
    bool IsReady() const { return mFramesLeft == 0; }
    // Activated: the scene has replaced the previous one.
    bool IsDone() const { return mDone; }

private:
    friend class SceneService;
    std::string mSceneName;
    int mTotalFrames = 0;
    int mFramesLeft = 0;  // -1 = never (unknown scene)
    bool mDone = false;
};

class SceneService {
public:
    // Frames a load takes by default: half a second at 60 frames per second.
    static constexpr int kDefaultLoadFrames = 30;

    // Adds or replaces the scene `name`.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;

    // Replaces the current scene with `name` now. False (logged) for an unknown scene.
    bool LoadScene(std::string_view name, World& world);

    // Starts loading `name` in the background. An unknown scene is logged and its operation
    // never becomes ready. Loads activate one at a time, in the order they were started.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    // Once per frame, after World::Step: advances the loads and activates the first one when it
    // is ready and allowed.
    void Update(World& world);

    // Marks a root object as content of the active scene: it goes when another scene activates.
    void AddToActiveScene(GameObject& root);

    // Update calls a load takes before it is ready; applies to loads started afterwards.
    void SetLoadFrames(int frames) { mLoadFrames = frames < 0 ? 0 : frames; }
    int LoadFrames() const { return mLoadFrames; }

    // Name of the scene built last; empty before the first.
    const std::string& ActiveSceneName() const { return mActiveScene; }
    // Loads started and not yet activated (unknown scenes not counted).
    int PendingLoads() const { return static_cast<int>(mPending.size()); }

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    const Entry* FindScene(std::string_view name) const;
    void Activate(const Entry& scene, World& world);

    std::vector<Entry> mScenes;
    std::vector<std::shared_ptr<SceneLoadOperation>> mPending;  // oldest first
    std::vector<Weak<GameObject>> mSceneContent;
    std::string mActiveScene;
    int mLoadFrames = kDefaultLoadFrames;
};

}  // namespace pm
