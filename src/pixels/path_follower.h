// PathFollower: moves its object along a path every frame.
//
// Each lap is split into a visible stretch and an unseen one (off screen). On ring 1 the
// visible stretch is the first half of the lap; on every other ring it runs from 1/30 to 7/15
// of the lap. On the unseen stretch the object travels at `speedNotSeen`, and each time it
// enters that stretch a pixel object with few cubes left is asked to remove itself.
//
//   follower.path = shape.Path;
//   follower.OnPathChanged();   // distance 0, length read
//
// Distances are in the path's own unscaled units, so a ring that is rescaled keeps the length
// read here and carries the object on a bigger circuit in the same time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/animation/bezier_path.h"
#include "platform/animation/path_component.h"
#include "platform/world/component.h"
#include "platform/world/weak.h"

namespace pm {

class PixelObjectMove;

class PathFollower final : public Component {
    PM_COMPONENT(PathFollower)
public:
    Weak<PathComponent> path;                          // nothing moves while it is empty
    class PixelObjectMove* PixelObjectMove = nullptr;  // null for a decorative object
    EndOfPath endOfPathInstruction = EndOfPath::Loop;
    float speed = 5;              // path units per second on the visible stretch
    float distanceTravelled = 0;  // since the path was set; not wrapped at the end of a lap
    bool isSpeedUpOnNotSeen = false;
    float speedNotSeen = 15;  // path units per second on the unseen stretch
    float level = 2;          // ring number; selects the visible stretch
    float mPathLenght = 0;    // length of `path`, read when it is set

    // Restarts at distance 0 and reads the length of `path`. Call after setting `path`; the
    // path's change notification calls it too.
    void OnPathChanged();
    // Sets `path`, follows its change notification once started, then OnPathChanged().
    void SetPath(PathComponent* target);
    // Back to the template's values (a pooled object taken again): path, speeds, distance, ring.
    void ResetFrom(const PathFollower& original);

    // Whether distance `d` into a lap of `pathLength` lies on the unseen stretch of ring `level`.
    static bool IsUnseen(float d, float pathLength, float level);

    // One step of `deltaSeconds` (Update uses the frame's scaled duration).
    void Advance(float deltaSeconds);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ListenTo(PathComponent* target);
    void StopListening();

    PathCursor mPathCursor;  // where the last lookup on `path` ended (a hint only)
    std::int64_t mLaps = 0;  // laps of the last lap position worked out (a hint only)
    bool mStarted = false;
    Weak<PathComponent> mListenedPath;
    uint64_t mListenerId = 0;
};

}  // namespace pm
