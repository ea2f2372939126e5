/*
 * Build works in three passes over buffers kept between calls. The runs are first flattened into
 * one list of placed glyphs with their advances, then that list is cut into lines as index ranges,
 * and last the lines are walked from the top down to emit quads. Lines must all be known before
 * any quad is placed, because vertical alignment needs their total height.
 */
#include "platform/render/text_layout.h"

#include <algorithm>

namespace pm {

namespace {

constexpr float kBoldOffset = 0.035f;  // font-size units; <b> draws the glyph twice, shifted

}  // namespace

const std::vector<GlyphQuad>& TextLayout::Build(const FontAtlas& font, std::span<const StyledRun> runs,
                                                const TextBox& box) {
    mPlaced.clear();
    mLines.clear();
    mQuads.clear();
    if (!font.HasFont()) return mQuads;

    float baseSize = runs.empty() ? 0 : runs.front().size;
    for (const StyledRun& run : runs) {
        for (size_t at = 0; at < run.text.size();) {
            uint32_t cp = NextCodepoint(run.text, at);
            if (cp == '\r') continue;
            if (cp == '\n') {
                // The null glyph ends a line, and its size gives an otherwise empty line its
                // height.
                mPlaced.push_back({nullptr, run.size, 0, run.color, false, false});
                continue;
            }
            if (cp == '\t') cp = ' ';
            const Glyph* g = font.Find(cp);
            mPlaced.push_back({g, run.size, g->advance * run.size, run.color, run.bold, cp == ' '});
        }
    }

    // Greedy lines: break before a word that would cross the box edge.
    const bool wrap = box.wrap && box.width > 0;
    size_t begin = 0;
    // The bound is inclusive so that empty text, or text ending in a line break, still gets a last
    // empty line, sized by baseSize.
    while (begin <= mPlaced.size()) {
        float width = 0, size = 0;
        size_t end = begin, lastSpace = SIZE_MAX;
        size_t next = mPlaced.size() + 1;
        for (; end < mPlaced.size(); ++end) {
            const Placed& p = mPlaced[end];
            if (!p.glyph) {
                next = end + 1;
                break;
            }
            // Spaces never force a break, and the first glyph of a line is accepted however wide,
            // or the loop would stop advancing. With width 10 and advances of 1, "aaaa bbbbbb"
            // overflows at its last b, so the line ends at the space (index 4) and the next starts
            // at 5.
            if (wrap && !p.space && end > begin && width + p.advance > box.width) {
                if (lastSpace != SIZE_MAX) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    // A word with no space before it on the line is split at this glyph.
                    next = end;
                }
                break;
            }
            if (p.space) lastSpace = end;
            width += p.advance;
        }
        if (end == mPlaced.size()) next = mPlaced.size() + 1;
        // Width and size of what stays on the line, trailing spaces left out.
        width = 0;
        size = begin < mPlaced.size() ? mPlaced[begin].size : baseSize;
        float trimmed = 0;
        for (size_t i = begin; i < end; ++i) {
            width += mPlaced[i].advance;
            if (!mPlaced[i].space) trimmed = width;
            size = std::max(size, mPlaced[i].size);
        }
        mLines.push_back({begin, end, trimmed, size});
        begin = next;
    }

    float total = 0;
    for (const Line& line : mLines) total += line.size * font.LineHeight();
    float top = box.y + box.height;
    // Centres the block: y 0, height 100 and total 40 give a top of 70, so the text spans 70 down
    // to 30.
    if (box.vertical == 0) top = box.y + box.height * 0.5f + total * 0.5f;
    if (box.vertical < 0) top = box.y + total;

    float lineTop = top;
    for (const Line& line : mLines) {
        float lineHeight = line.size * font.LineHeight();
        // The ascent–descent box of the line sits centred in its line height.
        float baseline =
            lineTop - (lineHeight - line.size * (font.Ascent() - font.Descent())) * 0.5f - line.size * font.Ascent();
        float pen = box.x;
        if (box.horizontal == 0) pen = box.x + (box.width - line.width) * 0.5f;
        if (box.horizontal > 0) pen = box.x + box.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Placed& p = mPlaced[i];
            if (p.glyph->visible) {
                const Glyph& g = *p.glyph;
                GlyphQuad q{pen + g.x0 * p.size,
                            baseline + g.y0 * p.size,
                            pen + g.x1 * p.size,
                            baseline + g.y1 * p.size,
                            g.region,
                            p.color};
                mQuads.push_back(q);
                // The second copy leaves the advance alone, so bold text measures and wraps like
                // regular text.
                if (p.bold) {
                    q.x0 += kBoldOffset * p.size;
                    q.x1 += kBoldOffset * p.size;
                    mQuads.push_back(q);
                }
            }
            pen += p.advance;
        }
        lineTop -= lineHeight;
    }
    return mQuads;
}

}  // namespace pm
