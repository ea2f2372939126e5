// Cubifier: builds the cubes of one pixel object from its picture, one pooled cube per opaque
// texel, laid flat on a grid centred on the object (seen from above, rows run along +z).
// Call it while the new object still stands at the world origin.
#pragma once

#include "pixels/pixel_object_type.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/component.h"

namespace pm {

class Pixel;
class PixelObject;

class Cubifier final : public Component {
    PM_COMPONENT(Cubifier)
public:
    static constexpr float kCubeSize = 4;                    // world units per texel at scale 1
    static constexpr float kMaxLift = 2;                     // lifted cubes rise up to this, world units
    static constexpr size_t kExpectedCubesPerPicture = 256;  // pictures hold about 90 cubes

    Pixel* TargetObjects = nullptr;           // the cube template (content)
    MaterialOverrides MaterialPropertyBlock;  // the block of the object being built
    float tempYPos = 0;                       // height of the cube being placed

    // One cube per texel with alpha above 0, each added to pixelObject's PixelObjectPieces.
    // Returns how many of the new cubes have an enabled body.
    int CubifierCreat(const PixelTexture& targetTexture2D, PixelObject& pixelObject, bool goldenFish, float scale);

private:
    Pixel* mTargetPixel = nullptr;  // the cube being placed
};

}  // namespace pm
