// UTF-8, rich-text tags and line breaking.
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cctype>

namespace lantern {

// --- UTF-8 ---------------------------------------------------------------------------------------

namespace utf8 {

// Takes text from UTF-8 bytes to positioned lines in three stages. Decode gives code points,
// ParseRichText strips colour tags and gives each remaining character its colour, and LayoutText
// breaks the plain characters into lines and places them. Malformed bytes become U+FFFD and
// malformed tags stay as literal text, so neither stops the process. Glyphs and lines refer to
// characters by index into the plain text, so a layout must be used with the same string it was
// made from.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b, len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence that runs past the end becomes one U+FFFD and ends the decoding. The loop
        // below can then read s[i + k] without a bounds check.
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
        // gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The lead byte's high bits tell the length and every further byte carries six bits: U+20AC
// becomes E2 82 AC.
std::string Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out += Encode(c);
    return out;
}

}  // namespace utf8

// --- rich text -----------------------------------------------------------------------------------

namespace {

// Only s is folded to lower case, and only A to Z, so word must be given in lower case.
bool MatchesAt(const std::u32string& s, std::size_t i, std::string_view word) {
    if (i + word.size() > s.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char32_t c = s[i + k];
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c != char32_t(word[k])) return false;
    }
    return true;
}

}  // namespace

// Returns nullopt for an empty or unknown value, which makes ParseRichText keep the tag as visible
// text. One pair of matching quotes is removed first, so "red" in quotes and plain red are the
// same.
std::optional<Color> ParseTagColor(std::string_view value) {
    std::string v(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return std::nullopt;
    if (v[0] == '#') return Color::ParseHtml(v);
    std::string lower;
    for (char c : v) lower += char(std::tolower(static_cast<unsigned char>(c)));
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},
        {"lime", {0, 1, 0}},
        {"blue", {0, 0, 1}},
        {"white", {1, 1, 1}},
        {"black", {0, 0, 0}},
        {"yellow", {1, 0.92f, 0.016f}},
        {"cyan", {0, 1, 1}},
        {"magenta", {1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}},
        {"orange", {1, 0.65f, 0}},
        {"purple", {0.5f, 0, 0.5f}},
        {"brown", {0.65f, 0.16f, 0.16f}},
    };
    for (const Named& n : kNames)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<RichChar> ParseRichText(std::string_view text, bool rich) {
    const std::u32string s = utf8::Decode(text);
    std::vector<RichChar> out;
    out.reserve(s.size());
    // Open colours, innermost last; closing a tag brings back the colour around it.
    std::vector<Color> stack;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (rich && c == '<') {
            if (MatchesAt(s, i, "</color>")) {
                // A closing tag without an opening one is removed from the text and changes
                // nothing.
                if (!stack.empty()) stack.pop_back();
                // "</color>" has 8 characters: 7 are skipped here and one by the loop's ++i.
                i += 7;
                continue;
            }
            if (MatchesAt(s, i, "<color=")) {
                std::size_t end = i + 7;
                while (end < s.size() && s[end] != '>' && s[end] != '<' && s[end] != '\n') ++end;
                // The scan also stops at '<', a line feed or the end of the text. The tag is then
                // unfinished, and its '<' falls through to be added as an ordinary character.
                if (end < s.size() && s[end] == '>') {
                    const std::string value =
                        utf8::Encode(std::u32string_view(s).substr(i + 7, end - i - 7));
                    if (auto color = ParseTagColor(value)) {
                        stack.push_back(*color);
                        i = end;
                        continue;
                    }
                }
            }
        }
        RichChar rc;
        rc.code = c;
        if (!stack.empty()) {
            rc.hasColor = true;
            rc.color = stack.back();
        }
        out.push_back(rc);
    }
    return out;
}

// Keeps one code per RichChar, so an index into the plain string is also valid in chars; Text
// relies on this to find a glyph's colour.
std::u32string PlainText(const std::vector<RichChar>& chars) {
    std::u32string out;
    out.reserve(chars.size());
    for (const RichChar& c : chars) out.push_back(c.code);
    return out;
}

// --- line breaking -------------------------------------------------------------------------------

bool IsIdeographic(char32_t c) {
    // Besides the CJK blocks this accepts the em dash, the ellipsis, curly quotes and the middle
    // dot, so that CanBreakBefore applies its CJK rules next to them.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x2FF0 && c <= 0x303F) || (c >= 0x3040 && c <= 0x31FF) ||
           (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x2014 ||
           c == 0x2026 || (c >= 0x2018 && c <= 0x201F) || c == 0x00B7;
}

bool IsWhitespaceBreak(char32_t c) {
    return c == U' ' || c == U'\t';
}

namespace {

constexpr char32_t kNoBreakSpace = 0x00A0;

// Closing punctuation, small kana and similar characters that should not begin a line.
// CanBreakBefore asks this only beside an ideographic character; after a space a line may still
// start with one of them.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"，。、．！？：；）》」』】〕〗〙〛｝］〉›»”’％‰℃·～ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャ"
        U"ュョヮヵヶ"
        U",.!?:;)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}

bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（《「『【〔〖〘〚｛［〈‹«“‘([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// A new line may begin at chars[i].
bool CanBreakBefore(const std::u32string& s, std::size_t i) {
    // Needs i >= 1, as it reads the character before. The order of the tests matters: a no-break
    // space is ruled out before the ideographic rule could allow a break beside it.
    const char32_t prev = s[i - 1], c = s[i];
    if (IsWhitespaceBreak(c)) return false;  // spaces hang at the end of the line before
    if (c == kNoBreakSpace || prev == kNoBreakSpace) return false;
    if (IsWhitespaceBreak(prev)) return true;
    if (IsIdeographic(prev) || IsIdeographic(c)) {
        if (NoLineStart(c) || NoLineEnd(prev)) return false;
        if (prev == c && (c == 0x2026 || c == 0x2014)) return false;  // …… and —— stay together
        return true;
    }
    // Between two other characters there is no break, which keeps Latin words whole.
    return false;
}

}  // namespace

// Makes one greedy pass: each glyph is placed at x, and when one does not fit, the line is closed
// at the last allowed break and the glyphs after it move to the next line. A maxWidth of zero or
// less turns wrapping off, leaving line feeds as the only breaks.
TextLayoutResult LayoutText(const std::u32string& s,
                            const std::function<float(char32_t)>& advanceOf, float maxWidth,
                            bool wrap) {
    TextLayoutResult out;
    const int n = static_cast<int>(s.size());
    out.glyphs.resize(s.size());
    const bool wrapping = wrap && maxWidth > 0.0f;
    const float spaceAdvance = advanceOf(U' ');
    auto advance = [&](char32_t c) -> float {
        if (c == U'\t') return 4.0f * spaceAdvance;
        if (c == U'\n' || c == U'\r') return 0.0f;
        if (c == kNoBreakSpace) return spaceAdvance;
        return advanceOf(c);
    };
    // Closes the line [first, end). Its count keeps the line feed and trailing spaces, so the
    // lines together cover all of s, while width leaves out line ends and, on wrapped lines,
    // trailing spaces too.
    auto finishLine = [&](int first, int end, bool trimTrailing) {
        LaidLine line;
        line.first = first;
        line.count = end - first;
        int last = end - 1;
        while (last >= first && (s[last] == U'\n' || s[last] == U'\r' ||
                                 (trimTrailing && IsWhitespaceBreak(s[last]))))
            --last;
        line.width = last >= first ? out.glyphs[last].x + out.glyphs[last].advance : 0.0f;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
    };

    int lineStart = 0;
    int breakAt = -1;
    float x = 0.0f;
    std::size_t paragraphFirstLine = 0;
    // Tolerance for rounding in the summed advances, so text that fits exactly does not wrap.
    constexpr float kEpsilon = 1e-3f;

    // A paragraph's last line of one character and its closing punctuation ("快。") takes one more
    // character from the line above, where a break is allowed there, the line above keeps two and
    // both still fit.
    auto avoidWidow = [&](int end) {
        // Needs a line above in the same paragraph and at least two characters: the lone one and
        // its punctuation.
        if (out.lines.size() <= paragraphFirstLine || end - lineStart < 2) return;
        if (NoLineStart(s[lineStart]) || IsWhitespaceBreak(s[lineStart])) return;
        for (int j = lineStart + 1; j < end; ++j)
            if (!NoLineStart(s[j])) return;
        LaidLine& above = out.lines.back();
        // The character that comes down brings the punctuation that closes it ("烧，" of
        // "烧，快。").
        int cut = lineStart - 1;
        while (cut > above.first && NoLineStart(s[cut])) --cut;
        if (cut - above.first < 2 || IsWhitespaceBreak(s[cut]) || !CanBreakBefore(s, cut)) return;
        // Width of everything from cut to the end of the line above. With advances of 10 and
        // maxWidth 50, "一二三四五快。" first breaks after 五; cut is 4, adv is 10, and 20 + 10 fits,
        // giving "一二三四" and "五快。".
        const float adv =
            out.glyphs[lineStart - 1].x + out.glyphs[lineStart - 1].advance - out.glyphs[cut].x;
        if (x + adv > maxWidth + kEpsilon) return;
        const float from = out.glyphs[cut].x;
        // The moved characters start again at 0 and the old line shifts right to make room for
        // them.
        for (int j = cut; j < lineStart; ++j) out.glyphs[j].x -= from;
        for (int j = lineStart; j < end; ++j) out.glyphs[j].x += adv;
        x += adv;
        above.count = cut - above.first;
        int last = cut - 1;
        while (last > above.first && IsWhitespaceBreak(s[last])) --last;
        above.width = out.glyphs[last].x + out.glyphs[last].advance;
        // lineStart and x belong to the enclosing function, so the finishLine that follows closes
        // the longer line.
        lineStart = cut;
    };

    for (int i = 0; i < n; ++i) {
        const char32_t c = s[i];
        if (c == U'\n') {
            // Must run before finishLine, since it may move lineStart back.
            if (wrapping) avoidWidow(i);
            out.glyphs[i] = {i, x, 0.0f};
            finishLine(lineStart, i + 1, false);
            lineStart = i + 1;
            breakAt = -1;
            x = 0.0f;
            paragraphFirstLine = out.lines.size();
            continue;
        }
        // Remembers the latest place this line may be cut; reset whenever a new line starts.
        if (i > lineStart && CanBreakBefore(s, i)) breakAt = i;
        const float adv = advance(c);
        // Spaces never start a wrap, they hang past the edge. The first character of a line is
        // placed even if it is wider than maxWidth, which also ends this loop. It can run twice:
        // if the part carried down still leaves no room, breakAt is -1 and the second cut falls at
        // i itself.
        while (wrapping && i > lineStart && !IsWhitespaceBreak(c) &&
               x + adv > maxWidth + kEpsilon) {
            const int cut = breakAt > lineStart ? breakAt : i;
            finishLine(lineStart, cut, true);
            // With advances of 10 and maxWidth 45, "ab cd" overflows at 'd' (40 + 10). The cut is
            // at 'c', shift is 30, 'c' moves to 0 and 'd' lands at 10.
            const float shift = cut < i ? out.glyphs[cut].x : x;
            for (int j = cut; j < i; ++j) out.glyphs[j].x -= shift;
            x -= shift;
            lineStart = cut;
            breakAt = -1;
        }
        out.glyphs[i] = {i, x, adv};
        x += adv;
    }
    if (wrapping) avoidWidow(n);
    // A text ending in a line feed gets an empty last line, so "a\n" has two lines; an empty text
    // has none.
    if (lineStart < n || (n > 0 && s[n - 1] == U'\n')) finishLine(lineStart, n, false);
    // Computed again, because avoidWidow may have narrowed a line after finishLine counted its
    // earlier width.
    out.width = 0.0f;
    for (const LaidLine& line : out.lines) out.width = std::max(out.width, line.width);
    return out;
}

// Each string keeps its hanging spaces and line feed, so joining them gives s again.
std::vector<std::u32string> LineStrings(const std::u32string& s, const TextLayoutResult& layout) {
    std::vector<std::u32string> out;
    for (const LaidLine& line : layout.lines) out.push_back(s.substr(line.first, line.count));
    return out;
}

}  // namespace lantern
