// LabelLayoutCache: world labels laid out in earlier frames, found again by what places their
// glyphs. Money popups show the same few figures at one size for a second each, so laying each
// one out every frame repeats the same work a hundred times over.
//
// An entry is keyed by the font (its revision), the label's text, whether it is rich text, its
// font size, the scale it is drawn at and its alignment: all that moves a glyph. Colours are not
// part of the key (a popup fades every frame, and a colour never moves a glyph): each quad of an
// entry holds the index of its run in `color`, and the caller gives each run its colour on the
// way out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_layout.h"

namespace pm {

class LabelLayoutCache {
public:
    struct Key {
        uint64_t fontRevision = 0;
        std::string_view text;
        bool richText = false;
        float size = 0;   // the label's font size times its scale, world units
        float scale = 0;  // the scale it is drawn at (absolute rich-text sizes scale by it)
        int horizontal = 0, vertical = 0;
    };

    // The quads laid out for `key` (each quad's `color` is its run index), or null.
    const std::vector<GlyphQuad>* Find(const Key& key) const;
    // Keeps `quads` for `key`, in place of whatever shared its slot; returns the kept copy.
    const std::vector<GlyphQuad>& Store(const Key& key, const std::vector<GlyphQuad>& quads);
    void Clear();

    // Slots, one entry each (a later key with the same slot replaces it). Far more than the
    // distinct texts a field shows at once, so a steady field finds every label.
    static constexpr size_t kSlots = 256;

private:
    struct Entry {
        bool used = false;
        uint64_t fontRevision = 0;
        std::string text;
        bool richText = false;
        uint32_t sizeBits = 0, scaleBits = 0;
        int horizontal = 0, vertical = 0;
        std::vector<GlyphQuad> quads;
    };
    static size_t SlotOf(const Key& key);
    static bool Matches(const Entry& entry, const Key& key);

    std::array<Entry, kSlots> mEntries;
};

}  // namespace pm
