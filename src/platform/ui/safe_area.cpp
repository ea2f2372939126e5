/*
 * Turns the safe area from screen pixels into anchor fractions for the RectTransform on the same
 * object. Update compares screen and strip with the last fit and calls Apply only when they
 * differ; Apply records what it fitted.
 */
#include "platform/ui/safe_area.h"

#include <algorithm>

#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

void SafeAreaFitter::SetBottomStrip(float pixels) {
    mBottomStrip = pixels > 0 ? pixels : 0;
    Apply();
}

void SafeAreaFitter::Update() {
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    ScreenRect safe = screen.SafeAreaOrFull();
    UiRect safeRect{safe.x, safe.y, safe.width, safe.height};
    if (screen.width == mFittedWidth && screen.height == mFittedHeight && safeRect == mFittedSafeArea &&
        mBottomStrip == mFittedStrip) {
        return;
    }
    Apply();
}

void SafeAreaFitter::Apply() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    ScreenRect safe = screen.SafeAreaOrFull();
    mFittedWidth = screen.width;
    mFittedHeight = screen.height;
    mFittedSafeArea = {safe.x, safe.y, safe.width, safe.height};
    mFittedStrip = mBottomStrip;
    // Already recorded above, so an empty screen is not retried until its values change.
    if (screen.width <= 0 || screen.height <= 0) return;

    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    float bottom = std::max(safe.y, mBottomStrip);
    float top = safe.y + safe.height;
    // A strip above the safe top leaves zero height, not inverted anchors. Height 1000, safe 50 to
    // 950: strip 120 gives 0.12 to 0.95.
    if (bottom > top) bottom = top;
    rect->SetAnchors({safe.x / w, bottom / h}, {(safe.x + safe.width) / w, top / h});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

}  // namespace pm
