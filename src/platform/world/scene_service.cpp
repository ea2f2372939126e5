/*
 * Maps scene names to builder functions and swaps the world's content between them. LoadScene goes
 * straight to Activate, while LoadSceneAsync queues an operation that Update counts down and
 * activates from the front. The caller shares that operation, to poll it or hold it back.
 */
#include "platform/world/scene_service.h"

#include <string>

#include "platform/base/log.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

float SceneLoadOperation::Progress() const {
    // Tested before the zero total: an unknown scene also has a total of 0 and would otherwise
    // report 1. With 12 of 30 frames left the result is 18 / 30 = 0.6.
    if (mFramesLeft < 0) return 0;
    if (mTotalFrames == 0) return 1;
    return static_cast<float>(mTotalFrames - mFramesLeft) / static_cast<float>(mTotalFrames);
}

void SceneService::RegisterScene(std::string name, SceneBuilder builder) {
    for (Entry& e : mScenes) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    mScenes.push_back({std::move(name), std::move(builder)});
}

bool SceneService::HasScene(std::string_view name) const { return FindScene(name) != nullptr; }

const SceneService::Entry* SceneService::FindScene(std::string_view name) const {
    for (const Entry& e : mScenes) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool SceneService::LoadScene(std::string_view name, World& world) {
    const Entry* scene = FindScene(name);
    if (!scene) {
        LogErrorF("scene '%.*s' is not registered", static_cast<int>(name.size()), name.data());
        return false;
    }
    Activate(*scene, world);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneService::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoadOperation>();
    load->mSceneName.assign(name);
    if (!FindScene(name)) {
        LogErrorF("scene '%.*s' is not registered: it will never load", static_cast<int>(name.size()), name.data());
        load->mFramesLeft = -1;
        return load;
    }
    load->mTotalFrames = mLoadFrames;
    load->mFramesLeft = mLoadFrames;
    mPending.push_back(load);
    return load;
}

void SceneService::Update(World& world) {
    if (mPending.empty()) return;
    // All queued loads count down together, so the second may already be ready when the first
    // activates; it still waits for a later Update.
    for (auto& load : mPending) {
        if (load->mFramesLeft > 0) --load->mFramesLeft;
    }
    std::shared_ptr<SceneLoadOperation> first = mPending.front();
    // A front load that is held back also blocks those queued behind it.
    if (!first->IsReady() || !first->allowSceneActivation) return;
    // Dequeued before the builder runs, as the builder may queue loads itself; `first` keeps the
    // operation alive.
    mPending.erase(mPending.begin());
    // Looked up again: the scene may have been registered anew while it loaded.
    if (const Entry* scene = FindScene(first->mSceneName)) Activate(*scene, world);
    first->mDone = true;
}

void SceneService::AddToActiveScene(GameObject& root) { mSceneContent.emplace_back(&root); }

void SceneService::Activate(const Entry& scene, World& world) {
    // Copies: the builder may register scenes, which moves the entries.
    std::string name = scene.name;
    SceneBuilder builder = scene.builder;

    std::vector<Weak<GameObject>> leaving;
    // Emptied first, so roots added by the new builder land in a fresh list.
    leaving.swap(mSceneContent);
    for (Weak<GameObject>& object : leaving) {
        if (GameObject* o = object.Get()) world.DestroyImmediate(*o);
    }
    // Set before building, so the builder already sees the new name.
    mActiveScene = std::move(name);
    if (builder) builder(world);
}

}  // namespace pm
