// Rich text: inline tags in label text, split into runs of one style.
//
//   "Earn <color=#FFD800>$1.5K</color> <size=60%>per sec</size> <b>now</b>"
//
// Tags (names are case-insensitive, values may be quoted):
//   <color=#RGB>, #RGBA, #RRGGBB, #RRGGBBAA, or a name (white, black, red, green, blue, yellow,
//   orange, purple, grey/gray, cyan, magenta)  ... </color>
//   <size=60%>  a fraction of the label's size ... </size>
//   <size=N>    N canvas units (sizeAbsolute; the caller turns it into a scale) ... </size>
//   <b> ... </b>
// Tags nest. A closing tag with nothing open is dropped. Anything else in angle brackets
// (unknown tags, bad values, a lone '<') is shown as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace pm {

struct TextRun {
    std::string_view text;  // a view into the parsed text: keep that text alive
    Color color;
    float sizeScale = 1;  // from <size=N%>; 1 outside such tags
    bool bold = false;
    float sizeAbsolute = 0;  // from <size=N>, canvas units; 0 = none (then sizeScale applies)
};

// Splits `text` into runs, in order; empty runs are left out. Clears `out` first and allocates
// nothing once `out` has capacity for the runs.
void ParseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out);

// The text a player would read: the tags that ParseRichText understands removed.
std::string StripRichText(std::string_view text);

}  // namespace pm
