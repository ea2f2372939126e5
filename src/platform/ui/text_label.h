// TextLabel: a line or block of UI text.
//
// Rich text uses inline tags such as <color=#RRGGBB>…</color>, <b>…</b> and <size=N>…</size>;
// with it off the tags are shown as typed. Setting the same text again keeps the string's
// storage, so a counter updated every frame does not allocate once it has grown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace pm {

enum class TextAlignment : uint8_t {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

class TextLabel final : public Component {
    PM_COMPONENT(TextLabel)
public:
    TextLabel() = default;
    explicit TextLabel(std::string_view text) : mText(text) {}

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

private:
    std::string mText;
    Color mColor = Color::White();
    float mFontSize = 36;
    TextAlignment mAlignment = TextAlignment::Center;
    bool mRichText = true;
};

}  // namespace pm
