// PixelObject: the picture of a pixel object, holding its cubes. It sits under the object's root
// (PixelObjectMove), spins the picture while it rides, and removes the whole object once it has
// run low on cubes.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"

namespace pm {

class Pixel;
class PixelObjectMove;

class PixelObject final : public CustomBehaviour {
    PM_COMPONENT(PixelObject)
public:
    bool m_TurnClockWise = true;                       // spin direction
    std::vector<Pixel*> PixelObjectPieces;             // cubes still part of the picture (any order)
    PixelObjectMove* ParentPixelObjectMove = nullptr;  // the root; set by PixelObjectMove

    // Base start-up, then starts every cube and points it at this picture.
    void Initialize(GameManager* gameManager) override;

    // On entering the unseen stretch: with LessPixelThreshold(highest hole level) cubes or
    // fewer left, every cube goes back to the pool and the object is destroyed.
    void DeleteForLessPixel();
    // Every cube back to the pool, then the object (the root above this picture) is destroyed.
    void DeleteAllPixel();
    // A hole took the cube; the last cube taken destroys the object.
    void PixelListDelete(Pixel* pixel);
    // Drops the cube from the list without removing the object (the cube is being destroyed).
    void ForgetPixel(Pixel* pixel);
    // Back to the template's values (a pooled object taken again): pose, spin, shown, no cubes.
    void ResetFrom(const PixelObject& original);

    // 50 cubes with level-1 holes, 10 more per level above.
    static int LessPixelThreshold(int highestHoleLevel);

protected:
    void Update() override;  // spin

private:
    void DestroyRoot();
};

}  // namespace pm
