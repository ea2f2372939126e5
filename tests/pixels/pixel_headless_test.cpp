// With nothing drawing, a cube that has fallen in no longer writes its transform: the pull keeps
// its position itself. The same field, drawn and not, must pull, pay, draw random numbers and
// park the cubes alike, and hand out the same cubes afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pixels/pixel_field.h"
#include "platform/base/random.h"

namespace pm::testing {
namespace {

// What a run leaves that anyone could read: per frame the pulled cubes in set order with their
// exact distance to the hole, the money, the next random number, and the pose of the cubes a
// new picture takes from the pool afterwards.
// `readEvery`: frames between reads of the distances (reading makes a waiting cube catch up);
// `stepOf`: each frame's time step.
std::string PullTrace(bool drawn, const std::function<void(PixelField&, Hole&, int frame)>& during, int readEvery = 1,
                      const std::function<float(int frame)>& stepOf = {}) {
    DefaultRandom().Seed(99);
    PixelField field;
    field.world.GetServices().application.drawn = drawn;
    field.StartField();
    Hole& hole = field.MakeHole(1, 1.0f, 3.0f, {0, 0, 0});
    hole.GetComponent<SphereCollider>()->SetEnabled(false);
    // Within the drop range at once, so every cube falls in on its first step; falling, most of
    // them leave the pull range again and are drawn back with random speeds.
    PixelObject& picture = field.MakePicture(SolidTexture(6, 6), {0, 0, 6});
    std::vector<Pixel*> cubes = picture.PixelObjectPieces;
    for (Pixel* cube : cubes) cube->Detach(&hole);

    std::ostringstream trace;
    trace.precision(9);
    for (int frame = 0; frame < 240; ++frame) {
        if (during) during(field, hole, frame);
        field.Frame({&hole}, stepOf ? stepOf(frame) : 1.0f / 60.0f);
        if (frame % readEvery != 0) continue;
        trace << frame << ':';
        for (const Pixel* cube : hole.VacuumingPixelList) {
            const auto index = std::find(cubes.begin(), cubes.end(), cube) - cubes.begin();
            trace << ' ' << index << '@' << cube->CurrentDistanceToHole();
        }
        trace << " $" << hole.mSwallowPixelCount << '\n';
    }
    trace << "random " << DefaultRandom().NextUInt() << '\n';
    // Parked cubes keep their scale into their next picture (their place and turn are set anew).
    for (const Pixel* cube : cubes)
        trace << PixelField::Parked(cube) << ' ' << cube->GetTransform().LossyScale().x << '\n';

    PixelObject& next = field.MakePicture(SolidTexture(6, 6), {0, 0, 40});
    for (const Pixel* cube : next.PixelObjectPieces) {
        const Transform& t = cube->GetTransform();
        const Vec3 p = t.Position(), s = t.LossyScale();
        const Quat q = t.Rotation();
        trace << p.x << ',' << p.y << ',' << p.z << ' ' << s.x << ' ' << q.x << ',' << q.y << ',' << q.z << ',' << q.w
              << '\n';
    }
    return trace.str();
}

TEST(PixelHeadless, AFallenCubeUnseenPullsPaysAndParksAsADrawnOne) {
    struct Case {
        const char* name;
        std::function<void(PixelField&, Hole&, int)> during;
        bool allPaid = true;
    };
    const Case cases[] = {
        {"still hole", {}},
        {"hole drifting",
         [](PixelField&, Hole& hole, int frame) {
             hole.GetTransform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
         }},
        // The level node leaves the identity: the unseen cubes must pick the full step up again.
        {"level node moved mid-fall",
         [](PixelField& field, Hole&, int frame) {
             if (frame == 20) field.LevelNode()->SetPosition({3, 0, -2});
         }},
        // A merge parks the cubes half shrunk; the pool keeps their scale.
        {"merge mid-fall",
         [](PixelField&, Hole& hole, int frame) {
             if (frame == 15) hole.VacuumAllPixelsForMerge();
         },
         false},
    };
    for (const Case& c : cases) {
        const std::string drawn = PullTrace(true, c.during);
        const std::string unseen = PullTrace(false, c.during);
        EXPECT_EQ(drawn, unseen) << c.name;
        // Every cube fell in and was paid for before the end.
        if (c.allPaid) { EXPECT_NE(drawn.find(" $36\n"), std::string::npos) << c.name; }
    }
}

// Unseen, a fallen cube that cannot leave the drop range lets the walks pass and replays them
// when it is needed: read rarely, after the hole jumped, with frames of no time, or merged, the
// same field must still end as the drawn one, with every read on the way equal.
TEST(PixelHeadless, AFallenCubeLeftAloneCatchesUpExactly) {
    struct Case {
        const char* name;
        std::function<void(PixelField&, Hole&, int)> during;
        int readEvery;
        std::function<float(int)> stepOf;
    };
    const auto drift = [](PixelField&, Hole& hole, int frame) {
        hole.GetTransform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
    };
    const Case cases[] = {
        {"still hole, read once a second", {}, 60, {}},
        {"still hole, read at odd frames", {}, 7, {}},
        {"drifting hole", drift, 23, {}},
        // A jump past the room the cubes kept for the hole's travel.
        {"hole jumps",
         [](PixelField&, Hole& hole, int frame) {
             if (frame == 6) hole.GetTransform().SetPosition({9, 0, 3});
         },
         1000,
         {}},
        {"frames of no time", drift, 11, [](int frame) { return frame % 3 == 1 ? 0.0f : 1.0f / 45.0f; }},
        {"merge mid-fall",
         [](PixelField&, Hole& hole, int frame) {
             if (frame == 9) hole.VacuumAllPixelsForMerge();
         },
         1000,
         {}},
        {"level node moved mid-fall",
         [](PixelField& field, Hole&, int frame) {
             if (frame == 10) field.LevelNode()->SetPosition({3, 0, -2});
         },
         1000,
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PullTrace(true, c.during, c.readEvery, c.stepOf), PullTrace(false, c.during, c.readEvery, c.stepOf))
            << c.name;
    }
}

}  // namespace
}  // namespace pm::testing
