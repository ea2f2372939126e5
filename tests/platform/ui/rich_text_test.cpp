/*
 * Parses tagged strings into styled runs and compares each run's text, colour, size and weight
 * with a table, then checks tag stripping and deep nesting. No scene is needed: the parser takes a
 * string, a base colour and an output vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/rich_text.h"

namespace pm {
namespace {

// The defaults describe unstyled text, so a table row lists only what its tags change. A
// sizeAbsolute of 0 means no fixed size was given.
struct Expected {
    std::string text;
    Color color;
    float sizeScale = 1;
    bool bold = false;
    float sizeAbsolute = 0;
};

// Differs from every tag colour used below, so a run that wrongly keeps or loses a colour is
// noticed.
const Color kBase{0.2f, 0.4f, 0.6f, 1};
const Color kGold = Color::FromRgba8(0xFF, 0xD8, 0x00);

// Closing a tag restores the style around it, not the base: in the nested colour case the text
// after the blue part is red again.
TEST(UiRichText, ParsesTagsIntoRuns) {
    struct Case {
        const char* input;
        std::vector<Expected> runs;
    } cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"Earn <color=#FFD800>$1.5K</color>/sec", {{"Earn ", kBase}, {"$1.5K", kGold}, {"/sec", kBase}}},
        {"<color=#FF000080>a</color>", {{"a", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=#f00>a</color>", {{"a", {1, 0, 0, 1}}}},
        {"<COLOR=\"white\">a</color>", {{"a", Color::White()}}},
        {"<size=60%>small</size> big", {{"small", kBase, 0.6f}, {" big", kBase}}},
        {"<size=48>abs</size>", {{"abs", kBase, 1, false, 48}}},
        {"<b>x<color=red>y</color></b>z", {{"x", kBase, 1, true}, {"y", {1, 0, 0, 1}, 1, true}, {"z", kBase}}},
        {"<color=red>a<color=blue>b</color>c</color>", {{"a", {1, 0, 0, 1}}, {"b", {0, 0, 1, 1}}, {"c", {1, 0, 0, 1}}}},
        // Shown as typed: unknown tags, bad values, a lone bracket; a stray close tag is dropped.
        {"<i>x</i>", {{"<i>x</i>", kBase}}},
        {"<color=#12>x</color>", {{"<color=#12>x", kBase}}},
        {"<size=-5>x", {{"<size=-5>x", kBase}}},
        {"a < b <b>c</b>", {{"a < b ", kBase}, {"c", kBase, 1, true}}},
        {"2 > 1</color> ok", {{"2 > 1", kBase}, {" ok", kBase}}},
        {"open <b", {{"open <b", kBase}}},
    };
    // Shared by all cases, so the parser must replace old contents: the empty input has to leave
    // no runs after "plain" left one.
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        ParseRichText(c.input, kBase, runs);
        // Stops the test on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
        for (size_t i = 0; i < runs.size(); ++i) {
            const Expected& e = c.runs[i];
            EXPECT_EQ(runs[i].text, e.text) << c.input << " run " << i;
            EXPECT_NEAR(runs[i].color.r, e.color.r, 1e-3f) << c.input << " run " << i;
            EXPECT_NEAR(runs[i].color.g, e.color.g, 1e-3f) << c.input << " run " << i;
            EXPECT_NEAR(runs[i].color.b, e.color.b, 1e-3f) << c.input << " run " << i;
            EXPECT_NEAR(runs[i].color.a, e.color.a, 1e-3f) << c.input << " run " << i;
            EXPECT_FLOAT_EQ(runs[i].sizeScale, e.sizeScale) << c.input << " run " << i;
            EXPECT_FLOAT_EQ(runs[i].sizeAbsolute, e.sizeAbsolute) << c.input << " run " << i;
            EXPECT_EQ(runs[i].bold, e.bold) << c.input << " run " << i;
        }
    }
}

TEST(UiRichText, StripKeepsWhatTheReaderSees) {
    EXPECT_EQ(StripRichText("<b>LEVEL</b> <color=#FFD800>3</color> <i>x</i>"), "LEVEL 3 <i>x</i>");
}

TEST(UiRichText, DeepNestingDoesNotOverflow) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "<color=red><size=50%>";
    text += "x";
    // Closes in the reverse order of the opening tags, so each one matches the innermost open tag.
    for (int i = 0; i < 40; ++i) text += "</size></color>";
    text += "y";
    std::vector<TextRun> runs;
    ParseRichText(text, kBase, runs);
    // Tags with no text between them produce no empty runs, so 160 tags leave just "x" and "y".
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[1].text, "y");
    EXPECT_EQ(runs[1].color, kBase);  // every close popped back to the base
    EXPECT_FLOAT_EQ(runs[1].sizeScale, 1);
}

}  // namespace
}  // namespace pm
