/*
 * Builds a single-channel texture holding a white block, a disc and the baked glyphs, and decodes
 * the UTF-8 text that is looked up in it. The constructor draws the shapes, so they are usable
 * without a font. Load then fills the rows above them and the glyph tables, and Find answers null
 * until a load has succeeded. Texture rows run bottom-up while stb works top-down, so both pixels
 * and glyph boxes are flipped on the way in.
 */
#include "platform/render/font_atlas.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/base/log.h"

namespace pm {

namespace {

// Layout of the texture: the shapes along the bottom, the font above them.
constexpr int kWhiteSize = 4;   // texels of the white block
constexpr int kDiscSize = 128;  // texels across the disc
// The disc fills rows 1 to 128, so glyphs start at row 132 and leave a gap that filtering cannot
// cross.
constexpr int kShapeRows = kDiscSize + 4;
constexpr int kGlyphPadding = 2;  // texels between glyphs, so filtering never bleeds

}  // namespace

FontAtlas::FontAtlas() : mPixels(static_cast<size_t>(kWidth) * kHeight, 0) { BuildShapes(); }

void FontAtlas::BuildShapes() {
    for (int y = 0; y < kWhiteSize; ++y) {
        for (int x = 0; x < kWhiteSize; ++x) mPixels[static_cast<size_t>(y * kWidth + x)] = 255;
    }
    // The middle of the block, so that filtering there blends only white texels.
    mWhiteU = (kWhiteSize * 0.5f) / kWidth;
    mWhiteV = (kWhiteSize * 0.5f) / kHeight;

    // The disc, anti-aliased over one texel at its edge.
    const int x0 = kWhiteSize + 2, y0 = 1;
    const float radius = kDiscSize * 0.5f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
            // Measured from texel centres: one 63.5 from the middle of the 64 radius disc gets
            // coverage 0.5, stored as 128, and anything 64 or farther gets 0.
            float coverage = std::fmin(std::fmax(radius - std::sqrt(dx * dx + dy * dy), 0.0f), 1.0f);
            mPixels[static_cast<size_t>((y0 + y) * kWidth + x0 + x)] = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
        }
    }
    mDisc = {static_cast<float>(x0) / kWidth, static_cast<float>(y0) / kHeight,
             static_cast<float>(x0 + kDiscSize) / kWidth, static_cast<float>(y0 + kDiscSize) / kHeight};
}

bool FontAtlas::Load(const std::filesystem::path& ttfFile) {
    // Shared by all atlases, so no two loads get the same number. It is raised before the file is
    // read, so a failed load changes the revision as well.
    static std::atomic<uint64_t> revisions{0};
    mRevision = ++revisions;
    std::ifstream in(ttfFile, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // An unreadable file also ends up as empty data, and that test must come first because stb
    // reads the header straight from the buffer. `info` keeps pointing into `data`, which
    // therefore has to outlive the metrics call below.
    if (data.empty() || stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        LogErrorF("font '%s' is missing or not a TrueType font; text will not be drawn", ttfFile.string().c_str());
        return false;
    }

    // stb packs rows top-down; pack into a scratch image of the glyph area, then flip it in.
    const int glyphRows = kHeight - kShapeRows;
    std::vector<unsigned char> scratch(static_cast<size_t>(kWidth) * glyphRows, 0);
    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, scratch.data(), kWidth, glyphRows, kWidth, kGlyphPadding, nullptr) == 0) return false;
    std::vector<stbtt_packedchar> ascii(kLastAscii - kFirstAscii + 1), latin1(kLastLatin1 - kFirstLatin1 + 1);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakePixels;
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstAscii);
    ranges[0].num_chars = static_cast<int>(ascii.size());
    ranges[0].chardata_for_range = ascii.data();
    // Copies the font size and the zeroed remaining fields, so only the characters and their
    // output differ.
    ranges[1] = ranges[0];
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kFirstLatin1);
    ranges[1].num_chars = static_cast<int>(latin1.size());
    ranges[1].chardata_for_range = latin1.data();
    int packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    // Zero means at least one character found no room. Loading goes on, since the others are still
    // usable.
    if (packed == 0) {
        LogErrorF("font '%s' does not fit the text atlas; some characters will be missing", ttfFile.string().c_str());
    }
    for (int y = 0; y < glyphRows; ++y) {
        const unsigned char* row = &scratch[static_cast<size_t>(y) * kWidth];
        // Scratch row 0 goes to the top texture row and the last one to row kShapeRows, so the
        // shapes below are not overwritten.
        std::copy(row, row + kWidth, &mPixels[static_cast<size_t>(kHeight - 1 - y) * kWidth]);
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is negative below the baseline, so the difference is the full height. Ascent 1500,
    // descent -500 and gap 100 give 0.75, -0.25 and a line height of 1.05.
    float toSize = 1.0f / static_cast<float>(ascent - descent);
    mAscent = static_cast<float>(ascent) * toSize;
    mDescent = static_cast<float>(descent) * toSize;
    mLineHeight = static_cast<float>(ascent - descent + gap) * toSize;

    auto convert = [](const std::vector<stbtt_packedchar>& from, std::vector<Glyph>& to) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            const stbtt_packedchar& c = from[i];
            Glyph& g = to[i];
            g.advance = c.xadvance / kBakePixels;
            g.x0 = c.xoff / kBakePixels;
            g.x1 = c.xoff2 / kBakePixels;
            // Negating swaps the edges: stb's lower edge yoff2 becomes y0. Offsets of -20 and 5
            // become a top of 20 and a bottom of -5, before scaling.
            g.y0 = -c.yoff2 / kBakePixels;  // stb counts y downwards from the baseline
            g.y1 = -c.yoff / kBakePixels;
            // Scratch row r is texture row kHeight - 1 - r.
            g.region = {static_cast<float>(c.x0) / kWidth, static_cast<float>(kHeight - c.y1) / kHeight,
                        static_cast<float>(c.x1) / kWidth, static_cast<float>(kHeight - c.y0) / kHeight};
            // A character with an empty box, such as a space, has nothing to draw but still keeps
            // its advance.
            g.visible = c.x1 > c.x0 && c.y1 > c.y0;
        }
    };
    convert(ascii, mAscii);
    convert(latin1, mLatin1);
    mHasFont = true;
    return true;
}

const Glyph* FontAtlas::Find(uint32_t codepoint) const {
    if (!mHasFont) return nullptr;
    if (codepoint >= kFirstAscii && codepoint <= kLastAscii) return &mAscii[codepoint - kFirstAscii];
    if (codepoint >= kFirstLatin1 && codepoint <= kLastLatin1) return &mLatin1[codepoint - kFirstLatin1];
    // Anything outside the two baked ranges, control characters included, shows as a question
    // mark.
    return &mAscii['?' - kFirstAscii];
}

// Moves `at` past what it decodes. The caller must ensure at < text.size(), as the lead byte is
// read unchecked.
uint32_t NextCodepoint(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    // A stray continuation byte or an invalid lead gives -1; it is consumed alone, so a loop over
    // the text still advances.
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead: 5, 4 or 3 for 1, 2 or 3 extra bytes. C3 A9 gives 3, then
    // 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = lead & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so the next call starts on it and a
        // valid character there survives.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(at++) & 0x3Fu);
    }
    return cp;
}

}  // namespace pm
