/*
 * Builds one spinning, path-following template per picture for the display spawners and registers
 * it with the pixel object manager. Speed and ring come from the first display spawner found in
 * the content, and that one record serves all the pictures. BuildModel turns the texels into
 * coloured boxes under a child object, which the dummy component then keeps as its mesh object.
 */
#include "scene/decorative_scene.h"

#include <string>

#include "core/constants.h"
#include "pixels/cubifier.h"
#include "pixels/dummy_pixel_object.h"
#include "pixels/path_follower.h"
#include "pixels/pixel_object_manager.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/world.h"
#include "scene/field_content.h"

namespace pm {

namespace {

constexpr float kRotateSpeed = 40;  // degrees per second

// Searches in level order, then spawner order. The result points into content, so it holds only
// while those lists stay unchanged; null means that no level has a display spawner.
const SpawnerRecord* FirstDisplaySpawner(const FieldContent& content) {
    for (const LevelRecord& level : content.Levels) {
        for (const SpawnerRecord& s : level.Spawners) {
            if (s.isShowPath) return &s;
        }
    }
    return nullptr;
}

// One box per horizontal run of one colour, centred on the model like a cubified picture.
void BuildModel(World& world, GameObject& model, const Picture& picture) {
    const float size = Cubifier::kCubeSize;
    const float halfW = picture.Width * 0.5f;
    const float halfH = picture.Height * 0.5f;
    for (int row = 0; row < picture.Height; ++row) {
        for (int column = 0; column < picture.Width;) {
            const Color c = picture.At(column, row);
            // Transparent texels form runs too, and such a run is stepped over whole without a
            // box.
            int run = 1;
            while (column + run < picture.Width && picture.At(column + run, row) == c) ++run;
            if (c.a > 0) {
                GameObject& box = world.CreateObject("Box", &model.GetTransform());
                box.SetLayer(model.Layer());
                // The box is centred on the middle of its run: in a picture 4 wide, a run of 2
                // from column 0 lands at 0 + 1 - 2 = -1 cube sizes.
                box.GetTransform().SetLocalPosition(
                    {(column + run * 0.5f - halfW) * size, 0, (row + 0.5f - halfH) * size});
                box.GetTransform().SetLocalScale({run * size, size, size});
                auto& r = box.AddComponent<MeshRenderer>();
                r.SetMesh(meshes::kCube);
                r.SetBaseColor(c);
            }
            column += run;
        }
    }
}

}  // namespace

void BuildDecorativeTemplates(World& world, PixelObjectManager& pixelObjects, const FieldContent& content) {
    const SpawnerRecord* display = FirstDisplaySpawner(content);
    if (!display) return;
    for (size_t i = 0; i < content.Pictures.size(); ++i) {
        const Picture& picture = content.Pictures[i];
        GameObject& root = world.CreateTemplate("Dummy" + picture.Name);
        root.SetTag(TAGS::PIXEL_OBJECT);
        auto& follower = root.AddComponent<PathFollower>();
        follower.speed = display->Mover.Speed;
        follower.speedNotSeen = display->Mover.SpeedNotSeen;
        follower.level = static_cast<float>(display->Level);
        auto& dummy = root.AddComponent<DummyPixelObject>();
        dummy.mlevel = display->Level;
        dummy.RotateSpeed = kRotateSpeed;
        dummy.m_TurnClockWise = i % 2 == 0;
        GameObject& model = world.CreateObject("Model", &root.GetTransform());
        // The layer must be set before BuildModel runs, because each box copies it from the model.
        model.SetLayer(LayerFromName(LAYER::PIXEL));
        BuildModel(world, model, picture);
        dummy.mMeshObject = &model;
        pixelObjects.PixelDummyObject.push_back(&dummy);
    }
}

}  // namespace pm
