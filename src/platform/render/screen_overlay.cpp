/*
 * Adds boxes and texts to slots that outlive Clear(), which resets only the counts, so a later
 * frame overwrites them in place.
 */
#include "platform/render/screen_overlay.h"

namespace pm {

void ScreenOverlay::AddBox(UiRect rect, Color color, float cornerRadius) {
    // Grows only when no spare slot is left: with 3 stored and 2 counted, slot 2 is reused.
    if (static_cast<int>(mBoxes.size()) <= mBoxCount) mBoxes.emplace_back();
    mBoxes[static_cast<size_t>(mBoxCount++)] = {rect, color, cornerRadius};
}

void ScreenOverlay::AddText(UiRect rect, std::string_view text, float size, Color color, TextAlignment alignment) {
    if (static_cast<int>(mTexts.size()) <= mTextCount) mTexts.emplace_back();
    Text& t = mTexts[static_cast<size_t>(mTextCount++)];
    t.rect = rect;
    t.text.assign(text);  // keeps its capacity
    t.size = size;
    t.color = color;
    t.alignment = alignment;
}

}  // namespace pm
