// A small field for the pixel and level tests: the progress managers of ProgressScene plus the
// hole, level and pixel-object managers on the (inactive) hub, one level whose content carries a
// node for new objects, a cube template and a pixel-object template.
//
//   PixelField field;
//   field.StartField();                        // the level's content goes live
//   Hole& hole = field.MakeHole(2, 2.0f, 3.0f, {0, 0, 0});
//   PixelObject& picture = field.MakePicture(texture, {0, 0, 40});
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/cubifier.h"
#include "pixels/pixel.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixel_object_move.h"
#include "pixels/pixels_object_creat.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail.h"
#include "progress/progress_scene.h"
#include "util/pool_system.h"

namespace pm::testing {

// A picture of `width` x `height` texels, all of `color`.
inline PixelTexture SolidTexture(int width, int height, Color32 color = {200, 40, 40, 255}) {
    PixelTexture t;
    t.width = width;
    t.height = height;
    t.texels.assign(static_cast<size_t>(width * height), color);
    return t;
}

struct PixelField : ProgressScene {
    HoleManager* holes = nullptr;
    LevelManager* levels = nullptr;
    PixelObjectManager* pixelManager = nullptr;
    Pixel* cubeTemplate = nullptr;
    PixelObjectMove* moverTemplate = nullptr;
    Cubifier* cubifier = nullptr;
    std::vector<Level*> levelList;
    int storedLevelNumber = 1;  // the player's level number when the level manager starts

    PixelField() {
        PoolSystem::ClearPools();
        GameObject& hub = gm->Object();
        gm->HoleManager = holes = &hub.AddComponent<HoleManager>();
        gm->LevelManager = levels = &hub.AddComponent<LevelManager>();
        gm->PixelObjectManager = pixelManager = &hub.AddComponent<PixelObjectManager>();

        GameObject& cube = world.CreateTemplate("Cube");
        cube.SetTag("Pixel");
        cube.AddComponent<SphereCollider>(0.5f);
        cube.AddComponent<MeshRenderer>();
        cube.AddComponent<Trail>();
        cubeTemplate = &cube.AddComponent<Pixel>();

        GameObject& mover = world.CreateTemplate("PixelObject");
        moverTemplate = &mover.AddComponent<PixelObjectMove>();
        GameObject& picture = world.CreateObject("Picture", &mover.GetTransform());
        moverTemplate->pixelObject = &picture.AddComponent<PixelObject>();

        GameObject& factory = world.CreateObject("Cubifier");
        cubifier = &factory.AddComponent<Cubifier>();
        cubifier->TargetObjects = cubeTemplate;
    }
    ~PixelField() { PoolSystem::ClearPools(); }

    // `levelCount` levels, each a template whose content has a node "Objects"; `build` may add
    // more to content i. Then the progress managers and the level manager start.
    void StartField(int levelCount = 1, const std::function<void(GameObject&, LevelContent&, int)>& build = {}) {
        GameObject& list = world.CreateObject("Levels");
        for (int i = 0; i < levelCount; ++i) {
            GameObject& templ = world.CreateTemplate("Content" + std::to_string(i));
            LevelContent& content = templ.AddComponent<LevelContent>();
            GameObject& objects = world.CreateObject("Objects", &templ.GetTransform());
            content.ObjectParentForInstantiniate = &objects.GetTransform();
            if (build) build(templ, content, i);
            GameObject& levelObject = world.CreateObject("Level" + std::to_string(i), &list.GetTransform());
            Level& level = levelObject.AddComponent<Level>();
            level.ContentTemplate = &content;
            levelList.push_back(&level);
        }
        levels->Levels = levelList;
        StartUp();
        for (int i = 1; i < storedLevelNumber; ++i) player->UpdateLevelData();
        levels->Initialize(gm);
    }

    Transform* LevelNode() const { return levels->ParentObjectForInstatiniate(); }

    // A hole that is not started: level, size factor, trigger radius; its trigger is live.
    Hole& MakeHole(int level, float size, float radius, Vec3 position,
                   HoleDirections direction = HoleDirections::Forward) {
        GameObject& object = world.CreateObject("Hole", LevelNode());
        SphereCollider& trigger = object.AddComponent<SphereCollider>(radius);
        trigger.SetTrigger(true);
        trigger.AddTagFilter("Pixel");
        Hole& hole = object.AddComponent<Hole>();
        hole.mLevel = level;
        hole.HoleSize = size;
        hole.mDirection = direction;
        object.GetTransform().SetPosition(position);
        return hole;
    }

    // A picture built from `texture` at the origin under a root, started, then moved to `at`.
    PixelObject& MakePicture(const PixelTexture& texture, Vec3 at, bool golden = false) {
        GameObject& root = world.CreateObject("Root", LevelNode());
        GameObject& child = world.CreateObject("Picture", &root.GetTransform());
        PixelObject& picture = child.AddComponent<PixelObject>();
        cubifier->CubifierCreat(texture, picture, golden, 1.0f);
        picture.Initialize(gm);
        root.GetTransform().SetPosition(at);
        return picture;
    }

    // One frame, then the pull of every hole given (the hole manager is not running here).
    void Frame(std::initializer_list<Hole*> pulling = {}, float seconds = 1.0f / 60.0f) {
        world.Step(seconds);
        for (Hole* hole : pulling) hole->VacuumPixels();
    }

    static bool Parked(const Pixel* cube) { return !cube->Object().ActiveSelf(); }
};

}  // namespace pm::testing
