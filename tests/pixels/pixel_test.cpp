// Cubes: how a picture becomes cubes, how a hole takes, hands over, pulls and pays for a cube,
// and the running-low removal of a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "pixels/pixel_field.h"

namespace pm::testing {
namespace {

// Cubes sit 4 units apart, at 4 x (column - width / 2) in x and the same for rows in z. With width
// 2, column 0 lies at -4 and column 1 at 0.
TEST(PixelCubifier, OneCubePerOpaqueTexelOnAGridAroundTheOrigin) {
    PixelField field;
    field.StartField();
    // 2 x 2, the texel at row 1, column 1 transparent.
    PixelTexture texture = SolidTexture(2, 2);
    texture.texels[0] = {255, 0, 0, 255};
    texture.texels[1] = {0, 255, 0, 255};
    // Half transparent still makes a cube. Of these four texels only the one with alpha 0 is left
    // out, which gives three cubes.
    texture.texels[2] = {0, 0, 255, 128};
    texture.texels[3] = {9, 9, 9, 0};

    GameObject& root = field.world.CreateObject("Root", field.LevelNode());
    PixelObject& picture = root.AddComponent<PixelObject>();
    field.cubifier->CubifierCreat(texture, picture, /*goldenFish=*/true, 1.0f);

    ASSERT_EQ(picture.PixelObjectPieces.size(), 3u);
    // (x, z) of each cube and the texel it shows.
    const std::pair<Vec3, Color32> expected[] = {
        {{-4, 0, -4}, texture.texels[0]}, {{0, 0, -4}, texture.texels[1]}, {{-4, 0, 0}, texture.texels[2]}};
    for (size_t i = 0; i < 3; ++i) {
        Pixel* cube = picture.PixelObjectPieces[i];
        Vec3 p = cube->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, expected[i].first.x) << i;
        EXPECT_FLOAT_EQ(p.z, expected[i].first.z) << i;
        // The height is random, so only its range is checked here.
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 2.0f);
        // The scale equals the grid step.
        EXPECT_EQ(cube->GetTransform().LocalScale(), Vec3(4, 4, 4));
        EXPECT_EQ(cube->UsedColor, expected[i].second);
        Color32 c = expected[i].second;
        // The colour is set as an override on the cube's own renderer, and it must agree with
        // UsedColor.
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->GetOverrides().GetColor("_Color"),
                  Color::FromRgba8(c.r, c.g, c.b, c.a));
        EXPECT_TRUE(cube->IsGoldenFishPixel);
        EXPECT_EQ(&cube->GetTransform().Parent()->Object(), &root);
    }
}

// Of 400 cubes about 200 should be raised. The bounds lie 80 to each side, roughly eight standard
// deviations for an even chance, so the random draw does not make the test fail now and then.
TEST(PixelCubifier, LiftsAboutHalfTheCubes) {
    PixelField field;
    field.StartField();
    PixelObject& picture = field.MakePicture(SolidTexture(20, 20), {0, 0, 0});
    int lifted = 0;
    for (Pixel* cube : picture.PixelObjectPieces) lifted += cube->GetTransform().LocalPosition().y > 0 ? 1 : 0;
    EXPECT_GT(lifted, 120);
    EXPECT_LT(lifted, 280);
}

TEST(PixelCapture, AFreeCubeLeavesItsPictureForTheHole) {
    PixelField field;
    field.StartField();
    // The hole stands 500 units away, so its trigger does not reach the picture and the capture
    // comes from the direct Detach call alone.
    Hole& hole = field.MakeHole(1, 2.0f, 3.0f, {500, 0, 0});
    hole.UpdateDirectionTo(HoleDirections::Back);
    PixelObject& picture = field.MakePicture(SolidTexture(3, 1, {255, 0, 0, 255}), {0, 0, 0});
    Pixel* cube = picture.PixelObjectPieces[0];
    Vec3 before = cube->GetTransform().Position();

    cube->Detach(&hole);

    EXPECT_EQ(picture.PixelObjectPieces.size(), 2u);
    EXPECT_EQ(std::count(picture.PixelObjectPieces.begin(), picture.PixelObjectPieces.end(), cube), 0);
    EXPECT_TRUE(hole.VacuumingPixelList.count(cube));
    EXPECT_TRUE(cube->IsVacuuming);
    EXPECT_EQ(cube->CurrentHole.Get(), &hole);
    // The sign of the swirl is taken from the hole's direction at capture: Back gives -1.
    EXPECT_EQ(cube->rotationScaleTurn, -1);
    // Re-parented under the level's node, where it was.
    EXPECT_EQ(cube->GetTransform().Parent(), field.LevelNode());
    // The world position must survive the change of parent, or the cube would jump when it is
    // caught.
    EXPECT_EQ(cube->GetTransform().Position(), before);
    EXPECT_FLOAT_EQ(cube->startDistance, Distance(before, {500, 0, 0}));
    // Size 2 and radius 3: vacuum range 5..14, drop range 26, speed 30..48 in steps of 2.
    EXPECT_GE(cube->VacuumRange(), 5.0f);
    EXPECT_LE(cube->VacuumRange(), 14.0f);
    EXPECT_FLOAT_EQ(cube->DropRange(), 26.0f);
    EXPECT_GE(cube->MoveSpeed(), 30.0f);
    EXPECT_LE(cube->MoveSpeed(), 48.0f);
    // The speed is drawn in whole steps of 2, so 30 to 48 holds ten possible values.
    EXPECT_FLOAT_EQ(std::fmod(cube->MoveSpeed(), 2.0f), 0.0f);
    // Darkened once; the trail shows.
    EXPECT_EQ(cube->UsedColor, (Color32{217, 33, 33, 255}));
    EXPECT_TRUE(cube->GetComponent<Trail>()->IsEmitting());
}

// Takes 200 cubes for ten equally likely values in each range. The chance that one value never
// turns up is about 10 x 0.9^200, less than one in ten million, so both ends and the full count
// can be required exactly.
TEST(PixelCapture, TheRandomRangesCoverTheirWholeSpan) {
    PixelField field;
    field.StartField();
    Hole& hole = field.MakeHole(1, 2.0f, 3.0f, {500, 0, 0});
    PixelObject& picture = field.MakePicture(SolidTexture(20, 10), {0, 0, 0});
    std::set<float> ranges, speeds;
    // A copy, because Detach removes the cube from PixelObjectPieces and would upset a loop over
    // that list.
    std::vector<Pixel*> cubes = picture.PixelObjectPieces;
    for (Pixel* cube : cubes) {
        cube->Detach(&hole);
        ranges.insert(cube->VacuumRange());
        speeds.insert(cube->MoveSpeed());
    }
    EXPECT_EQ(ranges.size(), 10u);
    EXPECT_EQ(*ranges.begin(), 5.0f);
    EXPECT_EQ(*ranges.rbegin(), 14.0f);
    EXPECT_EQ(speeds.size(), 10u);
    EXPECT_EQ(*speeds.begin(), 30.0f);
    EXPECT_EQ(*speeds.rbegin(), 48.0f);
}

TEST(PixelCapture, TheLastCubeTakenRemovesThePicture) {
    PixelField field;
    field.StartField();
    Hole& hole = field.MakeHole(1, 1.0f, 3.0f, {500, 0, 0});
    PixelObject& picture = field.MakePicture(SolidTexture(2, 1), {0, 0, 0});
    GameObject& root = picture.GetTransform().Parent()->Object();
    Weak<GameObject> weakRoot(&root);
    picture.PixelObjectPieces[0]->Detach(&hole);
    field.Frame();
    // One cube is left, so the picture has to outlive the frame in which the first one went.
    EXPECT_TRUE(weakRoot.Get());
    // Index 0 again: the first Detach took its cube off the list, so the remaining one has moved
    // to the front.
    picture.PixelObjectPieces[0]->Detach(&hole);
    field.Frame();
    EXPECT_FALSE(weakRoot.Get());
    EXPECT_EQ(hole.VacuumingPixelList.size(), 2u);  // the cubes fly on without their picture
}

// Each case catches the cube with the first hole and then offers it to the second. The second gets
// it when its level is at least as high and the cube has not fallen in yet.
TEST(PixelCapture, HandOverFollowsTheHoleLevels) {
    struct Case {
        int firstLevel, secondLevel;
        bool fallenIn;
        bool movesOver;
    };
    const Case cases[] = {
        {2, 1, false, false},  // a lower hole never steals
        {2, 2, false, true},   // an equal hole does
        {1, 3, false, true},
        {1, 3, true, false},  // a cube that has paid stays paid
    };
    for (const Case& c : cases) {
        PixelField field;
        field.StartField();
        Hole& first = field.MakeHole(c.firstLevel, 1.0f, 3.0f, {500, 0, 0});
        Hole& second = field.MakeHole(c.secondLevel, 1.0f, 3.0f, {-500, 0, 0});
        PixelObject& picture = field.MakePicture(SolidTexture(1, 1, {255, 0, 0, 255}), {0, 0, 0});
        Pixel* cube = picture.PixelObjectPieces[0];
        cube->Detach(&first);
        // Marks the cube as fallen in directly, without flying it to the hole.
        if (c.fallenIn) cube->SwallowBlackHole();

        cube->Detach(&second);

        SCOPED_TRACE(::testing::Message() << c.firstLevel << " -> " << c.secondLevel << " fallen " << c.fallenIn);
        Hole* owner = c.movesOver ? &second : &first;
        Hole* other = c.movesOver ? &first : &second;
        EXPECT_EQ(cube->CurrentHole.Get(), owner);
        // Owner and lists must change together: the cube is listed by the hole it points to and
        // not by the other. In both lists, it could be pulled or paid for twice.
        EXPECT_TRUE(owner->VacuumingPixelList.count(cube));
        EXPECT_FALSE(other->VacuumingPixelList.count(cube));
        if (c.movesOver) {
            EXPECT_EQ(cube->UsedColor, (Color32{179, 54, 54, 255}));  // darkened twice
        }
    }
}

// Works in HSV, subtracting 0.15 from saturation and value. Pure red has both at 1, so both become
// 0.85: the red channel is 0.85 x 255 = 217, and the others are 0.85 x 0.15 x 255 = 33. Grey has
// no saturation to lose and keeps its hue-free look, while 20 / 255 is below 0.15 and ends at 0.
TEST(PixelDarkening, LowersSaturationAndValueByFifteenHundredths) {
    struct Case {
        Color32 in, out;
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, {217, 33, 33, 255}},    {{217, 33, 33, 255}, {179, 54, 54, 255}},
        {{0, 128, 255, 77}, {33, 125, 217, 77}},    // alpha kept
        {{128, 128, 128, 255}, {90, 90, 90, 255}},  // grey stays grey
        {{20, 20, 20, 255}, {0, 0, 0, 255}},        // clamped at black
    };
    for (const Case& c : cases) {
        // StartField is not called: darkening needs only the cube and its renderer.
        PixelField field;
        GameObject& object = field.world.CreateObject("Cube");
        object.AddComponent<MeshRenderer>();
        Pixel& cube = object.AddComponent<Pixel>();
        // Sets the starting colour that SetVacuumColor then darkens.
        cube.SetColor(c.in, MaterialOverrides{});
        cube.SetVacuumColor();
        EXPECT_EQ(cube.UsedColor, c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
        EXPECT_EQ(object.GetComponent<MeshRenderer>()->GetOverrides().GetColor("_Color"),
                  Color::FromRgba8(c.out.r, c.out.g, c.out.b, c.out.a));
    }
}

TEST(PixelPull, EveryCaughtCubeSpiralsInPaysOnceAndReturnsToThePool) {
    PixelField field;
    field.StartField();
    Hole& hole = field.MakeHole(1, 1.0f, 30.0f, {0, 0, 0});
    PixelObject& picture = field.MakePicture(SolidTexture(4, 4), {0, 0, 0});
    // Copied because the picture is destroyed on the way, while its cubes live on in the pool.
    std::vector<Pixel*> cubes = picture.PixelObjectPieces;
    Weak<GameObject> root(&picture.GetTransform().Parent()->Object());

    // The picture sits over the trigger: the hole takes up to 7 cubes a frame.
    field.Frame({&hole});
    // With 16 cubes and at most 7 a frame, the capture needs at least three frames.
    EXPECT_EQ(hole.VacuumingPixelList.size(), 7u);
    for (int frame = 0; frame < 600; ++frame) field.Frame({&hole});

    // One payment for each of the 4 x 4 texels: a cube paid twice or lost on the way would change
    // the count.
    EXPECT_EQ(hole.mSwallowPixelCount, 16);
    EXPECT_TRUE(hole.VacuumingPixelList.empty());
    EXPECT_FALSE(root.Get());
    for (Pixel* cube : cubes) {
        EXPECT_TRUE(PixelField::Parked(cube));
        // The fallen-in mark stays on while the cube is parked and is cleared when the pool hands
        // it out again.
        EXPECT_TRUE(cube->IsInHole());
        EXPECT_EQ(cube->Object().Tag(), "Untagged");
        EXPECT_FALSE(cube->GetComponent<SphereCollider>()->Enabled());
        EXPECT_FALSE(cube->GetComponent<Trail>()->IsEmitting());
    }
}

TEST(PixelPull, SwirlsInTheHoleDirectionAndSpeedsUp) {
    for (HoleDirections direction : {HoleDirections::Forward, HoleDirections::Back}) {
        PixelField field;
        field.StartField();
        Hole& hole = field.MakeHole(1, 0.01f, 1.0f, {0, 0, 0}, direction);
        // With the trigger off the hole cannot catch the cube by itself, so the Detach below alone
        // decides when and from where the pull starts.
        hole.GetComponent<SphereCollider>()->SetEnabled(false);
        PixelObject& picture = field.MakePicture(SolidTexture(1, 1), {0, 0, 0});
        Pixel* cube = picture.PixelObjectPieces[0];
        // Straight out along z, so that any change in x comes from the swirl and its sign shows
        // the direction.
        cube->GetTransform().SetPosition({0, 0, 100});
        cube->Detach(&hole);
        Vec3 before = cube->GetTransform().Position();
        field.Frame({&hole}, 0.25f);
        Vec3 after = cube->GetTransform().Position();
        // A positive turn carries +z toward +x.
        float sideways = after.x - before.x;
        EXPECT_EQ(sideways > 0, direction == HoleDirections::Forward) << sideways;
        // The turn rate grows from 20 by 180 for each second: 65 after the first quarter, and 200
        // after four quarters.
        EXPECT_NEAR(cube->RotateSpeed(), 20 + 180 * 0.25f, 1e-3f);
        for (int i = 0; i < 3; ++i) field.Frame({&hole}, 0.25f);
        EXPECT_FLOAT_EQ(cube->RotateSpeed(), 200.0f);
    }
}

TEST(PixelPull, AMergeTakesTheCubesWithoutPay) {
    PixelField field;
    field.StartField();
    Hole& hole = field.MakeHole(1, 1.0f, 3.0f, {500, 0, 0});
    PixelObject& picture = field.MakePicture(SolidTexture(3, 1), {0, 0, 0});
    std::vector<Pixel*> cubes = picture.PixelObjectPieces;
    // Walks the copy, since each Detach shortens the picture's own list.
    for (Pixel* cube : cubes) cube->Detach(&hole);

    hole.VacuumAllPixelsForMerge();
    for (int frame = 0; frame < 200; ++frame) field.Frame({&hole});

    // The cubes end in the pool as after a normal fall, but the merge must not count them as
    // swallowed.
    EXPECT_EQ(hole.mSwallowPixelCount, 0);
    for (Pixel* cube : cubes) {
        EXPECT_TRUE(PixelField::Parked(cube));
        EXPECT_FALSE(cube->IsVacuuming);
    }
}

TEST(PixelPool, AReusedCubeStartsFreshAndCanBeCaughtAgain) {
    PixelField field;
    field.StartField();
    Hole& hole = field.MakeHole(1, 1.0f, 3.0f, {500, 0, 0});
    hole.GetComponent<SphereCollider>()->SetEnabled(false);
    PixelObject& first = field.MakePicture(SolidTexture(1, 1), {0, 0, 0});
    Pixel* cube = first.PixelObjectPieces[0];
    cube->Detach(&hole);
    // Together with the calls around it, this leaves the marks of a whole ride on the cube
    // (caught, fallen in, parked) without waiting for the flight.
    cube->SwallowBlackHole();
    cube->Deactivate();
    ASSERT_TRUE(PixelField::Parked(cube));

    PixelObject& second = field.MakePicture(SolidTexture(1, 1), {0, 0, 0});
    ASSERT_EQ(second.PixelObjectPieces[0], cube);  // the pool handed the same cube back
    EXPECT_FALSE(cube->IsInHole());
    EXPECT_FALSE(cube->IsVacuuming);
    EXPECT_FALSE(cube->CurrentHole.Get());
    EXPECT_EQ(cube->Object().Tag(), "Pixel");
    EXPECT_TRUE(cube->GetComponent<SphereCollider>()->Enabled());
    EXPECT_EQ(cube->RotateLerpValue(), 0.0f);
    // The link must lead to the new picture, because a later Detach takes the cube off the list of
    // the picture it belongs to.
    EXPECT_EQ(cube->pixelObject.Get(), &second);
    // A cube that still counted as fallen in would refuse this catch, so it also shows that the
    // old state is gone.
    cube->Detach(&hole);
    EXPECT_EQ(cube->CurrentHole.Get(), &hole);
}

// The limit is inclusive and rises with the level of the highest hole. The rows fit 40 + 10 x
// level: 50 cubes at level 1, 70 at level 3, and at level 5 a picture of 91 stays.
TEST(PixelObjectRunningLow, RemovesAPictureAtTheThresholdOfTheHighestHole) {
    struct Case {
        int highestLevel;
        int cubes;
        bool removed;
    };
    const Case cases[] = {{1, 51, false}, {1, 50, true}, {3, 71, false}, {3, 70, true}, {5, 91, false}};
    for (const Case& c : cases) {
        PixelField field;
        field.StartField();
        Hole& low = field.MakeHole(1, 1.0f, 3.0f, {500, 0, 0});
        Hole& high = field.MakeHole(c.highestLevel, 1.0f, 3.0f, {-500, 0, 0});
        // Listed with the highest hole first. Taking the limit from the low hole would give 50 and
        // wrongly keep the picture of 70 cubes.
        field.holes->CurrentHoles = {&high, &low};
        PixelObject& picture = field.MakePicture(SolidTexture(c.cubes, 1), {0, 0, 0});
        std::vector<Pixel*> cubes = picture.PixelObjectPieces;
        Weak<GameObject> root(&picture.GetTransform().Parent()->Object());

        picture.DeleteForLessPixel();
        field.Frame();

        SCOPED_TRACE(::testing::Message() << "level " << c.highestLevel << ", " << c.cubes << " cubes");
        EXPECT_EQ(!root.Get(), c.removed);
        // A removed picture has to send its cubes back to the pool and not destroy them together
        // with its root.
        EXPECT_EQ(std::all_of(cubes.begin(), cubes.end(), PixelField::Parked), c.removed);
    }
}

// CircleTurnTime acts as a rate in degrees per second: 90 for 0.25 s gives 22.5. The other
// direction gives -22.5, which reads as 337.5 because the Euler angle is reported between 0 and
// 360.
TEST(PixelObjectSpin, TurnsAtTheMoversRateInItsDirection) {
    PixelField field;
    field.StartField();
    for (bool clockwise : {true, false}) {
        // A new mover for each direction, so both turns start from yaw 0.
        PixelObjectMove& mover =
            field.world.Instantiate(*field.moverTemplate, Vec3::Zero(), Quat::Identity(), field.LevelNode());
        mover.CircleTurnTime = 90;
        mover.pixelObject->m_TurnClockWise = clockwise;
        // Linked by hand because Initialize is not called here, and the picture takes its turn
        // rate from this mover.
        mover.pixelObject->ParentPixelObjectMove = &mover;
        field.world.Step(0.25f);
        float yaw = mover.pixelObject->GetTransform().LocalEulerAngles().y;
        EXPECT_NEAR(yaw, clockwise ? 22.5f : 337.5f, 0.01f);
    }
}

}  // namespace
}  // namespace pm::testing
