// Text without fonts: UTF-8 decoding, rich-text colour tags and line breaking. Pure functions over
// a width-of-a-character callback, so they are testable without SDL.
//
// Rich text (when enabled):
// - `<color=#RRGGBB>`, `<color=#RRGGBBAA>` (also `#RGB`, `#RGBA`, the value optionally in quotes,
// and
//   the names red, green, blue, white, black, yellow, cyan, magenta, grey/gray, orange, purple,
//   brown) open a colour; `</color>` closes the innermost open one. Colours nest.
// - Recognised tags are never shown: an opening colour tag without a matching close colours the
// rest
//   of the text; a `</color>` with nothing open is dropped.
// - Everything else is text, shown as written: other tags (`<b>`, `<size=3>`), colour tags with a
// value
//   that is no colour (`<color=#12>`), a lone '<' ("a < b"), a '<' without a '>'.
// - A tag colour sets red, green and blue; its alpha multiplies the text colour's alpha, so fading
// the
//   text's colour fades tagged parts too.
//
// Line breaking (when wrapping, at `maxWidth`):
// - Latin words break at spaces (U+0020) and after tabs; the space at a break is not drawn and does
// not
//   count towards the line's width. U+00A0 (no-break space) looks like a space but never breaks.
// - Ideographic text (CJK ideographs, kana, hangul, CJK and full-width punctuation) breaks between
// any
//   two characters, except that a line does not begin with closing punctuation
//   (，。、！？：；）》」』】”’… and their ASCII forms when they follow CJK) nor end with opening
//   punctuation (（《「『【“‘).
// - A word (or run) that does not fit on a line of its own breaks at the character that overflows.
// - '\n' starts a new line ('\r' is ignored); a tab is as wide as four spaces.
// Every character (line feeds and tabs included, tags excluded) has an index, which the visible-
// characters count of a typewriter effect compares with.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace lantern {

namespace utf8 {
std::u32string Decode(std::string_view text);  // invalid bytes become U+FFFD
std::string Encode(std::u32string_view text);
std::string Encode(char32_t c);
}  // namespace utf8

struct RichChar {
    char32_t code = 0;
    bool hasColor = false;  // false: the text's own colour
    Color color;
};

// Strips recognised tags; with `rich` false every character is kept as is.
std::vector<RichChar> ParseRichText(std::string_view text, bool rich = true);
// The characters only (for tests and counting).
std::u32string PlainText(const std::vector<RichChar>& chars);
// A colour value of a tag ("#RRGGBB", a name...), or nothing.
std::optional<Color> ParseTagColor(std::string_view value);

bool IsIdeographic(char32_t c);
bool IsWhitespaceBreak(char32_t c);  // space or tab: a break opportunity after it

struct LaidGlyph {
    int index = 0;   // index in the character list
    float x = 0.0f;  // pen position from the line's start
    float advance = 0.0f;
};

struct LaidLine {
    int first = 0,
        count = 0;  // glyphs [first, first + count) of the layout (every character of the line)
    float width = 0.0f;  // without the spaces at a wrap
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;  // every character, in order
    std::vector<LaidLine> lines;
    float width = 0.0f;  // the widest line
};

// `advance(c)` gives the pen advance of a character; tabs are measured as 4 × advance(' ') and line
// feeds as 0. `maxWidth` <= 0 or `wrap` false: break only at line feeds.
TextLayoutResult LayoutText(const std::u32string& chars,
                            const std::function<float(char32_t)>& advance, float maxWidth,
                            bool wrap);
// The characters of each line (tests).
std::vector<std::u32string> LineStrings(const std::u32string& chars,
                                        const TextLayoutResult& layout);

}  // namespace lantern
