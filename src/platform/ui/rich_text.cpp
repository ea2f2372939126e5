/*
 * Splits marked-up text into styled runs in one pass from left to right. Walk finds each candidate
 * tag, has the Parser build a run from the text before it, and then lets the tag change the
 * Parser's style for what follows. A candidate the Parser refuses stays in the text as ordinary
 * characters. ParseRichText collects the runs, while StripRichText joins their text and drops the
 * styles.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/base/float_chars.h"

namespace pm {

namespace {

constexpr int kMaxDepth = 16;  // deeper nesting keeps the innermost style it could store

// A fixed-depth stack of styles: no allocation while parsing.
template <class T>
struct StyleStack {
    std::array<T, kMaxDepth> items{};
    int depth = 0;  // may exceed kMaxDepth; the excess reuses the last slot
    // Depth goes on counting past the limit so that each later Pop still pairs with one Push; if
    // it stopped at 16, closing a 17th tag would end the 16th style too early.
    void Push(T value) {
        items[static_cast<size_t>(depth < kMaxDepth ? depth : kMaxDepth - 1)] = value;
        ++depth;
    }
    bool Pop() {
        if (depth == 0) return false;
        --depth;
        return true;
    }
    const T* Top() const {
        return depth == 0 ? nullptr : &items[static_cast<size_t>((depth < kMaxDepth ? depth : kMaxDepth) - 1)];
    }
};

// ParseSize fills one field and leaves the other at its default: a percentage sets scale, a plain
// number sets absolute.
struct SizeStyle {
    float scale = 1;
    float absolute = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view Unquote(std::string_view v) {
    // The length check stops a lone quote from counting as both ends, which would make size() - 2
    // wrap around.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') {
        std::string_view hex = v.substr(1);
        int digits[8];
        // Checking the length first keeps the loop within the eight entries of digits.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) return std::nullopt;
        }
        auto channel = [&](int index) -> float {
            // A short digit is doubled by the factor 17: 8 becomes 136, the same as 88, and f
            // becomes 255.
            if (hex.size() <= 4) return static_cast<float>(digits[index] * 17) / 255.0f;
            return static_cast<float>(digits[index * 2] * 16 + digits[index * 2 + 1]) / 255.0f;
        };
        bool hasAlpha = hex.size() == 4 || hex.size() == 8;
        return Color{channel(0), channel(1), channel(2), hasAlpha ? channel(3) : 1.0f};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.125f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
    };
    for (const Named& n : kNames) {
        if (EqualsIgnoreCase(v, n.name)) return n.color;
    }
    return std::nullopt;
}

std::optional<SizeStyle> ParseSize(std::string_view v) {
    v = Unquote(v);
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    // A sign is refused here because "-0" would pass the number >= 0 test below; a bare "%" is
    // empty by now and fails too.
    if (v.empty() || v.front() == '+' || v.front() == '-') return std::nullopt;
    float number = 0;
    auto [end, ec] = FloatFromChars(v.data(), v.data() + v.size(), number);
    // The whole value must be consumed, so "12px" fails, and the negated comparison also turns
    // away NaN.
    if (ec != std::errc() || end != v.data() + v.size() || !(number >= 0)) return std::nullopt;
    // "150%" gives scale 1.5 and absolute 0; "24" gives scale 1 and absolute 24.
    if (percent) return SizeStyle{number / 100.0f, 0};
    return SizeStyle{1, number};
}

// Colour, size and bold are tracked separately, so tags of different kinds may close in any order,
// as in "<b><size=24></b></size>".
struct Parser {
    Color baseColor;
    StyleStack<Color> colors;
    StyleStack<SizeStyle> sizes;
    int bold = 0;

    // Applies the tag `inner` (the text between '<' and '>'); false when it is not one we know.
    bool Apply(std::string_view inner) {
        bool closing = !inner.empty() && inner.front() == '/';
        if (closing) {
            std::string_view name = inner.substr(1);
            // Pop's result is dropped on purpose: a stray closing tag changes nothing but still
            // counts as a tag, so it is not shown.
            if (EqualsIgnoreCase(name, "color")) return colors.Pop(), true;
            if (EqualsIgnoreCase(name, "size")) return sizes.Pop(), true;
            if (EqualsIgnoreCase(name, "b")) {
                // Without this guard a stray "</b>" would take the count to -1 and the next "<b>"
                // would have no effect.
                if (bold > 0) --bold;
                return true;
            }
            return false;
        }
        if (EqualsIgnoreCase(inner, "b")) {
            ++bold;
            return true;
        }
        size_t eq = inner.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = inner.substr(0, eq), value = inner.substr(eq + 1);
        if (EqualsIgnoreCase(name, "color")) {
            auto c = ParseColor(value);
            if (!c) return false;
            colors.Push(*c);
            return true;
        }
        if (EqualsIgnoreCase(name, "size")) {
            auto s = ParseSize(value);
            if (!s) return false;
            sizes.Push(*s);
            return true;
        }
        return false;
    }

    TextRun Run(std::string_view text) const {
        TextRun run;
        run.text = text;
        run.color = colors.Top() ? *colors.Top() : baseColor;
        if (const SizeStyle* s = sizes.Top()) {
            run.sizeScale = s->scale;
            run.sizeAbsolute = s->absolute;
        }
        run.bold = bold > 0;
        return run;
    }
};

// Walks `text`, calling emit(run) for each non-empty run in order.
template <class Emit>
void Walk(std::string_view text, Color baseColor, Emit emit) {
    Parser parser{baseColor, {}, {}, 0};
    // Text from segment up to pos is scanned but not yet emitted; segment moves only when a tag is
    // accepted.
    size_t segment = 0, pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        size_t close = text.find('>', pos + 1);
        if (close == std::string_view::npos) break;
        // A '<' inside the candidate starts a new candidate: "a < b <b>c</b>".
        size_t innerOpen = text.find('<', pos + 1);
        // In that example the '<' at 2 finds the '>' at 8, but another '<' sits at 6, so the scan
        // resumes there and "a < b " becomes the first run.
        if (innerOpen != std::string_view::npos && innerOpen < close) {
            pos = innerOpen;
            continue;
        }
        std::string_view inner = text.substr(pos + 1, close - pos - 1);
        // Style before the tag applies to the text before it.
        TextRun before = parser.Run(text.substr(segment, pos - segment));
        if (parser.Apply(inner)) {
            // Adjacent tags have no text between them and produce no run.
            if (!before.text.empty()) emit(before);
            pos = segment = close + 1;
        } else {
            ++pos;  // shown as typed
        }
    }
    // Also picks up the tail after an unfinished '<'; tags left open hold to the end of the text.
    TextRun rest = parser.Run(text.substr(segment));
    if (!rest.text.empty()) emit(rest);
}

}  // namespace

void ParseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out) {
    out.clear();
    Walk(text, baseColor, [&](const TextRun& run) { out.push_back(run); });
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    // Tags are only ever removed, so the result cannot outgrow the input and one reservation is
    // enough.
    plain.reserve(text.size());
    Walk(text, Color::White(), [&](const TextRun& run) { plain.append(run.text); });
    return plain;
}

}  // namespace pm
