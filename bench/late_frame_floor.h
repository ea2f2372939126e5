// The floor of a late-game frame: the work the frame cannot avoid, written as plainly as it
// can be, with every piece of state in flat arrays and nothing else running. The late-frame
// benchmark runs it in the same process with the same counts and reports its own median as a
// multiple of this one, so the figure does not drift with the machine's load.
//
// One frame: every parent moves along its ring and turns; every riding cube is taken from its
// parent's space to the world through the parent's matrix; every cube is tested as a sphere
// against every hole, and cubes that were outside a hole last frame and are inside now count
// as entering it; every pulled cube swirls round its hole, moves towards it, and once close
// falls and shrinks, and a cube that has shrunk away starts over as a new pulled cube.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace pm::bench {

struct LateFrameCounts {
    int parents = 40;   // pictures moving on rings
    int riding = 1970;  // cubes riding in those pictures
    int pulled = 630;   // cubes being pulled into holes
    int holes = 20;
};

class LateFrameFloor {
public:
    explicit LateFrameFloor(LateFrameCounts counts, uint32_t seed = 1);

    void Step(float dt);  // one frame, dt seconds

    long long Enters() const { return mEnters; }        // enters counted since construction
    long long Swallowed() const { return mSwallowed; }  // pulled cubes that shrank away
    float Checksum() const;                             // keeps the compiler from dropping the work

private:
    struct Parent {
        Vec3 ringCenter;
        float ringRadius, angle, angularSpeed;  // radians, radians per second
        float spin, spinSpeed;                  // the picture's own turn about up
        float scale;
        int firstCube, cubeCount;  // its cubes in the riding arrays
    };
    struct Hole {
        Vec3 position;
        float radius;
    };

    void MoveParents(float dt);
    void RidingToWorld();
    void TestHoles();
    void Pull(float dt);
    void StartPull(size_t i);
    float Random01();

    LateFrameCounts mCounts;
    uint32_t mRandom;
    std::vector<Parent> mParents;
    std::vector<float> mParentMatrix;  // per parent: 3 x 4, rows of scaled rotation | origin
    std::vector<Hole> mHoles;

    // Riding cubes, by parent.
    std::vector<int> mRidingParent;
    std::vector<float> mLocalX, mLocalY, mLocalZ;
    std::vector<float> mRadius;  // local radius
    // Every cube (riding first, then pulled): world centre and radius, for the hole test.
    std::vector<float> mX, mY, mZ, mWorldRadius;
    std::vector<uint8_t> mInside;  // per hole, per cube: inside last frame

    // Pulled cubes.
    std::vector<int> mPullHole;
    std::vector<Quat> mPullRotation;
    std::vector<float> mPullScale, mPullSpeed, mPullTime, mStartDistance, mShrinkLeft, mShrinkSeconds;
    std::vector<uint8_t> mFalling;

    long long mEnters = 0;
    long long mSwallowed = 0;
};

}  // namespace pm::bench
