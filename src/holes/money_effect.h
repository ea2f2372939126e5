// MoneyEffect: the coloured money popup a hole shows in coloured mode. Pooled; every use resets
// its colour, text, scale and flight.
#pragma once

#include <vector>

#include "platform/base/math.h"
#include "platform/render/mesh_renderer.h"
#include "util/pool_object.h"

namespace pm {

class TextLabel;

class MoneyEffect final : public PoolObject {
    PM_COMPONENT(MoneyEffect)
public:
    static constexpr float kFlightHeight = 60.0f;  // world height the popup rises to

    // --- Authored ---
    std::vector<Color> Colors;  // entry L-1: background at hole level L (5 entries)
    Color GoldenFishColor = Color::White();
    class MeshRenderer* MeshRenderer = nullptr;  // the background
    TextLabel* MoneyText = nullptr;

    // The overrides last applied to the background.
    MaterialOverrides _materialPropertyBlock;

    // Colour by level (or golden), "$" + amount, scale of the highest hole, rise to height 60.
    // xPos is not used.
    void UpdateProperties(int level, float xPos, float money, bool isGoldenFishPixel);
    void SetLevel(int level, bool isGoldenFishPixel);
    void SetColor(Color color);  // "_BaseColor" on the background

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace pm
