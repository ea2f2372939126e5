// FontAtlas: one coverage texture holding the interface font and the shapes the interface
// draws with (a white texel for plain rectangles, a smooth disc for circles and rounded
// corners), so text and panels share one texture and batch into few draws.
//
// The font is rasterised once with stb_truetype at kBakePixels; text of any size scales those
// glyphs. Printable ASCII and Latin-1 are in the atlas; other characters show as '?'.
// Glyph metrics are in units of the font size (1 = one font-size), y up from the baseline.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace pm {

struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v0 at the region's bottom
};

struct Glyph {
    float advance = 0;                     // pen movement, font-size units
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y up
    AtlasRegion region;
    bool visible = false;  // false for spaces
};

class FontAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 1024;
    static constexpr float kBakePixels = 64;

    // Builds the shape regions at once; the font comes with Load.
    FontAtlas();

    // Reads and rasterises a TrueType file. False (one log line) when the file is missing or
    // not a font; the atlas then still draws shapes, and text draws nothing.
    bool Load(const std::filesystem::path& ttfFile);
    bool HasFont() const { return mHasFont; }
    // Changes with every Load (unique across atlases), so a layout kept from an earlier frame
    // can tell it was placed with these glyphs.
    uint64_t Revision() const { return mRevision; }

    // One byte of coverage per texel, row 0 at the bottom (GL's order).
    const std::vector<uint8_t>& Pixels() const { return mPixels; }

    // The glyph of a code point; '?' for one the atlas lacks; null without a font.
    const Glyph* Find(uint32_t codepoint) const;

    float Ascent() const { return mAscent; }    // above the baseline, font-size units
    float Descent() const { return mDescent; }  // below the baseline (negative)
    float LineHeight() const { return mLineHeight; }

    // A texel of full coverage: the texture coordinate plain geometry samples.
    float WhiteU() const { return mWhiteU; }
    float WhiteV() const { return mWhiteV; }
    // A disc filling its square region: circles, and quarters of it for rounded corners.
    const AtlasRegion& Disc() const { return mDisc; }

private:
    static constexpr uint32_t kFirstAscii = 32, kLastAscii = 126, kFirstLatin1 = 160, kLastLatin1 = 255;

    void BuildShapes();

    std::vector<uint8_t> mPixels;
    std::vector<Glyph> mAscii;   // kFirstAscii..kLastAscii
    std::vector<Glyph> mLatin1;  // kFirstLatin1..kLastLatin1
    bool mHasFont = false;
    uint64_t mRevision = 0;  // 0 until the first Load
    float mAscent = 0.8f, mDescent = -0.2f, mLineHeight = 1.2f;
    float mWhiteU = 0, mWhiteV = 0;
    AtlasRegion mDisc;
};

// Decodes one UTF-8 code point at `at` and advances it; malformed bytes decode as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& at);

}  // namespace pm
