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
#include "platform/animation/path_component.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "scene/decorative_scene.h"
#include "scene/field_content.h"
#include "scene/field_visuals.h"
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
        paths.PathInfoDataWasOneHoles.push_back({record.HoleLevel, record.PathID, record.MinScale,
                                                 shapes[static_cast<size_t>(record.Shape)], record.MinScales});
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

// Money popups: bold gold figures a few world units tall (the hole scales them by its size
// as they fly), fading out over the second part of their flight.
constexpr float kPopupFontSize = 2.8f;                        // world units at hole size 1
constexpr float kPopupSeconds = 1.0f;                         // also the pool's lifetime, the hole's flight time
const Color kMoneyGold = Color::FromRgba8(0xFF, 0xD5, 0x4A);  // the HUD's money colour

PoolObject& PopupTemplate(World& world, const char* name, Color color) {
    GameObject& popup = world.CreateTemplate(name);
    auto& label = popup.AddComponent<TextLabel>();
    label.SetColor(color);
    label.SetFontSize(kPopupFontSize);
    label.SetRichText(true);
    auto& fade = popup.AddComponent<FadeOut>();
    fade.Seconds = kPopupSeconds;
    fade.HoldFraction = 0.3f;
    auto& pooled = popup.AddComponent<PoolObject>();
    pooled.autoDestroyWithTime = true;
    pooled.time = kPopupSeconds;
    return pooled;
}

// A coloured ring effect round every well: particles born on the rim circle the hole the way
// its cubes swirl and spiral in, coloured by the hole level's gradient.
void SetUpSwirl(ParticleEffect& swirl, float rimRadius) {
    ParticleMain main;
    main.duration = 1;
    main.looping = true;
    main.startLifetime = 0.8f;
    main.startSpeed = 0;
    main.startSize = 0.9f;
    main.endSizeScale = 0.2f;
    main.maxParticles = 48;
    swirl.SetMain(main);
    swirl.SetEmission({50, 0});
    ParticleShape shape;
    shape.radius = rimRadius;
    shape.orbitSpeed = 160;
    shape.inwardSpeed = 2.5f;
    shape.randomDirection = false;
    swirl.SetShape(shape);
}

// A ring of sparks thrown outwards from the rim: a hole appearing, merging or growing.
void SetUpBurst(ParticleEffect& burst, float rimRadius, bool playOnAwake) {
    ParticleMain main;
    main.duration = 0.7f;
    main.looping = false;
    main.playOnAwake = playOnAwake;
    main.startLifetime = 0.7f;
    main.startSpeed = 3;
    main.startSize = 1.1f;
    main.endSizeScale = 0;
    main.maxParticles = 48;
    burst.SetMain(main);
    burst.SetEmission({0, 48});
    burst.SetColorOverLifetime(ColorGradient{{{0.0f, Color::White()}, {1.0f, kMoneyGold.WithAlpha(0)}}});
    ParticleShape shape;
    shape.radius = rimRadius;
    shape.orbitSpeed = 90;
    shape.inwardSpeed = -9;  // outwards
    shape.randomDirection = false;
    burst.SetShape(shape);
}

// Fever: hot sparks racing round the rim and rising, while the booster runs.
void SetUpFever(ParticleEffect& fever, float rimRadius) {
    ParticleMain main;
    main.startLifetime = 0.6f;
    main.startSpeed = 5;
    main.startSize = 0.9f;
    main.endSizeScale = 0;
    main.maxParticles = 48;
    fever.SetMain(main);
    fever.SetEmission({70, 0});
    fever.SetColorOverLifetime(
        ColorGradient{{{0.0f, Color::FromRgba8(0xFF, 0xE0, 0x60)}, {1.0f, Color::FromRgba8(0xFF, 0x40, 0x20, 0)}}});
    ParticleShape shape;
    shape.radius = rimRadius;
    shape.orbitSpeed = 320;
    shape.randomDirection = false;
    fever.SetShape(shape);
}

Hole& HoleTemplate(World& world, const HoleContent& content) {
    GameObject& root = world.CreateTemplate("Hole");
    root.SetTag(TAGS::HOLE);
    auto& trigger = root.AddComponent<SphereCollider>(content.HoleColliderRadius);
    trigger.SetTrigger(true);
    trigger.AddTagFilter(TAGS::PIXEL);
    auto& hole = root.AddComponent<Hole>();

    // The well, its rim and glow and the level label all sit under the ring, which the hole
    // scales by level (sizeValues) and mirrors by direction: they grow and pop in together.
    // At level 1 the rim's outer edge is the spacing radius, so neighbouring rims just touch.
    const float radius = content.HoleRadius.empty() ? content.HoleColliderRadius : content.HoleRadius.front();
    GameObject& ring = Child(root, "Ring");
    auto add = [&](const char* name, std::string_view mesh, float diameter, float height,
                   Color color) -> MeshRenderer& {
        GameObject& o = Child(ring, name);
        o.GetTransform().SetLocalPosition({0, height, 0});
        o.GetTransform().SetLocalScale({diameter, 1, diameter});
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetBaseColor(color);
        return r;
    };
    const Color firstRim = content.HoleColors.empty() ? Color::White() : content.HoleColors.front().RingStart;
    add("Well", meshes::kDisc, radius * 2 * 0.82f, 0.02f, Color::Black());  // the rim's inner edge is 0.8
    MeshRenderer& glow = add("Glow", meshes::kRing, radius * 2 * 1.25f, 0.01f, firstRim.WithAlpha(0.3f));
    MeshRenderer& rim = add("Rim", meshes::kRing, radius * 2, 0.03f, firstRim);
    // The swirl floats just over the rim so the well and rim never hide it.
    GameObject& swirl = Child(ring, "Swirl");
    swirl.GetTransform().SetLocalPosition({0, 0.25f, 0});
    auto& particles = swirl.AddComponent<ParticleEffect>();
    SetUpSwirl(particles, radius * 0.97f);
    auto& effect = ring.AddComponent<ScaleHoleEffect>();
    effect.Particle = &particles;
    for (size_t level = 0; level < content.HoleRadius.size(); ++level) {
        effect.sizeValues.push_back(content.HoleRadius[level] / content.HoleRadius.front());
    }
    for (const HoleLevelColors& colors : content.HoleColors) {
        effect.gradientColors.push_back(ColorGradient{{{0.0f, colors.RingStart}, {1.0f, colors.RingEnd}}});
    }
    hole.SizeHoleEffects.push_back(&effect);
    auto& tint = ring.AddComponent<RingTint>();
    tint.Swirl = &particles;
    tint.Rim = &rim;
    tint.Glow = &glow;
    auto sparks = [&](const char* name, bool active) -> ParticleEffect& {
        GameObject& o = Child(ring, name);
        o.GetTransform().SetLocalPosition({0, 0.3f, 0});
        o.SetActive(active);
        return o.AddComponent<ParticleEffect>();
    };
    ParticleEffect& fever = sparks("FeverFx", false);
    SetUpFever(fever, radius);
    hole.BoosterFeverFx = &fever.Object();
    ParticleEffect& added = sparks("AddHoleFx", false);
    SetUpBurst(added, radius, true);
    hole.AddHoleFx = &added.Object();
    ParticleEffect& merged = sparks("MergeFx", false);
    SetUpBurst(merged, radius, true);
    hole.MergeFx = &merged.Object();
    hole.effectSizeUp = &sparks("SizeUpFx", true);
    SetUpBurst(*hole.effectSizeUp, radius, false);
    // "Lv.N" in the middle of the well: white on black reads at a glance, and it grows with the hole.
    TextLabel& level = Label(ring, "Level", {0, 0.6f, 0}, radius * 0.55f);
    level.SetRichText(true);
    hole.mLevelText = &level;
    BuildHoleInfoLabel(world, root);

    hole.mMoneyEffect = &PopupTemplate(world, "MoneyPopup", kMoneyGold);
    hole.mMoneyEffectGolden = &PopupTemplate(world, "MoneyPopupGolden", content.GoldenFishMoneyColor);
    // The coloured popup: the figure in white on a plate of the level's money colour, the plate
    // tilted to face the field camera (pitched 55 degrees down).
    GameObject& coloured = world.CreateTemplate("MoneyPopupColoured");
    GameObject& plate = Child(coloured, "Plate");
    plate.GetTransform().SetLocalRotation(Quat::Euler(55, 0, 0));
    plate.GetTransform().SetLocalScale({kPopupFontSize * 3.4f, kPopupFontSize * 1.4f, 1});
    auto& background = plate.AddComponent<MeshRenderer>();
    background.SetMesh(meshes::kQuad);
    auto& text = coloured.AddComponent<TextLabel>();
    text.SetFontSize(kPopupFontSize);
    auto& plateFade = coloured.AddComponent<FadeOut>();
    plateFade.Seconds = kPopupSeconds;
    plateFade.HoldFraction = 0.3f;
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
    // With nothing drawn, a cube's renderer and trail would only be switched and recoloured for
    // no one: thousands of cubes come and go a minute, so they are left out of the template.
    if (!world.GetServices().application.drawn) return cube.AddComponent<Pixel>();
    auto& renderer = cube.AddComponent<MeshRenderer>();
    renderer.SetMesh(meshes::kCube);
    auto& pixel = cube.AddComponent<Pixel>();
    pixel.MeshRenderer = &renderer;
    // A short pale streak while a hole pulls the cube in (the cube itself darkens, then blackens
    // as it falls, so the streak keeps its own colour). Last: a copy's parts are allocated in
    // this order, and the streak's large point ring would keep the body and the Pixel that every
    // capture reads apart from each other and from the object.
    auto& trail = cube.AddComponent<Trail>();
    trail.SetEmitting(false);
    trail.SetWidth(0.4f);
    trail.SetLifetime(0.3f);
    trail.SetColor(Color(1, 1, 1, 0.45f));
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
    // A small, soft name tag in front of the picture (local units; the root is scaled by about
    // 0.2): the holes' labels lead.
    TextLabel& level = Label(root, "Level", {0, 2, -30}, 9);
    level.SetColor(Color(1, 1, 1, 0.6f));
    move.mLevelText = &level;
    GameObject& picture = Child(root, "Picture");
    picture.SetLayer(LayerFromName(LAYER::PIXEL));
    move.pixelObject = &picture.AddComponent<PixelObject>();
    GameObject& fx = Child(root, "SpeedUpFx");
    // Speed lines while a tap speeds the picture up: white sparks rising round it. The mover
    // switches looping on and off and plays it; it never plays by itself.
    auto& sparks = fx.AddComponent<ParticleEffect>();
    ParticleMain main;
    main.duration = 0.3f;
    main.looping = false;
    main.playOnAwake = false;
    main.startLifetime = 0.35f;
    main.startSpeed = 5;
    main.startSize = 2.5f;  // times the picture's scale
    main.endSizeScale = 0;
    main.maxParticles = 24;
    main.startColor = Color(1, 1, 1, 0.8f);
    sparks.SetMain(main);
    sparks.SetEmission({50, 0});
    ParticleShape shape;
    shape.radius = 22;  // times the picture's scale: round its edge
    shape.randomDirection = false;
    sparks.SetShape(shape);
    move.speedUpEffect = &sparks;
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
        spawner.FeedHolesOnPath = s.FeedHolesOnPath;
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
    BuildDecorativeTemplates(world, pixelObjects, content);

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
