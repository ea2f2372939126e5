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
std::string PullTrace(bool drawn, const std::function<void(PixelField&, Hole&, int frame)>& during) {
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
        field.Frame({&hole});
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

}  // namespace
}  // namespace pm::testing
