#include "pixels/pixels_object_creat.h"

#include <algorithm>

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/vibrations_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "levels/galaxy_manager.h"
#include "levels/level_manager.h"
#include "pixels/cubifier.h"
#include "pixels/dummy_pixel_object.h"
#include "pixels/path_manager.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixel_object_move.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/services/haptics.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"
#include "upgrades/incremental_manager.h"
#include "util/pool_system.h"

namespace pm {

void PixelsObjectCreat::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    InitializeCustomOptions();
    if (MissingManagers(gameManager)) return;
    gameManager->OnStartGame.Subscribe(this, &PixelsObjectCreat::OnStartGame);
    if (gameManager->GalaxyManager) {
        gameManager->GalaxyManager->OnGalaxyChanged.Subscribe(this, &PixelsObjectCreat::OnGalaxyChanged);
        mGalaxyManager = gameManager->GalaxyManager;
    }
    if (gameManager->IncrementalManager) {
        gameManager->IncrementalManager->OnIncrementalUpgraded.Subscribe(this,
                                                                         &PixelsObjectCreat::OnIncrementalUpgraded);
        mIncrementalManager = gameManager->IncrementalManager;
    }
}

void PixelsObjectCreat::InitializeCustomOptions() {
    // Outer paths start later: path 2 within 0-3 s, path 3 within 3-6 s, ...
    if (Level > 1) {
        remainTime =
            DefaultRandom().Range(delay * static_cast<float>(Level - 2), delay * static_cast<float>(Level - 1));
    }
    if (GameManager* hub = GetGameManager()) PixelObjectManager = hub->PixelObjectManager;
}

void PixelsObjectCreat::Update() { ControlPixelObject(GetWorld().GetTime().deltaTime); }

void PixelsObjectCreat::ControlPixelObject(float deltaSeconds) {
    if (isShowPath || !started || !IsPathActive()) return;
    if (remainTime <= 0) {
        // Scouting: the one object out there must reach a hole first.
        if (!mInteractingWithHole && !CreatPixelObjectList.empty()) return;
        if (static_cast<int>(CreatPixelObjectList.size()) < CountMaxPixelObject) {
            remainTime = ProductionInterval();
            CreatePixelObject(false);
        }
    }
    remainTime -= deltaSeconds;
}

int PixelsObjectCreat::GetInstantiniateIndex() {
    const int count = static_cast<int>(LevelPixelObjectList.size());
    if (count == 0) return -1;
    if (RandomCreat) {
        int textures = PixelObjectManager && PixelObjectManager->CountPixelTextures() > 0
                           ? PixelObjectManager->CountPixelTextures()
                           : static_cast<int>(PixelTextures.size());
        // The index reads the picture list, so it never goes past it.
        int bound = std::min(std::max(textures, 1), count);
        return DefaultRandom().Range(0, bound);
    }
    int i = CreatObjectSize;
    if (i > count - 1) {
        if (!isProductionLoop) return -1;
        i = 0;
    }
    CreatObjectSize = i + 1;
    return i;
}

int PixelsObjectCreat::GetInstatiniatePosition() {
    if (CreatPositionSize <= static_cast<int>(ProductionPointList.size()) - 1) return CreatPositionSize;
    CreatPositionSize = 0;
    return 0;
}

const PixelTexture* PixelsObjectCreat::PictureFor(PixelObjectType type) const {
    const int index = static_cast<int>(type);
    if (PixelObjectManager) {
        const PixelTexture* picture = PixelObjectManager->GetPixelTexture(index);
        if (picture && picture->IsValid()) return picture;
    }
    if (index >= 0 && index < static_cast<int>(PixelTextures.size()) &&
        PixelTextures[static_cast<size_t>(index)].IsValid()) {
        return &PixelTextures[static_cast<size_t>(index)];
    }
    return nullptr;
}

const PixelTexture* PixelsObjectCreat::GoldenFishPicture() const {
    if (PixelObjectManager && PixelObjectManager->GoldenFishTexture.IsValid())
        return &PixelObjectManager->GoldenFishTexture;
    if (GoldenFishTexture.IsValid()) return &GoldenFishTexture;
    return nullptr;
}

void PixelsObjectCreat::CreatePixelObject(bool isGoldenFish) {
    const int index = GetInstantiniateIndex();
    if (index < 0) return;
    if (!PixelObjectMove) {
        LogError("PixelsObjectCreat: no pixel object template");
        return;
    }
    GameManager* hub = GetGameManager();

    // Made at the origin so the cubes are laid out around it, then moved to its point.
    // Taken from the pool (parked objects are reset to this spawner's template).
    class PixelObjectMove* made = PoolSystem::InstantiniatePool(
        PixelObjectMove, Vec3::Zero(), PixelObjectMove->GetTransform().Rotation(), ParentObjectForInstatiniate());
    if (!made) return;
    class PixelObjectMove& move = *made;
    move.PixelsObjectCreat = this;
    move.SetLevel(Level);

    const PixelObjectType type = LevelPixelObjectList[static_cast<size_t>(index)];
    const PixelTexture* picture = isGoldenFish ? GoldenFishPicture() : PictureFor(type);
    if (!picture) {
        LogWarningF("PixelsObjectCreat: no picture for type %d on path %d", static_cast<int>(type), Level);
    } else if (Cubifier && move.pixelObject) {
        CubifyHidden(*picture, *move.pixelObject, isGoldenFish);
    }

    CreatPixelObjectList.push_back(&move);
    const int point = GetInstatiniatePosition();
    if (point < static_cast<int>(ProductionPointList.size())) {
        if (Transform* at = ProductionPointList[static_cast<size_t>(point)].transform) {
            move.GetTransform().SetPosition(at->Position());
        }
    }
    move.Initialize(hub);
    ++CreatPositionSize;

    if (hub && hub->VibrationsManager) hub->VibrationsManager->PlayVibration(HapticTypes::MediumImpact);
    if (mCloseAfterCreation) {
        mInteractingWithHole = false;
        mCloseAfterCreation = false;
    }
    if (Level == 1 && PixelObjectManager) PixelObjectManager->PixelCreated(1);
}

void PixelsObjectCreat::CubifyHidden(const PixelTexture& picture, PixelObject& pixelObject, bool isGoldenFish) {
    // The mover hides a new picture until it has jumped onto its path (GetStartPath). Hiding it
    // before its cubes are made spares every cube a switch on and off. Only an empty picture
    // in play qualifies, outside a physics pass: then the cubes would have been its only
    // children, switched on one after another and off again in the same order, and the
    // physics replays what that did to its slots, so contacts keep their order.
    GameObject& object = pixelObject.Object();
    PhysicsScene& physics = GetWorld().Physics();
    const bool hideFirst = object.ActiveInHierarchy() && object.GetTransform().Children().empty() && !physics.InPass();
    if (hideFirst) object.SetActive(false);
    const int bodies = Cubifier->CubifierCreat(picture, pixelObject, isGoldenFish, 1.0f);
    if (hideFirst) physics.CycleSlots(bodies);
}

void PixelsObjectCreat::StartProduct() { mInteractingWithHole = true; }

void PixelsObjectCreat::RemovePixelObject(class PixelObjectMove* pixelObjectMove) {
    auto it = std::find(CreatPixelObjectList.begin(), CreatPixelObjectList.end(), pixelObjectMove);
    if (it != CreatPixelObjectList.end()) CreatPixelObjectList.erase(it);
}

bool PixelsObjectCreat::IsRemoteNonLinearPathActive() const {
    GameManager* hub = GetGameManager();
    if (MissingManagers(hub, &GameManager::RemoteConfigManager, &GameManager::HoleManager)) return false;
    return hub->RemoteConfigManager->IsNonlinearPathSortingActive() && hub->HoleManager->CurrentHoles.size() == 1;
}

bool PixelsObjectCreat::IsPathActive() const {
    if (!IsRemoteNonLinearPathActive()) return true;
    GameManager* hub = GetGameManager();
    return !hub->PathManager || hub->PathManager->IsPathActive(Level - 1);
}

float PixelsObjectCreat::ProductionInterval() const {
    if (!FeedHolesOnPath) return DropSpeed;
    // The speed, power, fever and auto-tap boosters promise their effect value times the
    // money (the HUD's rate counts it in); they bring the pictures for it. The income booster
    // pays more per cube instead, and golden-fish cubes count extra themselves.
    float boost = 1;
    GameManager* hub = GetGameManager();
    if (const HoleManager* holes = hub ? hub->HoleManager : nullptr) {
        boost = holes->mBoosterSpeedUpEffectValue * holes->mBoosterPowerEffectValue * holes->mBoosterFeverEffectValue *
                holes->mBoosterAutoTapEffectValue;
    }
    if (!(boost > 0)) boost = 1;  // a remote effect value of 0 must not stop production
    // A tap speed-up doubles the rate the HUD shows; the pictures come that much faster too.
    if (PixelObjectManager) boost *= static_cast<float>(PixelObjectManager->TapRateFactor());
    return DropSpeed / (static_cast<float>(std::max(1, HolesOnPath())) * boost);
}

int PixelsObjectCreat::HolesOnPath() const {
    GameManager* hub = GetGameManager();
    if (!hub || !hub->HoleManager) return 0;
    const std::vector<Hole*>& holes = hub->HoleManager->CurrentHoles;
    return static_cast<int>(
        std::count_if(holes.begin(), holes.end(), [this](const Hole* h) { return h->PathId == Level; }));
}

Transform* PixelsObjectCreat::ParentObjectForInstatiniate() {
    if (Transform* cached = mParentObjectForInstatiniate.Get()) return cached;
    GameManager* hub = GetGameManager();
    Transform* parent = hub && hub->LevelManager ? hub->LevelManager->ParentObjectForInstatiniate() : nullptr;
    mParentObjectForInstatiniate = parent;
    return parent;
}

void PixelsObjectCreat::DropSpeedSet() {
    GameManager* hub = GetGameManager();
    float factor = hub && hub->IncrementalManager
                       ? hub->IncrementalManager->GetIncrementalValue(IncrementalType::DropSpeed)
                       : 1.0f;
    DropSpeed = factor * ProductionTime;
}

void PixelsObjectCreat::HoleCreat() {
    if (started) return;
    started = true;
    if (isShowPath && !IsRemoteNonLinearPathActive()) CreateDummyObjects();
}

void PixelsObjectCreat::OnStartGame() {
    DropSpeedSet();
    GameManager* hub = GetGameManager();
    if (hub && hub->HoleManager && !hub->HoleManager->CurrentHoles.empty()) HoleCreat();
}

void PixelsObjectCreat::OnGalaxyChanged() {
    if (isShowPath) return;
    mInteractingWithHole = false;
    started = false;
}

void PixelsObjectCreat::OnIncrementalUpgraded(IncrementalType type) {
    switch (type) {
        case IncrementalType::HoleAdd:
            HoleCreat();
            DummyObjectPathControl();
            break;
        case IncrementalType::DropSpeed: DropSpeedSet(); break;
        case IncrementalType::Merge: OnHolesMerged(); break;
        default: break;
    }
}

void PixelsObjectCreat::OnHolesMerged() {
    if (Level != 1) {
        bool anyWaiting = std::any_of(CreatPixelObjectList.begin(), CreatPixelObjectList.end(),
                                      [](const class PixelObjectMove* o) { return o->mFirstCollision; });
        // Either way the path falls back to one scout that must reach a hole.
        if (anyWaiting) {
            mInteractingWithHole = false;
        } else {
            mCloseAfterCreation = true;
        }
    }
    DeleteObjectPathWasPassive();
    DummyObjectPathControl();
}

void PixelsObjectCreat::DeleteObjectPathWasPassive() {
    if (!IsRemoteNonLinearPathActive()) return;
    GameManager* hub = GetGameManager();
    if (!hub->PathManager || hub->PathManager->IsPathActive(Level - 1)) return;
    // Each object leaves the list as it goes; walk a copy.
    std::vector<class PixelObjectMove*> objects = CreatPixelObjectList;
    for (class PixelObjectMove* object : objects) object->DeleteAllPixel();
}

void PixelsObjectCreat::DummyObjectPathControl() {
    if (!isShowPath) return;
    if (IsRemoteNonLinearPathActive()) {
        ReturnDummyObjects();
        return;
    }
    GameManager* hub = GetGameManager();
    if (hub && hub->RemoteConfigManager && hub->RemoteConfigManager->IsNonlinearPathSortingActive())
        CreateDummyObjects();
}

void PixelsObjectCreat::ReturnDummyObjects() {
    for (const Weak<DummyPixelObject>& dummy : mCreatedDummyObjects) {
        if (DummyPixelObject* d = dummy.Get()) PoolSystem::DestroyPool(d);
    }
    mCreatedDummyObjects.clear();
}

void PixelsObjectCreat::CreateDummyObjects() {
    if (mCreatingDummyObject) return;
    mCreatingDummyObject = true;
    StartRoutine(CreateDummyObjectsRoutine());
}

Routine PixelsObjectCreat::CreateDummyObjectsRoutine() {
    // The loop starts at the number already placed, so running it again only adds the missing.
    for (size_t i = mCreatedDummyObjects.size(); i < LevelPixelObjectList.size(); ++i) {
        DummyPixelObject* templ =
            PixelObjectManager ? PixelObjectManager->GetFakePixelObject(static_cast<int>(LevelPixelObjectList[i]))
                               : nullptr;
        if (!templ || i >= ProductionPointList.size() || !ProductionPointList[i].transform) {
            LogErrorF(
                "PixelsObjectCreat: display ring %d has no decorative template or production point for picture "
                "%zu; it is skipped",
                Level, i);
            continue;
        }
        const Vec3 at = ProductionPointList[i].transform->Position();
        DummyPixelObject* dummy = PoolSystem::InstantiniatePool(templ, at, Quat::Identity(), nullptr);
        dummy->Initialize(GetGameManager());
        mCreatedDummyObjects.emplace_back(dummy);
        co_await WaitForSeconds{kDummyObjectSeconds};
    }
    mCreatingDummyObject = false;
}

void PixelsObjectCreat::OnDestroy() {
    // Decorative objects ride at the scene root; they go back to their pool with their spawner
    // so a replaced level leaves none behind.
    ReturnDummyObjects();
    if (GameManager* hub = mHub.Get()) hub->OnStartGame.Unsubscribe(this, &PixelsObjectCreat::OnStartGame);
    if (IncrementalManager* incremental = mIncrementalManager.Get()) {
        incremental->OnIncrementalUpgraded.Unsubscribe(this, &PixelsObjectCreat::OnIncrementalUpgraded);
    }
    if (GalaxyManager* galaxy = mGalaxyManager.Get()) {
        galaxy->OnGalaxyChanged.Unsubscribe(this, &PixelsObjectCreat::OnGalaxyChanged);
    }
}

void PixelsObjectCreat::RemapReferences(const CloneMap& map) {
    map.Remap(PixelObjectMove);
    map.Remap(Cubifier);
    for (ProductionPoint& point : ProductionPointList) map.Remap(point.transform);
}

}  // namespace pm
