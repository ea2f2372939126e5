#include "platform/ui/safe_area.h"

#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

void SafeAreaFitter::SetBottomInset(float canvasUnits) {
    mBottomInset = canvasUnits > 0 ? canvasUnits : 0;
    Apply();
}

void SafeAreaFitter::Update() {
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    ScreenRect safe = screen.SafeAreaOrFull();
    UiRect safeRect{safe.x, safe.y, safe.width, safe.height};
    if (screen.width == mFittedWidth && screen.height == mFittedHeight && safeRect == mFittedSafeArea &&
        mBottomInset == mFittedInset) {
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
    mFittedInset = mBottomInset;
    if (screen.width <= 0 || screen.height <= 0) return;

    const Canvas* canvas = rect->RootCanvas();
    float pixelsPerUnit = canvas ? canvas->ScaleFactor(screen) : Canvas::DefaultScaleFactor(screen);
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    float bottom = safe.y + mBottomInset * pixelsPerUnit;
    float top = safe.y + safe.height;
    if (bottom > top) bottom = top;
    rect->SetAnchors({safe.x / w, bottom / h}, {(safe.x + safe.width) / w, top / h});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

}  // namespace pm
