// Small scene for the ring and movement tests: a hub with the hole, path and pixel object
// managers, remote settings and an upgrade manager whose event the tests raise by hand, plus
// helpers that lay out rings and make pixel objects the way a spawner would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "pixels/path_follower.h"
#include "pixels/path_manager.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixel_object_move.h"
#include "platform/animation/path_component.h"
#include "platform/services/input.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"
#include "upgrades/incremental_manager.h"

namespace pm::testing {

struct MovementScene {
    World world;
    RemoteConfigService remote;
    PointerInput input;
    GameManager* gm = nullptr;
    RemoteConfigManager* config = nullptr;
    HoleManager* holes = nullptr;
    PathManager* paths = nullptr;
    PixelObjectManager* pixels = nullptr;
    IncrementalManager* incremental = nullptr;

    MovementScene() {
        world.GetServices().remoteConfig = &remote;
        world.GetServices().input = &input;
        GameObject& object = world.CreateObject("GameManager");
        object.SetActive(false);  // assembled first; started by hand
        gm = &object.AddComponent<GameManager>();
        gm->RemoteConfigManager = config = &object.AddComponent<RemoteConfigManager>();
        gm->HoleManager = holes = &object.AddComponent<HoleManager>();
        gm->PathManager = paths = &object.AddComponent<PathManager>();
        gm->PixelObjectManager = pixels = &object.AddComponent<PixelObjectManager>();
        gm->IncrementalManager = incremental = &object.AddComponent<IncrementalManager>();
    }
    ~MovementScene() {
        world.GetServices().remoteConfig = nullptr;
        world.GetServices().input = nullptr;
    }
    MovementScene(const MovementScene&) = delete;
    MovementScene& operator=(const MovementScene&) = delete;

    void SetNonLinearSorting(bool on) {
        // The built-in price tables sit beside the sources.
        config->AssetsDirectory = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
        remote.Set("IsNonlinearPathSortingActive", on ? "true" : "false");
        config->Initialize(gm);
    }

    // A hole in play (highest level first, as the manager keeps them) with its saved record.
    Hole& AddHole(int level, int pathId = 1) {
        GameObject& object = world.CreateObject("Hole");
        Hole& hole = object.AddComponent<Hole>();
        hole.mLevel = level;
        hole.PathId = pathId;
        auto at = holes->CurrentHoles.begin();
        while (at != holes->CurrentHoles.end() && (*at)->mLevel >= level) ++at;
        holes->CurrentHoles.insert(at, &hole);
        holes->HoleDatas->push_back(HoleData{level});
        return hole;
    }

    // A closed square ring of side `side` (length 4 * side) centred at the origin.
    PathComponent& MakeRing(const std::string& name, float side = 75) {
        GameObject& object = world.CreateObject(name);
        const float h = side / 2;
        return object.AddComponent<PathComponent>(std::vector<Vec3>{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                                                  true);
    }

    // A pixel object as a spawner leaves it before Initialize: root with mover and follower,
    // and an empty picture child.
    PixelObjectMove& MakeObject(int level = 1, float speed = 5) {
        GameObject& root = world.CreateObject("PixelObject");
        PathFollower& follower = root.AddComponent<PathFollower>();
        follower.speed = speed;
        PixelObjectMove& move = root.AddComponent<PixelObjectMove>();
        move.PathFollower = &follower;
        GameObject& picture = world.CreateObject("Picture", &root.GetTransform());
        move.pixelObject = &picture.AddComponent<PixelObject>();
        move.SetLevel(level);
        return move;
    }

    // Makes and starts an object; `cubes` placeholder entries stand for its cubes afterwards
    // (only their count is read, and only while above the running-low limit).
    PixelObjectMove& StartObject(int level = 1, int cubes = 90, float speed = 5) {
        PixelObjectMove& move = MakeObject(level, speed);
        move.Initialize(gm);
        move.pixelObject->PixelObjectPieces.assign(static_cast<size_t>(cubes), nullptr);
        return move;
    }

    // Steps whole frames of `seconds` each.
    void Run(float seconds, float frame = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += frame) world.Step(frame);
    }
};

}  // namespace pm::testing
