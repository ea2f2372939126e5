// The hub most fixtures start from: a world and an inactive "GameManager" object carrying the
// GameManager. A fixture adds the managers it needs; each one goes on the hub's object and is
// assigned to the hub, as the scene does it. Nothing starts by itself: the object stays inactive
// until the fixture starts what it built.
//
//   testing::TestHub hub;
//   PlayerManager& player = hub.Add(&GameManager::PlayerManager);
//   player.Initialize(&hub.gm);
#pragma once

#include "core/game_manager.h"
#include "platform/world/world.h"
#include "support/test_namespace.h"

namespace pm::testing {

struct TestHub {
    World world;
    GameObject& object;
    GameManager& gm;

    TestHub() : object(InactiveObject(world, "GameManager")), gm(object.AddComponent<GameManager>()) {}
    TestHub(const TestHub&) = delete;
    TestHub& operator=(const TestHub&) = delete;

    // A new manager on the hub's object, assigned to its field of the hub.
    template <class Manager>
    Manager& Add(Manager* GameManager::*field) {
        Manager& manager = object.AddComponent<Manager>();
        gm.*field = &manager;
        return manager;
    }

    // Frames of `frameSeconds` each.
    void Run(int frames, float frameSeconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
    }

private:
    static GameObject& InactiveObject(World& w, const char* name) {
        GameObject& o = w.CreateObject(name);
        o.SetActive(false);  // assembled first, started when the fixture says so
        return o;
    }
};

}  // namespace pm::testing
