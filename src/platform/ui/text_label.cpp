// TextLabel is plain data for now; shaping and drawing live with the renderer.
#include "platform/ui/text_label.h"

#include "platform/render/enabled_list.h"
#include "platform/ui/raycast_targets.h"

namespace pm {

namespace {

// Built on first use, so it exists before any label is added to it.
EnabledList<TextLabel>& LabelList() {
    static EnabledList<TextLabel> list;
    return list;
}

}  // namespace

// Both slots stay at -1 rather than being copied, since the original's slots index its own list
// entries.
TextLabel::TextLabel(const TextLabel& other)
    : Component(other),
      mText(other.mText),
      mColor(other.mColor),
      mFontSize(other.mFontSize),
      mAlignment(other.mAlignment),
      mRichText(other.mRichText),
      mRaycastTarget(other.mRaycastTarget),
      mFont(other.mFont) {
    // Raycast listing follows the flag alone, so it happens here and not in OnEnable.
    ListAsRaycastTarget(*this, mTargetSlot, mRaycastTarget);
}

// Both lists hold plain pointers to the label, so it must leave them before its memory goes.
TextLabel::~TextLabel() {
    LabelList().Remove(mListSlot);
    ListAsRaycastTarget(*this, mTargetSlot, false);
}

void TextLabel::SetRaycastTarget(bool receivesHits) {
    mRaycastTarget = receivesHits;
    ListAsRaycastTarget(*this, mTargetSlot, receivesHits);
}

const std::vector<TextLabel*>& TextLabel::EnabledLabels() { return LabelList().Items(); }

void TextLabel::OnEnable() { LabelList().Add(this, mListSlot); }

void TextLabel::OnDisable() { LabelList().Remove(mListSlot); }

}  // namespace pm
