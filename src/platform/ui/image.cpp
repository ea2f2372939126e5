// Image is plain data for now; drawing and hit tests live with the renderer and the UI raycast.
#include "platform/ui/image.h"

#include "platform/ui/raycast_targets.h"

namespace pm {

Image::Image() { ListAsRaycastTarget(*this, mTargetSlot, mRaycastTarget); }

Image::Image(const Image& other)
    : Component(other),
      mColor(other.mColor),
      mTint(other.mTint),
      mSprite(other.mSprite),
      mCornerRadius(other.mCornerRadius),
      mFillAmount(other.mFillAmount),
      mFillMethod(other.mFillMethod),
      mFillOrigin(other.mFillOrigin),
      mFillClockwise(other.mFillClockwise),
      mRaycastTarget(other.mRaycastTarget) {
    ListAsRaycastTarget(*this, mTargetSlot, mRaycastTarget);
}

Image::~Image() { ListAsRaycastTarget(*this, mTargetSlot, false); }

void Image::SetRaycastTarget(bool receivesHits) {
    mRaycastTarget = receivesHits;
    ListAsRaycastTarget(*this, mTargetSlot, receivesHits);
}

}  // namespace pm
