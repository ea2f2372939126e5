/*
 * Builds the game scene around one hub object and registers the scene builders. BuildGameScene
 * switches the hub off, adds or looks up its managers, fills them from the asset files, then lets
 * the builders for field, camera, interface, tutorials, options, confetti and feedback effects add
 * their parts to the same hub. Switching the hub on comes last, so that the managers start with
 * their pointers set. Missing or invalid field content doesn't stop the build: the later steps
 * then work from an empty FieldContent.
 */
#include "ads/ads_manager.h"
#include "ads/event_manager.h"
#include "ads/firebase_manager.h"
#include "boosters/booster_manager.h"
#include "boosters/boosters.h"
#include "config/debugging_manager.h"
#include "config/remote_config_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/game_options.h"
#include "feedback/small_effects.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "holes/hole_manager.h"
#include "input/game_mechanic.h"
#include "input/input_manager.h"
#include "input/tap_on_time.h"
#include "levels/adjust_events_id.h"
#include "levels/galaxy_manager.h"
#include "levels/level_manager.h"
#include "pixels/path_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/services/audio_source.h"
#include "platform/world/scene_service.h"
#include "platform/world/world.h"
#include "progress/json_converter.h"
#include "progress/player_manager.h"
#include "progress/reward_manager.h"
#include "scene/camera_scene.h"
#include "scene/confetti_scene.h"
#include "scene/feedback_effects_scene.h"
#include "scene/field_content.h"
#include "scene/field_scene.h"
#include "scene/options_scene.h"
#include "scene/scenes.h"
#include "scene/tutorial_scene.h"
#include "scene/ui_scene.h"
#include "upgrades/incremental_data.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

// Each manager on a child object of its own, named after it, like a scene hierarchy.
template <class T>
T* AddManager(GameObject& hub, const char* name) {
    // The child hangs under the hub's transform, so it stays inactive with the hub while the scene
    // is being assembled.
    GameObject& child = hub.GetWorld().CreateObject(name, &hub.GetTransform());
    return &child.AddComponent<T>();
}

// Three channels, so a click never cuts off a game-state sound; clips by their built-in names.
void AddSoundChannels(SoundManager& sound) {
    Transform& at = sound.GetTransform();
    World& world = sound.GetWorld();
    sound.ClickAudioSource = &world.CreateObject("ClickAudio", &at).AddComponent<AudioSource>();
    sound.GameStateAudioSource = &world.CreateObject("GameStateAudio", &at).AddComponent<AudioSource>();
    sound.PlayerInteractionAudioSource = &world.CreateObject("InteractionAudio", &at).AddComponent<AudioSource>();
    sound.ClickAudioClips = {"click", "purchase", "upgrade"};
    sound.GameStateAudioClips = {"countdown", "ready-go", "level-success", "level-finish"};
    sound.PlayerInteractionAudioClips = {"fail", "on-fire", "level-win"};
}

// One mechanic per GameMechanics value but Other, in enumeration order, beside the options.
void AddMechanics(GameOptions& options) {
    GameObject& at = options.Object();
    // BuildGameOptions later walks this list to find TapOnTime by type, so the mechanics have to
    // be added before it runs.
    options.Mechanics = {&at.AddComponent<Swipe>(), &at.AddComponent<Tap>(), &at.AddComponent<TapOnTime>()};
}

// Which boosters run on a timer: the six that change play for a while. All holes up and an
// extra hole are done the moment they are claimed.
bool BoosterHasTimer(BoosterType type) { return type != BoosterType::AllHole && type != BoosterType::ExtraHole; }

// A slow drift of faint motes far below the field: the galaxy's depth. It runs at half speed and
// at full speed while the pixel objects are sped up.
ParticleEffect& BackgroundMotes(World& world) {
    GameObject& object = world.CreateObject("BackgroundParticle");
    object.GetTransform().SetPosition({0, -120, 0});
    auto& motes = object.AddComponent<ParticleEffect>();
    ParticleMain main;
    main.duration = 10;
    main.startLifetime = 12;
    main.startSpeed = 4;
    main.startSize = 1.6f;
    main.endSizeScale = 0.4f;
    main.startColor = Color{0.75f, 0.8f, 1.0f, 0.35f};
    main.simulationSpeed = GalaxyManager::kParticleSpeedSlow;
    main.maxParticles = 120;
    motes.SetMain(main);
    motes.SetEmission({10, 60});
    ParticleShape shape;
    shape.radius = 160;
    shape.orbitSpeed = 3;
    motes.SetShape(shape);
    motes.SetRandomSeed(0x6A1A);
    // The motes are a root object of their own, not a child of the hub, so they are put in the
    // active scene separately; without a scene service that step is skipped.
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(object);
    return motes;
}

// Runs after BuildCamera, whose camera supplies the fallback colour and is kept as
// BackgroundCamera.
void BuildGalaxyAndBoosters(GameManager& gm, Camera& camera, const FieldContent& content) {
    GameObject& root = gm.Object();
    gm.GalaxyManager = AddManager<GalaxyManager>(root, "GalaxyManager");
    gm.GalaxyManager->ColorOfGalaxies = content.ColorOfGalaxies;
    gm.GalaxyManager->BoosterColors = content.BoosterColors;
    // Keeps at least one galaxy colour in the list: without authored ones it is the camera's own
    // background colour.
    if (gm.GalaxyManager->ColorOfGalaxies.empty()) gm.GalaxyManager->ColorOfGalaxies = {camera.BackgroundColor()};
    // One colour per BoosterType: a list of five is padded with black up to MAX, and a longer one
    // is cut there.
    gm.GalaxyManager->BoosterColors.resize(static_cast<size_t>(BoosterType::MAX), Color::Black());
    gm.GalaxyManager->BackgroundCamera = &camera;
    gm.GalaxyManager->BackgroundParticle = &BackgroundMotes(root.GetWorld());

    gm.BoosterManager = AddManager<BoosterManager>(root, "BoosterManager");
    GameObject& holder = gm.BoosterManager->Object();
    std::vector<BoosterBase*>& boosters = gm.BoosterManager->Boosters;
    // The order here must follow the BoosterType values, because the loop below takes each type
    // from its index. BoosterAllHole, for example, is at index 3, so it gets the type with value
    // 3; a swap would give two boosters each other's type and perhaps the wrong HasTimer.
    boosters = {&holder.AddComponent<BoosterSpeedUp>(),    &holder.AddComponent<BoosterIncome>(),
                &holder.AddComponent<BoosterGoldenFish>(), &holder.AddComponent<BoosterAllHole>(),
                &holder.AddComponent<BoosterExtraHole>(),  &holder.AddComponent<BoosterPower>(),
                &holder.AddComponent<BoosterFever>(),      &holder.AddComponent<BoosterAutoTap>()};
    for (size_t i = 0; i < boosters.size(); ++i) {
        boosters[i]->BoosterType = static_cast<BoosterType>(i);
        boosters[i]->HasTimer = BoosterHasTimer(static_cast<BoosterType>(i));
    }
}

}  // namespace

// Later steps use what earlier ones stored in gm, so a manager has to be added before the builder
// that fills it: GameOptions before BuildGameOptions, for one, which returns at once when that
// pointer is null.
void BuildGameScene(World& world) {
    // Assembled switched off, so the hub starts up once everything is assigned.
    GameObject& root = world.CreateObject("GameManager");
    root.SetActive(false);
    auto& gm = root.AddComponent<GameManager>();
    const std::filesystem::path assets = world.GetServices().assetsDirectory;
    gm.EventManager = AddManager<EventManager>(root, "EventManager");
    gm.RemoteConfigManager = AddManager<RemoteConfigManager>(root, "RemoteConfigManager");
    // The analytics and ads singletons live outside the scene and outlast it: found, or made once.
    gm.FirebaseManager = &FirebaseManager::Instance(world);
    gm.AdsManager = &AdsManager::Instance(world);
    gm.DebuggingManager = AddManager<DebuggingManager>(root, "DebuggingManager");
    gm.GameOptions = AddManager<GameOptions>(root, "GameOptions");
    AddMechanics(*gm.GameOptions);
    gm.JsonConverter = AddManager<JsonConverter>(root, "JsonConverter");
    gm.JsonConverter->ResourcesDirectory = assets;
    gm.InputManager = AddManager<InputManager>(root, "InputManager");
    gm.SoundManager = AddManager<SoundManager>(root, "SoundManager");
    AddSoundChannels(*gm.SoundManager);
    gm.PlayerManager = AddManager<PlayerManager>(root, "PlayerManager");
    gm.VibrationsManager = AddManager<VibrationsManager>(root, "VibrationsManager");
    gm.RewardManager = AddManager<RewardManager>(root, "RewardManager");
    gm.IncrementalManager = AddManager<IncrementalManager>(root, "IncrementalManager");
    // A table file that doesn't load leaves IncrementalDatas as the manager made it, and the build
    // goes on.
    if (auto tables = LoadIncrementalDatas(assets / "upgrades" / "incremental_data.json")) {
        gm.IncrementalManager->IncrementalDatas = std::move(*tables);
    }
    gm.HoleManager = AddManager<HoleManager>(root, "HoleManager");
    gm.LevelManager = AddManager<LevelManager>(root, "LevelManager");
    gm.LevelManager->AdjustEventsID = LoadAdjustEventsID(assets / Constants::ADJUST_EVENTS_ID_FILE);
    gm.PathManager = AddManager<PathManager>(root, "PathManager");
    gm.PixelObjectManager = AddManager<PixelObjectManager>(root, "PixelObjectManager");
    // The field: without valid content the managers stay empty (the loader logged why).
    const std::optional<FieldContent> field = LoadFieldContent(assets);
    // Comes after the managers above, since it fills the ones gm already holds.
    if (field) BuildField(gm, *field);
    // Used when the field didn't load, so the camera, galaxy and effects builders need no null
    // check. It is a local of this function, so the reference below stays valid to the end of the
    // build, but nothing may keep it afterwards.
    const FieldContent noContent;
    const FieldContent& content = field ? *field : noContent;
    Camera& camera = BuildCamera(world, gm, content);
    camera.Object().AddComponent<FixMobileDepth>();  // the phones' shaders read the depth
    BuildGalaxyAndBoosters(gm, camera, content);
    BuildInterface(world, gm, assets.string());
    BuildTutorials(world, gm, assets);
    // Looks up an object named Canvas for the countdown, so it has to follow the step that creates
    // one.
    BuildGameOptions(world, gm, assets);
    BuildConfetti(world, gm);
    BuildFeedbackEffects(world, gm, content);
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(root);
    root.SetActive(true);
}

void RegisterScenes(SceneService& scenes) {
    scenes.RegisterScene(kBootScene, BuildBootScene);
    scenes.RegisterScene(kGameScene, BuildGameScene);
}

// Searches the world on every call and keeps no result, so frequent users should hold on to the
// pointer while the scene lives.
GameManager* FindGameManager(World& world) { return world.FindObjectOfType<GameManager>(); }

}  // namespace pm
