/*
 * Keeps the cubes of one picture, turns the picture each frame at the rate its mover gives, and
 * removes the whole object when its cubes run out or run low. Cubes leave the list one at a time
 * through PixelListDelete or ForgetPixel, or all together through DeleteAllPixel. Taking the last
 * cube and deleting them all both end in DestroyRoot, which hands the mover back to its pool and
 * destroys a root object only when no mover is set.
 */
#include "pixels/pixel_object.h"

#include <algorithm>

#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "pixels/picture_spin.h"
#include "pixels/pixel.h"
#include "pixels/pixel_object_move.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// Order does not matter to anyone, so removal swaps the last cube in.
bool SwapRemove(std::vector<Pixel*>& pieces, Pixel* pixel) {
    auto it = std::find(pieces.begin(), pieces.end(), pixel);
    if (it == pieces.end()) return false;
    *it = pieces.back();
    pieces.pop_back();
    return true;
}

}  // namespace

void PixelObject::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    for (Pixel* pixel : PixelObjectPieces) {
        pixel->Initialize(gameManager);
        pixel->pixelObject = this;
    }
}

// Level 1 gives 50 + 10 * 0 = 50 and level 4 gives 50 + 10 * 3 = 80, so with level-4 holes a
// picture of 80 cubes goes and one of 81 stays.
int PixelObject::LessPixelThreshold(int highestHoleLevel) { return 50 + 10 * (highestHoleLevel - 1); }

void PixelObject::DeleteForLessPixel() {
    int level = 1;
    if (GameManager* hub = GetGameManager(); hub && hub->HoleManager && !hub->HoleManager->CurrentHoles.empty()) {
        level = hub->HoleManager->GetHighestHoleLevel();
    }
    if (static_cast<int>(PixelObjectPieces.size()) > LessPixelThreshold(level)) return;
    DeleteAllPixel();
}

void PixelObject::DeleteAllPixel() {
    for (Pixel* pixel : PixelObjectPieces) pixel->Deactivate();
    PixelObjectPieces.clear();
    DestroyRoot();
}

void PixelObject::PixelListDelete(Pixel* pixel) {
    // The removal has to succeed first: a cube that is not in the list must not destroy a picture
    // that is merely empty.
    if (SwapRemove(PixelObjectPieces, pixel) && PixelObjectPieces.empty()) DestroyRoot();
}

void PixelObject::ForgetPixel(Pixel* pixel) { SwapRemove(PixelObjectPieces, pixel); }

void PixelObject::ResetFrom(const PixelObject& original) {
    m_TurnClockWise = original.m_TurnClockWise;
    PixelObjectPieces.clear();  // keeps its capacity for the next picture
    // Without a mover Update does nothing, so a reset picture stands still until it is given one.
    ParentPixelObjectMove = nullptr;
    const Transform& from = original.GetTransform();
    GetTransform().SetLocalPosition(from.LocalPosition());
    GetTransform().SetLocalRotation(from.LocalRotation());
    GetTransform().SetLocalScale(from.LocalScale());
    Object().SetActive(original.Object().ActiveSelf());
}

void PixelObject::Update() {
    if (!ParentPixelObjectMove) return;
    float degrees = ParentPixelObjectMove->CircleTurnTime * GetWorld().GetTime().deltaTime;
    if (degrees == 0) return;
    // Rotate(Vec3{0, +-degrees, 0}, Space::Self), with the frame's turn shared by all pictures.
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * PictureSpinTurn(m_TurnClockWise ? degrees : -degrees));
}

void PixelObject::DestroyRoot() {
    // The object's root is its mover, which goes back to its pool; the level node above it
    // must stay.
    if (ParentPixelObjectMove) {
        ParentPixelObjectMove->ReturnToPool();
        return;
    }
    GameObject* root = &Object();
    if (Transform* parent = GetTransform().Parent()) { root = &parent->Object(); }
    if (!root->IsDestroyed()) GetWorld().Destroy(*root);
}

}  // namespace pm
