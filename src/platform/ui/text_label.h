// TextLabel: a line or block of UI text.
//
// Rich text uses inline tags such as <color=#RRGGBB>…</color>, <b>…</b> and <size=N>…</size>;
// with it off the tags are shown as typed (see rich_text.h for the tags). Setting the same text
// again keeps the string's storage, so a counter updated every frame does not allocate once it
// has grown.
//
// Under a Canvas the label fills its RectTransform and FontSize is in canvas units. A label with
// no Canvas above it is drawn in the 3D world at its Transform (money popups over holes), and
// FontSize is then in world units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

enum class TextAlignment : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

// The side of its box a label is aligned to: -1 left, 0 centred, 1 right.
constexpr int HorizontalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft: return -1;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight: return 1;
        default: return 0;
    }
}

// The same upwards: -1 bottom, 0 centred, 1 top.
constexpr int VerticalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight: return 1;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight: return -1;
        default: return 0;
    }
}

class TextLabel final : public Component {
    PM_COMPONENT(TextLabel)
public:
    TextLabel() = default;  // not a raycast target, so not listed as one
    explicit TextLabel(std::string_view text) : mText(text) {}
    // The copy is a new label: it lists itself when it is enabled.
    TextLabel(const TextLabel& other);
    ~TextLabel() override;

    // Every active and enabled label of every world, in no particular order (check GetWorld());
    // the renderer draws the ones with no Canvas above them in the world from it.
    static const std::vector<TextLabel*>& EnabledLabels();

    const std::string& Text() const { return mText; }
    void SetText(std::string_view text) { mText.assign(text); }
    // Default white.
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    // Canvas units (reference pixels). Default 36.
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size) { mFontSize = size; }
    // Default centred.
    TextAlignment Alignment() const { return mAlignment; }
    void SetAlignment(TextAlignment alignment) { mAlignment = alignment; }
    // Default on.
    bool RichText() const { return mRichText; }
    void SetRichText(bool richText) { mRichText = richText; }
    // Font by name; the renderer knows "ui" (the interface font). Default "ui".
    const std::string& Font() const { return mFont; }
    void SetFont(std::string_view font) { mFont.assign(font); }
    // Whether pointer raycasts can hit this label's rectangle. Default false, so text on a
    // button never steals the button's press.
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool receivesHits);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int mListSlot = -1;    // index in the enabled list; -1 = not listed
    int mTargetSlot = -1;  // index in the raycast target list; -1 = not listed
    std::string mText;
    Color mColor = Color::White();
    float mFontSize = 36;
    TextAlignment mAlignment = TextAlignment::Center;
    bool mRichText = true;
    bool mRaycastTarget = false;
    std::string mFont = "ui";
};

}  // namespace pm
