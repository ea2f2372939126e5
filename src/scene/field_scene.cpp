#include "scene/field_scene.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_creat.h"
#include "holes/hole_manager.h"
#include "holes/money_effect.h"
#include "holes/size_hole_effect.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/create_ellipse_point.h"
#include "pixels/cubifier.h"
#include "pixels/path_follower.h"
#include "pixels/path_manager.h"
#include "pixels/pixel.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixel_object_move.h"
#include "pixels/pixels_object_creat.h"
#include "platform/path_component.h"
#include "platform/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/ui/text_label.h"
#include "platform/world.h"
#include "scene/field_content.h"
#include "scene/upgrade_ui_scene.h"
#include "util/pool_object.h"

namespace pm {

namespace {

Color32 ToColor32(Color c) {
    auto channel = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

PixelTexture ToTexture(const Picture& picture) {
    PixelTexture t;
    t.width = picture.Width;
    t.height = picture.Height;
    t.texels.reserve(picture.Texels.size());
    for (Color c : picture.Texels) t.texels.push_back(ToColor32(c));
    return t;
}

GameObject& Child(GameObject& parent, const char* name) {
    return parent.GetWorld().CreateObject(name, &parent.GetTransform());
}

TextLabel& Label(GameObject& parent, const char* name, Vec3 offset, float size) {
    GameObject& o = Child(parent, name);
    o.GetTransform().SetLocalPosition(offset);
    auto& label = o.AddComponent<TextLabel>();
    label.SetFontSize(size);
    return label;
}

// --- Rings ---------------------------------------------------------------------------------

void BuildPaths(PathManager& paths, const PathContent& content) {
    World& world = paths.GetWorld();
    std::vector<PathComponent*> shapes;
    for (const PathShape& shape : content.Shapes) {
        GameObject& o = world.CreateObject(shape.Name, &paths.GetTransform());
        o.GetTransform().SetPosition(shape.Position);
        auto& path = o.AddComponent<PathComponent>(shape.Anchors, shape.Closed);
        if (shape.IsFigureOfEight) {
            // The figure of eight lays its own anchors round the root hole.
            auto& eight = o.AddComponent<CreateEllipsePoint>();
            eight.SmallRadius = shape.SmallRadius;
            eight.path = &path;
            eight.BuildPath();
        }
        shapes.push_back(&path);
    }
    for (const PathDataRecord& record : content.PathDatas) {
        PathData data;
        data.ObjectLevel = record.ObjectLevel;
        for (const PathHoleInfoRecord& info : record.pathHoleInfoDatas) {
            data.pathHoleInfoDatas.push_back(
                {info.HoleLevel, info.Index, info.MinScale, shapes[static_cast<size_t>(info.Shape)]});
        }
        paths.PathDatas.push_back(std::move(data));
    }
    for (const PathInfoWasOneHoleRecord& record : content.PathInfoDataWasOneHoles) {
        paths.PathInfoDataWasOneHoles.push_back(
            {record.HoleLevel, record.PathID, record.MinScale, shapes[static_cast<size_t>(record.Shape)],
             record.MinScales});
    }
    for (int shape : content.Paths) paths.Paths.push_back(shapes[static_cast<size_t>(shape)]);
}

// --- Holes ---------------------------------------------------------------------------------

void BuildSlots(HoleManager& holes, const HoleContent& content) {
    GameObject& markers = Child(holes.Object(), "HolePositions");
    for (const HoleSlot& slot : content.HolePositions) {
        GameObject& marker = Child(markers, "Slot");
        marker.GetTransform().SetPosition(slot.Position);
        HolePositions p;
        p.Pos = &marker.GetTransform();
        p.Index = slot.Index;
        p.Coordinate = slot.Coordinate;
        holes.HolePositions.push_back(p);
    }
    holes.HolePositionsDataList = content.HolePositionsDataList;
}

PoolObject& PopupTemplate(World& world, const char* name, Color color) {
    GameObject& popup = world.CreateTemplate(name);
    auto& label = popup.AddComponent<TextLabel>();
    label.SetColor(color);
    label.SetFontSize(48);
    auto& pooled = popup.AddComponent<PoolObject>();
    pooled.autoDestroyWithTime = true;
    pooled.time = 1.0f;  // also the popup's flight time
    return pooled;
}

Hole& HoleTemplate(World& world, const HoleContent& content) {
    GameObject& root = world.CreateTemplate("Hole");
    root.SetTag(TAGS::HOLE);
    auto& trigger = root.AddComponent<SphereCollider>(content.HoleColliderRadius);
    trigger.SetTrigger(true);
    trigger.AddTagFilter(TAGS::PIXEL);
    auto& well = root.AddComponent<MeshRenderer>();
    well.SetMesh(meshes::kDisc);
    well.SetBaseColor(Color::Black());
    auto& hole = root.AddComponent<Hole>();
    hole.mLevelText = &Label(root, "Level", {0, 2, -content.HoleColliderRadius}, 40);

    // The ring round the well, coloured and sized by level.
    GameObject& ring = Child(root, "Ring");
    auto& ringMesh = ring.AddComponent<MeshRenderer>();
    ringMesh.SetMesh(meshes::kRing);
    auto& particles = ring.AddComponent<ParticleEffect>();
    auto& effect = ring.AddComponent<ScaleHoleEffect>();
    effect.Particle = &particles;
    for (size_t level = 0; level < content.HoleRadius.size(); ++level) {
        effect.sizeValues.push_back(content.HoleRadius[level] / content.HoleRadius.front());
    }
    for (const HoleLevelColors& colors : content.HoleColors) {
        effect.gradientColors.push_back(ColorGradient{{{0.0f, colors.RingStart}, {1.0f, colors.RingEnd}}});
    }
    hole.SizeHoleEffects.push_back(&effect);
    BuildHoleInfoLabel(world, root);

    hole.mMoneyEffect = &PopupTemplate(world, "MoneyPopup", Color::White());
    hole.mMoneyEffectGolden = &PopupTemplate(world, "MoneyPopupGolden", content.GoldenFishMoneyColor);
    GameObject& coloured = world.CreateTemplate("MoneyPopupColoured");
    auto& background = coloured.AddComponent<MeshRenderer>();
    background.SetMesh(meshes::kQuad);
    auto& text = coloured.AddComponent<TextLabel>();
    auto& money = coloured.AddComponent<MoneyEffect>();
    money.autoDestroyWithTime = true;
    money.MeshRenderer = &background;
    money.MoneyText = &text;
    for (const HoleLevelColors& colors : content.HoleColors) money.Colors.push_back(colors.Money);
    money.GoldenFishColor = content.GoldenFishMoneyColor;
    hole.mMoneyEffectWithBG = &money;
    return hole;
}

// --- Pixel objects and cubes ---------------------------------------------------------------

Pixel& CubeTemplate(World& world) {
    GameObject& cube = world.CreateTemplate("Pixel");
    cube.SetTag(TAGS::PIXEL);
    cube.SetLayer(LayerFromName(LAYER::PIXEL));
    cube.AddComponent<SphereCollider>(0.5f);  // a body: enters the holes' triggers
    auto& renderer = cube.AddComponent<MeshRenderer>();
    renderer.SetMesh(meshes::kCube);
    auto& trail = cube.AddComponent<Trail>();
    trail.SetEmitting(false);
    auto& pixel = cube.AddComponent<Pixel>();
    pixel.MeshRenderer = &renderer;
    pixel.Trail = &trail;
    return pixel;
}

PixelObjectMove& PixelObjectTemplate(World& world, const SpawnerRecord& spawner, PoolObject& destroyFx) {
    GameObject& root = world.CreateTemplate("PixelObject");
    root.SetTag(TAGS::PIXEL_OBJECT);
    auto& follower = root.AddComponent<PathFollower>();
    follower.speed = spawner.Mover.Speed;
    follower.speedNotSeen = spawner.Mover.SpeedNotSeen;
    follower.level = static_cast<float>(spawner.Level);
    auto& move = root.AddComponent<PixelObjectMove>();
    move.PathFollower = &follower;
    move.mSpeedUpSpeed = spawner.Mover.SpeedUpSpeed;
    move.CircleTurnTime = spawner.Mover.CircleTurnTime;
    move.effectDestroy = &destroyFx;
    move.mLevelText = &Label(root, "Level", {0, 6, 0}, 36);
    GameObject& picture = Child(root, "Picture");
    picture.SetLayer(LayerFromName(LAYER::PIXEL));
    move.pixelObject = &picture.AddComponent<PixelObject>();
    GameObject& fx = Child(root, "SpeedUpFx");
    move.speedUpEffect = &fx.AddComponent<ParticleEffect>();
    return move;
}

// --- Levels --------------------------------------------------------------------------------

LevelContent& LevelTemplate(World& world, const LevelRecord& record, const FieldContent& content, Hole& holeTemplate,
                            Pixel& cubeTemplate, PoolObject& destroyFx, PixelObjectManager& pixelObjects) {
    GameObject& root = world.CreateTemplate(record.Name);
    auto& level = root.AddComponent<LevelContent>();
    GameObject& objects = Child(root, "Objects");
    level.ObjectParentForInstantiniate = &objects.GetTransform();

    GameObject& factory = Child(root, "HoleCreat");
    level.HoleCreat = &factory.AddComponent<HoleCreat>();
    level.HoleCreat->HoleObject = &holeTemplate;

    for (const SpawnerRecord& s : record.Spawners) {
        GameObject& spawnerObject = Child(root, "Spawner");
        auto& spawner = spawnerObject.AddComponent<PixelsObjectCreat>();
        spawner.Level = s.Level;
        spawner.ProductionTime = s.ProductionTime;
        spawner.CountMaxPixelObject = s.CountMaxPixelObject;
        spawner.RandomCreat = s.RandomCreat;
        spawner.isShowPath = s.isShowPath;
        spawner.isProductionLoop = s.isProductionLoop;
        spawner.LevelPixelObjectList = s.LevelPixelObjectList;
        spawner.PixelObjectMove = &PixelObjectTemplate(world, s, destroyFx);
        spawner.PixelObjectManager = &pixelObjects;
        auto& cubifier = spawnerObject.AddComponent<Cubifier>();
        cubifier.TargetObjects = &cubeTemplate;
        spawner.Cubifier = &cubifier;
        for (const ProductionPointRecord& point : s.ProductionPointList) {
            GameObject& marker = Child(spawnerObject, "ProductionPoint");
            marker.GetTransform().SetPosition(point.Position);
            spawner.ProductionPointList.push_back(
                {&marker.GetTransform(), static_cast<ProductionPoint::Trajectory>(point.Trajectory)});
        }
        level.pixelsObjectCreat.push_back(&spawner);
    }
    (void)content;
    return level;
}

}  // namespace

void BuildField(GameManager& gm, const FieldContent& content) {
    World& world = gm.GetWorld();
    BuildPaths(*gm.PathManager, content.Paths);
    BuildSlots(*gm.HoleManager, content.Holes);

    PixelObjectManager& pixelObjects = *gm.PixelObjectManager;
    pixelObjects.PixelObjectSizeOfHole = content.PixelObjectSizeOfHole;
    for (const Picture& picture : content.Pictures) pixelObjects.PixelObjectTexture2DList.push_back(ToTexture(picture));
    pixelObjects.GoldenFishTexture = ToTexture(content.GoldenFish);

    Hole& hole = HoleTemplate(world, content.Holes);
    Pixel& cube = CubeTemplate(world);
    PoolObject& destroyFx = PopupTemplate(world, "DestroyFx", Color::White());

    for (const LevelRecord& record : content.Levels) {
        GameObject& levelObject = Child(gm.LevelManager->Object(), record.Name.c_str());
        auto& level = levelObject.AddComponent<Level>();
        level.ContentTemplate = &LevelTemplate(world, record, content, hole, cube, destroyFx, pixelObjects);
        gm.LevelManager->Levels.push_back(&level);
    }
}

}  // namespace pm
