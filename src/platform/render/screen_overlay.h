// ScreenOverlay: a few rectangles and texts a host draws over the game (a simulated advert, a
// banner stand-in), in screen pixels with the bottom-left origin. It is filled each frame and
// drawn after the interface; its storage is kept, so refilling it allocates nothing once warm.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace pm {

class ScreenOverlay {
public:
    struct Box {
        UiRect rect;
        Color color;
        float cornerRadius = 0;  // pixels
    };
    struct Text {
        UiRect rect;
        std::string text;
        float size = 32;  // pixels
        Color color = Color::White();
        TextAlignment alignment = TextAlignment::Center;
    };

    void Clear() {
        mBoxCount = 0;
        mTextCount = 0;
    }
    void AddBox(UiRect rect, Color color, float cornerRadius = 0);
    void AddText(UiRect rect, std::string_view text, float size, Color color,
                 TextAlignment alignment = TextAlignment::Center);
    bool IsEmpty() const { return mBoxCount == 0 && mTextCount == 0; }

    // Drawn in this order: every box, then every text.
    int BoxCount() const { return mBoxCount; }
    const Box& GetBox(int i) const { return mBoxes[static_cast<size_t>(i)]; }
    int TextCount() const { return mTextCount; }
    const Text& GetText(int i) const { return mTexts[static_cast<size_t>(i)]; }

private:
    std::vector<Box> mBoxes;
    std::vector<Text> mTexts;
    int mBoxCount = 0;
    int mTextCount = 0;
};

}  // namespace pm
