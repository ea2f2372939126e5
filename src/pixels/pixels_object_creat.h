// PixelsObjectCreat: the spawner of one path. It makes the pixel objects that ride the path with
// its number, at the pace of the drop-speed upgrade, never more than CountMaxPixelObject alive.
//
// Scouting and producing: after production starts (a hole exists), the spawner sends out one
// object and waits until that object's first cube has been caught (StartProduct); only then does
// it produce every DropSpeed seconds. A merge sends it back to scouting on paths above 1.
//
// A display spawner (isShowPath) makes no objects; it only places decorative copies on its path.
#pragma once

#include <cstdint>
#include <vector>

#include "core/custom_behaviour.h"
#include "pixels/pixel_object_type.h"
#include "platform/world/routine.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class PixelObjectMove;
class PixelObjectManager;
class Cubifier;
class DummyPixelObject;
class PixelObject;
class IncrementalManager;
class GalaxyManager;
class CloneMap;

// One place where new objects appear (content).
class ProductionPoint {
public:
    enum class Trajectory : int32_t { xPoz = 0, xNeg = 1, zPos = 2, zNeg = 3 };  // not read
    Transform* transform = nullptr;  // its world position is the production point
    Trajectory trajectory = Trajectory::xPoz;
};

class PixelsObjectCreat final : public CustomBehaviour {
    PM_COMPONENT(PixelsObjectCreat)
public:
    // Content.
    float ProductionTime = 1;                           // base interval between productions, seconds
    bool RandomCreat = false;                           // random pictures instead of list order
    bool isShowPath = false;                            // display spawner
    class PixelObjectMove* PixelObjectMove = nullptr;   // object template
    std::vector<PixelObjectType> LevelPixelObjectList;  // pictures, in order
    std::vector<ProductionPoint> ProductionPointList;
    class Cubifier* Cubifier = nullptr;
    int CreatPositionSize = 0;     // index of the next production point
    int Level = 1;                 // the path number this spawner feeds
    bool isProductionLoop = true;  // start the picture list again after its last entry
    int CountMaxPixelObject = 6;   // most objects of this spawner alive at once
    // Feed every hole of the path alike, so the earning rate shown holds: with n holes standing
    // on path Level, one object every DropSpeed / n seconds (n counts as 1 while the path has
    // none), divided again by the effect values of the running speed, power, fever and auto-tap
    // boosters and by PixelObjectManager::TapRateFactor() while a tap speed-up runs. Off: one
    // object every DropSpeed seconds.
    bool FeedHolesOnPath = false;
    // Pictures by PixelObjectType value and the golden fish, used when the PixelObjectManager
    // has none for that value (content converts the authored pictures into these).
    std::vector<PixelTexture> PixelTextures;
    PixelTexture GoldenFishTexture;

    // State.
    std::vector<class PixelObjectMove*> CreatPixelObjectList;  // made here and still alive
    int CreatObjectSize = 0;                                   // index of the next picture
    float DropSpeed = 0;                                       // current interval between productions, seconds
    bool started = false;                                      // production has been started
    float delay = 3;                                           // spread of start delays between paths, seconds
    float remainTime = 1;                                      // seconds until the next production
    class PixelObjectManager* PixelObjectManager = nullptr;

    // InteractingWithHole: an object of this spawner has reached a hole.
    bool InteractingWithHole() const { return mInteractingWithHole; }
    void SetInteractingWithHole(bool value) { mInteractingWithHole = value; }

    // Base start-up, InitializeCustomOptions, then the subscriptions.
    void Initialize(GameManager* gameManager) override;
    // Start delay by path number, and the PixelObjectManager reference.
    void InitializeCustomOptions();

    // Makes one object now (the golden-fish booster passes true); nothing when the picture
    // sequence has run out.
    void CreatePixelObject(bool isGoldenFish);
    // An object's first cube was caught by a hole: full production.
    void StartProduct();
    // The object is going away.
    void RemovePixelObject(class PixelObjectMove* pixelObjectMove);

    bool IsPathActive() const;
    // Seconds from one production to the next: DropSpeed, or its share per hole when
    // FeedHolesOnPath is set.
    float ProductionInterval() const;
    // Holes in play standing on path Level.
    int HolesOnPath() const;
    bool IsRemoteNonLinearPathActive() const;

    // The node new objects go under (the active level's); fetched again once destroyed.
    Transform* ParentObjectForInstatiniate();

    // Steps of the cycle, public for the booster and the level.
    void DropSpeedSet();
    void HoleCreat();
    void ControlPixelObject(float deltaSeconds);  // one frame of the countdown
    int GetInstantiniateIndex();                  // next picture index, -1 for none
    int GetInstatiniatePosition();                // next production point index
    void OnHolesMerged();
    void DeleteObjectPathWasPassive();
    void DummyObjectPathControl();

    // The picture for a type / the golden fish: the PixelObjectManager's, else this spawner's.
    const PixelTexture* PictureFor(PixelObjectType type) const;
    const PixelTexture* GoldenFishPicture() const;

    // Event handlers.
    void OnStartGame();
    void OnGalaxyChanged();
    void OnIncrementalUpgraded(IncrementalType type);

    bool CloseAfterCreation() const { return mCloseAfterCreation; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Builds the picture's cubes with the picture already hidden where that is exact (see the
    // definition).
    void CubifyHidden(const PixelTexture& picture, PixelObject& pixelObject, bool isGoldenFish);

    // The decorative-object routine: one object per picture not placed yet, 4 s apart.
    void CreateDummyObjects();
    Routine CreateDummyObjectsRoutine();
    static constexpr float kDummyObjectSeconds = 4;  // game time between two decorative objects
    void ReturnDummyObjects();

    bool mInteractingWithHole = false;
    bool mCloseAfterCreation = false;  // the next production clears InteractingWithHole
    bool mCreatingDummyObject = false;
    std::vector<Weak<DummyPixelObject>> mCreatedDummyObjects;
    Weak<Transform> mParentObjectForInstatiniate;
    Weak<GameManager> mHub;
    Weak<IncrementalManager> mIncrementalManager;
    Weak<GalaxyManager> mGalaxyManager;
};

}  // namespace pm
