// TextLayout: places the glyphs of styled runs inside a box — line breaks at '\n', word wrap
// at the box width, alignment — and hands back one quad per visible glyph. It keeps its
// scratch buffers, so laying out the same kind of text every frame allocates nothing.
//
// Units are the caller's (screen pixels for the interface, world units for labels in the
// scene); y is up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/font_atlas.h"

namespace pm {

struct StyledRun {
    std::string_view text;
    uint32_t color = 0xFFFFFFFFu;  // PackColor
    float size = 36;               // font size in the caller's units
    bool bold = false;
};

struct GlyphQuad {
    float x0, y0, x1, y1;
    AtlasRegion region;
    uint32_t color;
};

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    int horizontal = 0;                         // -1 left, 0 centre, 1 right
    int vertical = 0;                           // -1 bottom, 0 middle, 1 top
    bool wrap = true;                           // break lines at the box width (never with a zero width)
};

class TextLayout {
public:
    // Lays out `runs` and returns the quads (valid until the next call).
    const std::vector<GlyphQuad>& Build(const FontAtlas& font, std::span<const StyledRun> runs, const TextBox& box);

private:
    struct Placed {
        const Glyph* glyph;  // null for a forced line break
        float size;
        float advance;
        uint32_t color;
        bool bold;
        bool space;
    };
    struct Line {
        size_t begin, end;  // in mPlaced, end exclusive
        float width;
        float size;  // the largest font size on the line
    };

    std::vector<Placed> mPlaced;
    std::vector<Line> mLines;
    std::vector<GlyphQuad> mQuads;
};

}  // namespace pm
