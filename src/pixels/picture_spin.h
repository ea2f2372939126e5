// The turn a spinning picture makes in one frame: a yaw of `degrees` (Quat::Euler(0, degrees, 0)).
//
// Every picture of a field spins at the same rate, one way or the other, so the last turn of each
// direction is kept and handed out again instead of being worked out (a sine and a cosine) once
// per picture per frame. The key is the angle's bits, so the result is Quat::Euler's, bit for bit.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/base/math.h"

namespace pm {

inline Quat PictureSpinTurn(float degrees) {
    struct Kept {
        uint32_t bits = 0;
        bool valid = false;
        Quat turn;
    };
    thread_local Kept kept[2];  // by the angle's sign bit
    uint32_t bits;
    std::memcpy(&bits, &degrees, sizeof bits);
    Kept& k = kept[bits >> 31];
    if (!k.valid || k.bits != bits) {
        k.bits = bits;
        k.valid = true;
        k.turn = Quat::Euler(0, degrees, 0);
    }
    return k.turn;
}

}  // namespace pm
