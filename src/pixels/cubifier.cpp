#include "pixels/cubifier.h"

#include <algorithm>

#include "pixels/pixel.h"
#include "pixels/pixel_object.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/world/world.h"
#include "util/pool_system.h"

namespace pm {

int Cubifier::CubifierCreat(const PixelTexture& targetTexture2D, PixelObject& pixelObject, bool goldenFish,
                            float scale) {
    if (!TargetObjects || !targetTexture2D.IsValid()) return 0;
    MaterialPropertyBlock = MaterialOverrides{};

    const int width = targetTexture2D.width;
    const int height = targetTexture2D.height;
    const float e = kCubeSize * scale;
    Random& random = DefaultRandom();
    int bodies = 0;
    Transform& parent = pixelObject.GetTransform();
    // Pictures are pooled and get other pictures later: room for a typical one from the start,
    // so the list does not grow as a pooled picture meets a bigger image.
    pixelObject.PixelObjectPieces.reserve(
        std::max<size_t>(kExpectedCubesPerPicture,
                         pixelObject.PixelObjectPieces.size() + static_cast<size_t>(targetTexture2D.OpaqueCount())));

    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const Color32 texel = targetTexture2D.At(i, j);
            if (texel.a == 0) continue;
            // About half the cubes lie flat, the others are lifted a little.
            int lifted = random.Range(0, 2);
            tempYPos = random.Range(0.0f, kMaxLift) * static_cast<float>(lifted);

            Vec3 position{e * static_cast<float>(j) - e * static_cast<float>(width) * 0.5f, 0,
                          e * static_cast<float>(i) - e * static_cast<float>(height) * 0.5f};
            mTargetPixel = PoolSystem::InstantiniatePool(TargetObjects, position, Quat::Identity(), &parent);
            if (!mTargetPixel) continue;
            Transform& t = mTargetPixel->GetTransform();
            Vec3 local = t.LocalPosition();
            t.SetLocalPosition({local.x, tempYPos, local.z});
            t.SetLocalScale({e, e, e});
            mTargetPixel->IsGoldenFishPixel = goldenFish;
            mTargetPixel->pixelObject = &pixelObject;
            mTargetPixel->SetColor(texel, MaterialPropertyBlock);
            pixelObject.PixelObjectPieces.push_back(mTargetPixel);
            // Asked now, while the cube is still warm from being taken.
            const SphereCollider* body = mTargetPixel->Body();
            bodies += body && body->Enabled() ? 1 : 0;
        }
    }
    mTargetPixel = nullptr;
    return bodies;
}

}  // namespace pm
