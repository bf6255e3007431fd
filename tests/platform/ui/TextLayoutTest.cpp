// Rich-text parsing and line breaking, with made-up character widths.
#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

namespace lantern::test {
namespace {

// Checks the text layout code without loading a font. Markup goes through ParseRichText into
// RichChar values, which Plain and Colours turn back into strings that a table can compare.
// Wrapping tests decode UTF-8, pass the characters to LayoutText with the made-up Advance widths,
// and cut the same string into lines with LineStrings. Because the widths are round numbers, each
// expected break can be worked out by hand. The last tests read line widths and pen positions
// directly and run the punctuation rules over longer sentences at many widths.
std::string Plain(const std::vector<RichChar>& chars) {
    return utf8::Encode(PlainText(chars));
}

// Colours of each character as "-" (the text's own) or a hex code.
std::vector<std::string> Colours(const std::vector<RichChar>& chars) {
    std::vector<std::string> out;
    for (const RichChar& c : chars) {
        if (!c.hasColor) {
            out.push_back("-");
            continue;
        }
        char buf[16];
        // Adding 0.5 before the cast rounds to the nearest byte: 0x80 is stored as 128/255, and
        // scaling it back may give slightly less than 128, which a bare cast would cut to 127.
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", int(c.color.r * 255 + 0.5f),
                      int(c.color.g * 255 + 0.5f), int(c.color.b * 255 + 0.5f),
                      int(c.color.a * 255 + 0.5f));
        out.push_back(buf);
    }
    return out;
}

TEST(RichTextTest, ParsesColourTags) {
    struct Case {
        const char* name;
        const char* input;
        const char* plain;
        std::vector<std::string> colours;
    };
    const std::string R = "FF0000FF", G = "00FF00FF", B = "0000FF80";
    // Each colour list has one entry per visible character. Accepted tags vanish from the text,
    // while rejected ones stay as plain characters and count: "<b>x</b>" gives 8 entries. In the
    // nested case a closing tag brings back the enclosing colour, not the text's own.
    const Case cases[] = {
        {"plain", "abc", "abc", {"-", "-", "-"}},
        {"one colour", "a<color=#FF0000>b</color>c", "abc", {"-", R, "-"}},
        {"with alpha", "<color=#0000FF80>x</color>", "x", {B}},
        {"nested", "<color=#FF0000>a<color=#00FF00>b</color>c</color>d", "abcd", {R, G, R, "-"}},
        {"unclosed colours the rest", "a<color=#FF0000>bc", "abc", {"-", R, R}},
        {"stray close is dropped", "a</color>b", "ab", {"-", "-"}},
        {"plain text with <", "a < b", "a < b", {"-", "-", "-", "-", "-"}},
        {"< without >", "x<color=#FF0000", "x<color=#FF0000", std::vector<std::string>(15, "-")},
        {"unknown tag shown", "<b>x</b>", "<b>x</b>", std::vector<std::string>(8, "-")},
        {"bad colour shown", "<color=#12>x", "<color=#12>x", std::vector<std::string>(12, "-")},
        {"quoted and named", "<color=\"#00FF00\">a</color><color=red>b</color>", "ab", {G, R}},
        {"upper-case tag", "<COLOR=#FF0000>a</COLOR>", "a", {R}},
        {"dialog name prefix",
         "<color=#007DC1>崇明</color>   走吧",
         "崇明   走吧",
         {"007DC1FF", "007DC1FF", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        auto chars = ParseRichText(c.input);
        EXPECT_EQ(Plain(chars), c.plain) << c.name;
        EXPECT_EQ(Colours(chars), c.colours) << c.name;
    }
}

TEST(RichTextTest, RichTextOffKeepsTags) {
    auto chars = ParseRichText("<color=#FF0000>a</color>", false);
    EXPECT_EQ(Plain(chars), "<color=#FF0000>a</color>");
}

TEST(RichTextTest, Utf8RoundTrip) {
    const std::string s = "汉字 abc ß €  😀";
    EXPECT_EQ(utf8::Encode(utf8::Decode(s)), s);
    // Two bytes of a three-byte sequence decode to the replacement character.
    EXPECT_EQ(utf8::Decode("\xE4\xB8")[0], U'\uFFFD') << "truncated sequence";
}

// Widths: CJK 10, everything else 5 (space 5, tab 20).
float Advance(char32_t c) {
    // A tab gets 5 here like any other narrow character; LayoutText itself makes it four spaces
    // wide, 4 × 5 = 20.
    return IsIdeographic(c) ? 10.0f : 5.0f;
}

std::vector<std::string> Wrap(const std::string& text, float width, bool wrap = true) {
    const std::u32string s = utf8::Decode(text);
    std::vector<std::string> out;
    // LineStrings must get the same decoded string that was laid out, since the layout refers to
    // characters by their index in it.
    for (const auto& line : LineStrings(s, LayoutText(s, Advance, width, wrap)))
        out.push_back(utf8::Encode(line));
    return out;
}

using Lines = std::vector<std::string>;

TEST(WrapTest, BreaksLinesAsTheRulesSay) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        Lines lines;
    };
    // A line may be exactly as wide as the limit: four letters of 5 fill 20. Spaces at a break
    // stay with the line they end and do not count against it, so "aaa bbb " fits 40. Where a
    // break is forbidden, the character before it moves down too: in "一二，三四" at 20 the comma would
    // overflow, so 二 goes with it. A width of 0 turns wrapping off.
    const Case cases[] = {
        {"fits", "hello", 100, {"hello"}},
        {"Latin at spaces", "aaa bbb ccc", 30, {"aaa ", "bbb ", "ccc"}},
        {"Latin, two words fit", "aaa bbb ccc", 40, {"aaa bbb ", "ccc"}},
        {"two words a line", "aa bb cc dd", 30, {"aa bb ", "cc dd"}},
        {"long word breaks where it overflows", "abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"CJK anywhere", "一二三四五六七", 30, {"一二三", "四五六", "七"}},
        {"CJK next to Latin", "一二ab三", 20, {"一二", "ab三"}},
        {"no-break space never breaks", "aa bb\u00A0cc", 35, {"aa ", "bb\u00A0cc"}},
        {"no-break space joins CJK", "一二\u00A0三", 30, {"一", "二\u00A0三"}},
        {"line feeds", "ab\ncd\n\nef", 100, {"ab\n", "cd\n", "\n", "ef"}},
        {"trailing line feed makes an empty line", "ab\n", 100, {"ab\n", ""}},
        {"line feed resets the width", "aaaa\nbbbb", 20, {"aaaa\n", "bbbb"}},
        {"tab is four spaces wide", "a\tb", 25, {"a\t", "b"}},
        {"tab fits", "a\tb", 30, {"a\tb"}},
        {"no line starts with a comma", "一二，三四", 20, {"一", "二，", "三四"}},
        {"no line ends with an opening quote", "一二「三」", 30, {"一二", "「三」"}},
        {"ellipsis pair stays together", "一……", 20, {"一", "……"}},
        {"spaces hang at the end", "ab    cd", 20, {"ab    ", "cd"}},
        {"no wrapping", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.name;
    EXPECT_EQ(Wrap("aaa bbb ccc", 20, false), Lines{"aaa bbb ccc"}) << "wrap off";
}

TEST(WrapTest, ALastLineIsNeverOneCharacterAndItsStop) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        Lines lines;
    };
    // When a wrap would leave one character and its stops alone, the character before joins them.
    // At 110, eleven characters of 10 fit and 快。 would be left over, so 得 comes down as well. This
    // gives way when the line above would keep fewer than two characters, when the result would be
    // too wide (三快!!!! needs 40 of 30), or when no break is allowed at that place.
    const Case cases[] = {
        {"one more comes down",
         "你家灶上那把铜壶，烧得快。",
         110,
         {"你家灶上那把铜壶，烧", "得快。"}},
        {"with two stops", "一二三四快！」", 40, {"一二三", "四快！」"}},
        {"in each paragraph", "一二三快。\n一二三快。", 40, {"一二", "三快。\n", "一二", "三快。"}},
        {"the line above keeps two", "一二快。", 20, {"一二", "快。"}},
        {"not where it would not fit", "一二三快!!!!", 30, {"一二三", "快!!!!"}},
        {"with the stop before it", "一二三，快。", 40, {"一二", "三，快。"}},
        {"not across a no-break space", "一二\u00A0三快。", 45, {"一二\u00A0三", "快。"}},
        {"a line feed is no wrap", "一二三\n快。", 100, {"一二三\n", "快。"}},
        {"two characters stay as they are", "一二三四快乐。", 40, {"一二三四", "快乐。"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.name;

    const std::u32string s = utf8::Decode("一二三快。");
    auto layout = LayoutText(s, Advance, 40, true);
    ASSERT_EQ(layout.lines.size(), 2u);
    // Both widths are those after the move: 一二 is 20 and 三快。 is 30, and the layout's width is that
    // of the widest line.
    EXPECT_FLOAT_EQ(layout.lines[0].width, 20.0f);
    EXPECT_FLOAT_EQ(layout.lines[1].width, 30.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[2].x, 0.0f) << "三 opens the last line";
    EXPECT_FLOAT_EQ(layout.glyphs[4].x, 20.0f);
    EXPECT_FLOAT_EQ(layout.width, 30.0f);
}

// The rules over lines of the story at every width a dialog box may have.
TEST(WrapTest, StoryLinesKeepThePunctuationRulesAtAnyWidth) {
    const char* texts[] = {
        "你回家烧一壶来。你家灶上那把铜壶，烧得快。",
        "「谁？」门后没有人回答，只有风。",
        "他说：「灯……灯不能灭。」（声音很低）",
        "《灯谱》第三页写着：先点东边，再点西边！",
        "小川，你别怕——我在这儿呢。",
        "OK，走吧。Let's go！",
    };
    const std::u32string closing = U"，。、！？：；）》」』】”’";
    const std::u32string opening = U"（《「『【“‘";
    for (const char* text : texts) {
        const std::u32string s = utf8::Decode(text);
        // The steps go from 4 to 20 ideographs in halves of one, so breaks fall at many different
        // places in each sentence.
        for (float width = 40; width <= 200; width += 5) {
            const auto lines = LineStrings(s, LayoutText(s, Advance, width, true));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::u32string& line = lines[i];
                // This has to stop the test, because front() and back() below need a character to
                // read.
                ASSERT_FALSE(line.empty()) << text << " at " << width;
                // The first line is left out, as no break put its first character there; likewise
                // the last line is not checked for an opening mark at its end.
                if (i > 0) {
                    EXPECT_EQ(closing.find(line.front()), std::u32string::npos)
                        << text << " at " << width << ": line " << i << " starts with a stop";
                }
                if (i + 1 < lines.size()) {
                    EXPECT_EQ(opening.find(line.back()), std::u32string::npos)
                        << text << " at " << width << ": line " << i << " ends opening";
                }
            }
            const std::u32string& last = lines.back();
            // A widow here is one character that is not a stop, followed by exactly one closing
            // mark.
            const bool widow = last.size() == 2 && closing.find(last[1]) != std::u32string::npos &&
                               closing.find(last[0]) == std::u32string::npos;
            // A line above with two characters or fewer has none to give, so a widow is accepted
            // there. The size check comes first because size() - 2 would wrap around for a single
            // line.
            if (lines.size() > 1 && lines[lines.size() - 2].size() > 2) {
                EXPECT_FALSE(widow)
                    << text << " at " << width << ": " << utf8::Encode(last) << " alone";
            }
        }
    }
}

TEST(WrapTest, LineWidthsAndPositions) {
    const std::u32string s = utf8::Decode("aa bb\tc");
    auto layout = LayoutText(s, Advance, 30, true);
    ASSERT_EQ(layout.lines.size(), 2u);
    // aa, a space and bb make 5 × 5 = 25; the tab after them would reach 45, but it hangs at the
    // break uncounted.
    EXPECT_FLOAT_EQ(layout.lines[0].width, 25.0f) << "the space at the break does not count";
    EXPECT_FLOAT_EQ(layout.lines[1].width, 5.0f) << "c alone";
    // Pens restart at every line.
    const auto& g = layout.glyphs;
    EXPECT_FLOAT_EQ(g[3].x, 15.0f);
    // c has index 6, since the tab at index 5 still belongs to the first line.
    ASSERT_EQ(layout.lines[1].first, 6);
    EXPECT_FLOAT_EQ(g[6].x, 0.0f);
    EXPECT_FLOAT_EQ(layout.width, 25.0f);

    auto unwrapped = LayoutText(utf8::Decode("ab\tc\nxyz"), Advance, 0, false);
    EXPECT_FLOAT_EQ(unwrapped.lines[0].width, 35.0f) << "a b, a tab of 20, c";
    EXPECT_FLOAT_EQ(unwrapped.width, 35.0f);
    EXPECT_EQ(unwrapped.glyphs.size(), 8u) << "every character, the line feed too";
}

}  // namespace
}  // namespace lantern::test
