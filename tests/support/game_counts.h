// The shape of the shipped game, named for tests that check a count of it. Where the game has
// its own constant the name here is that constant.
#pragma once

#include <cstddef>

#include "config/default_config_values.h"
#include "scene/field_content.h"
#include "support/test_namespace.h"

namespace pm::testing {

inline constexpr size_t kRingCount = 6;                   // rings of the field, one spawner on each
inline constexpr size_t kHoleLevelCount = kMaxHoleLevel;  // hole levels 1..5: one colour, one size each
// The camera's framing table: one pose per highest hole level and count of holes at it.
inline constexpr size_t kCameraFramingCount = static_cast<size_t>(kMaxHoleLevel * kMaxHolesOfLevel);
inline constexpr size_t kHoleSlotCount = static_cast<size_t>(kMaxHoleCount);  // 20: the most the field holds
inline constexpr int kPriceTableLevels = DefaultConfigValues::DEFAULT_PRICE_TABLE_LEVELS;  // levels of a price table

}  // namespace pm::testing
