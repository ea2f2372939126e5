/*
 * Starts from the content area, or the full screen without one, and lets each shown edge narrow it
 * in pixels; the result is divided by the screen height only at the end.
 */
#include "ui/field_label_area.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"
#include "ui/ui_panel.h"

namespace pm {

UiRect FieldLabelArea::Band(const ScreenInfo& screen) const {
    // No usable size yet: the whole viewport, which also avoids dividing by zero.
    if (screen.width <= 0 || screen.height <= 0) return {0, 0, 1, 1};
    const float h = static_cast<float>(screen.height);
    float bottom = 0, top = h;
    if (ContentArea) {
        UiRect area = ContentArea->ScreenRect(screen);
        bottom = area.y;
        top = area.y + area.height;
    }
    // On a screen 1000 high, a top bar starting at 900 and a row reaching up to 300 leave a band
    // at 0.3 with height 0.6.
    for (const Edge& edge : Edges) {
        if (!edge.element || !edge.panel || !edge.panel->IsShown()) continue;
        UiRect r = edge.element->ScreenRect(screen);
        if (edge.fromTop) {
            top = std::min(top, r.y);
        } else {
            bottom = std::max(bottom, r.y + r.height);
        }
    }
    // Elements that cross leave an empty band, never a negative height.
    if (top < bottom) top = bottom;
    return {0, bottom / h, 1, (top - bottom) / h};
}

void FieldLabelArea::LateUpdate() {
    World& world = GetWorld();
    if (!world.GetServices().application.drawn) return;  // only drawing reads the band
    if (Camera* camera = MainCamera(world)) camera->SetLabelViewport(Band(Canvas::ScreenOf(world)));
}

}  // namespace pm
