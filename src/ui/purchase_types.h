// How a purchase is paid. Buttons start at Free and leave it at their first refresh, which always
// picks Rewarded or Coin; nothing is ever bought as Free.
#pragma once

#include <cstdint>

namespace pm {

enum class PurchaseTypes : int32_t {
    Free = 0,
    Rewarded = 1,  // paid by watching a rewarded video
    Coin = 2,
};

}  // namespace pm
