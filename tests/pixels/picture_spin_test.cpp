// A picture's kept turn must be exactly the turn worked out afresh, whatever order angles come in.
#include <gtest/gtest.h>

#include <cstring>

#include "pixels/picture_spin.h"

using namespace pm;

TEST(PictureSpin, KeptTurnIsBitForBitTheEulerTurn) {
    // Both directions interleaved, repeats, a frame time change, both zeros, and a wide angle.
    const float angles[] = {0.75f, -0.75f, 0.75f, 0.75f, -0.75f, 0.7501f, -0.7501f, 0.75f,
                            0.0f,  -0.0f,  -0.0f, 0.0f,  720.5f, -720.5f, 1e-30f,   -1e-30f};
    for (float degrees : angles) {
        const Quat kept = PictureSpinTurn(degrees);
        const Quat fresh = Quat::Euler(0, degrees, 0);
        EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << degrees;
    }
}
