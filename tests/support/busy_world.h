// A late-game-shaped world for benchmarks and allocation checks: groups of small bodies
// riding circles (like cubes in pictures on rings), a few sphere triggers that count what
// enters (like holes), and a spinning component per body.
#pragma once

#include <cmath>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/world/world.h"

namespace pm::testing {

// Moves its object around a circle about the origin; the angle advances with game time.
class Orbit final : public Component {
    PM_COMPONENT(Orbit)
public:
    float radius = 10, speed = 0.5f, angle = 0;

protected:
    void Update() override {
        angle += speed * GetWorld().GetTime().deltaTime;
        GetTransform().SetLocalPosition({std::cos(angle) * radius, 0, std::sin(angle) * radius});
    }
};

// Turns its object a little every frame.
class Spin final : public Component {
    PM_COMPONENT(Spin)
protected:
    void Update() override { GetTransform().Rotate({0, 90 * GetWorld().GetTime().deltaTime, 0}); }
};

// Counts contacts.
class Counter final : public Component {
    PM_COMPONENT(Counter)
public:
    long long enters = 0, exits = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct BusyWorld {
    World world;
    std::vector<GameObject*> groups;
    std::vector<Counter*> holes;

    // `groups` x `perGroup` bodies; `holeCount` triggers on a ring of radius 8.
    BusyWorld(int groupCount, int perGroup, int holeCount) {
        for (int h = 0; h < holeCount; ++h) {
            GameObject& hole = world.CreateObject("hole");
            float a = 6.2831853f * static_cast<float>(h) / static_cast<float>(holeCount);
            hole.GetTransform().SetPosition({std::cos(a) * 8, 0, std::sin(a) * 8});
            auto& trigger = hole.AddComponent<SphereCollider>(1.5f);
            trigger.SetTrigger(true);
            trigger.AddTagFilter("Pixel");
            holes.push_back(&hole.AddComponent<Counter>());
        }
        for (int g = 0; g < groupCount; ++g) {
            GameObject& group = world.CreateObject("object");
            auto& orbit = group.AddComponent<Orbit>();
            orbit.radius = 6.0f + static_cast<float>(g % 5);
            orbit.angle = static_cast<float>(g) * 0.37f;
            orbit.speed = 0.3f + 0.05f * static_cast<float>(g % 7);
            int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(perGroup))));
            for (int i = 0; i < perGroup; ++i) {
                GameObject& cube = world.CreateObject("cube", &group.GetTransform());
                cube.SetTag("Pixel");
                cube.GetTransform().SetLocalPosition(
                    {0.1f * static_cast<float>(i % side), 0, 0.1f * static_cast<float>(i / side)});
                cube.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
                cube.AddComponent<SphereCollider>(0.5f);
                cube.AddComponent<Spin>();
            }
            groups.push_back(&group);
        }
    }
};

}  // namespace pm::testing
