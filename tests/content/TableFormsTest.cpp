// The value forms of the content tables: numbers, lists, maps, vectors and colours read from text.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "content/TableForms.h"

namespace lantern::test {
namespace {

using namespace forms;

// Blanks around the number, a leading sign and leading zeros are accepted, and 007 is decimal 7.
// Everything between the blanks has to belong to the number, and it has to fit a 32-bit int.
TEST(TableForms, Integers) {
    struct Case {
        const char* text;
        int value;
    };
    // The smallest int is written as a difference because 2147483648 does not fit an int, so the
    // plain literal would have a wider type before the minus is applied.
    for (const Case& c :
         {Case{"12", 12}, Case{" 12 ", 12}, Case{"\t-7", -7}, Case{"+5", 5}, Case{"007", 7},
          Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1}})
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    // Refused rather than cut short: "12a" does not become 12, and the values one past either end
    // of the range do not wrap around.
    for (const char* bad :
         {"", " ", "1.0", "1e3", "12a", "- 3", "+", "2147483648", "-2147483649", "0x10", "1 2"})
        EXPECT_THROW(ParseInt(bad), ContentError) << '"' << bad << '"';
}

TEST(TableForms, Numbers) {
    struct Case {
        const char* text;
        float value;
    };
    // The bits are compared because -0.0f == 0.0f is true, so an ordinary comparison would not
    // notice a lost sign.
    for (const Case& c :
         {Case{"0.8", 0.8f}, Case{"-33.47", -33.47f}, Case{"1e-7", 1e-7f}, Case{"2.5E+2", 250.0f},
          Case{".5", 0.5f}, Case{"5.", 5.0f}, Case{" 2 ", 2.0f}, Case{"+1.25", 1.25f},
          Case{"3", 3.0f}, Case{"-0", -0.0f}, Case{"1000000", 1e6f}, Case{"-1e6", -1e6f}})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ParseNumber(c.text)),
                  std::bit_cast<std::uint32_t>(c.value))
            << c.text;
    EXPECT_EQ(ParseNumber("1e-50"), 0.0f) << "too small for a float rounds to zero";
    // Too small rounds to zero, but too large is an error. The limit is a magnitude of one
    // million, inclusive: 1000000 passes above and 1000001 fails here, long before a float would
    // overflow.
    for (const char* bad : {"", ".", "abc", "1,5", "inf", "nan", "1e", "e5", "1.2.3", "--1",
                            "1e400", "0x1p3", "1000001", "-2e6", "1e39"})
        EXPECT_THROW(ParseNumber(bad), ContentError) << '"' << bad << '"';
}

// A flag is read by the integer rules and then compared with 1. Other integers are simply false,
// while text that is not an integer throws.
TEST(TableForms, FlagIsTrueOnlyForExactlyOne) {
    EXPECT_TRUE(ParseFlag("1"));
    EXPECT_TRUE(ParseFlag(" 1 "));
    EXPECT_TRUE(ParseFlag("+1"));
    EXPECT_FALSE(ParseFlag("2")) << "a hasFog value of 2 is false";
    EXPECT_FALSE(ParseFlag("0"));
    EXPECT_FALSE(ParseFlag("-1"));
    EXPECT_THROW(ParseFlag("true"), ContentError);
    EXPECT_THROW(ParseFlag("1.0"), ContentError);
}

// Each separator ends a piece, so three bars give four pieces, with an empty one between the
// doubled bars and another after the last.
TEST(TableForms, SplitKeepsEmptyPieces) {
    auto pieces = Split("1||2|", '|');
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], "1");
    EXPECT_EQ(pieces[1], "");
    EXPECT_EQ(pieces[2], "2");
    EXPECT_EQ(pieces[3], "");
    // The pieces are "3", "", "1.5", "-2" and "": the comma directly before the bracket and the
    // closing bracket at the end each leave an empty one.
    EXPECT_EQ(SplitAny("3,(1.5,-2)", ",()").size(), 5u);
}

// The list is an output argument filled while reading, so after an exception it holds what came
// before the fault. The half-filled records in ResManagerTest rest on this.
TEST(TableForms, IntegerListKeepsEntriesBeforeAFault) {
    std::vector<int> list;
    ReadIntList("101|102| 103", list);
    EXPECT_EQ(list, (std::vector<int>{101, 102, 103}));
    list.clear();
    EXPECT_THROW(ReadIntList("1|2|x|4", list), ContentError);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    list.clear();
    EXPECT_THROW(ReadIntList("1|", list), ContentError) << "a trailing bar leaves an empty piece";
}

// Number lists are separated by commas, where integer lists use bars.
TEST(TableForms, NumberList) {
    std::vector<float> list;
    ReadNumberList("0,2,3,0.1", list);
    EXPECT_EQ(list, (std::vector<float>{0.0f, 2.0f, 3.0f, 0.1f}));
}

// The state is inverted against what one expects: "5,0" switches 5 on and "6,1" switches 6 off.
// The map keeps the order of the text, so its pairs can be read by position.
TEST(TableForms, SwitchPairsStateZeroMeansOn) {
    OrderedMap<int, bool> pairs;
    ReadSwitchPairs("5,0|6,1|7,2", pairs);
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].first, 5);
    EXPECT_TRUE(pairs[0].second);
    EXPECT_EQ(pairs[1].first, 6);
    EXPECT_FALSE(pairs[1].second);
    EXPECT_EQ(pairs[2].first, 7);
    EXPECT_FALSE(pairs[2].second) << "any state but 0 is off";

    OrderedMap<int, bool> partial;
    EXPECT_THROW(ReadSwitchPairs("5,0|6", partial), ContentError) << "a pair without its state";
    EXPECT_EQ(partial.size(), 1);
    OrderedMap<int, bool> twice;
    // The same switch named twice is an error; the later state does not replace the earlier one.
    EXPECT_THROW(ReadSwitchPairs("5,0|5,1", twice), ContentError);
}

TEST(TableForms, Positions) {
    EXPECT_EQ(ParsePosition("-8,-1.04"), glm::vec2(-8.0f, -1.04f));
    EXPECT_EQ(ParsePosition(" 1 , 2 "), glm::vec2(1.0f, 2.0f));
    EXPECT_THROW(ParsePosition("1"), ContentError);
    EXPECT_THROW(ParsePosition(""), ContentError);
}

// A map number followed by two coordinates, with brackets and commas both acting as separators.
// "4(2.5,-1)" gives 4, 2.5, -1 and an empty rest; what follows the third piece is ignored, so the
// 9 in the last case has no effect.
TEST(TableForms, MapTargets) {
    struct Case {
        const char* text;
        int map;
        glm::vec2 pos;
    };
    for (const Case& c :
         {Case{"4(2.5,-1)", 4, {2.5f, -1.0f}}, Case{"3,1.5,-2", 3, {1.5f, -2.0f}},
          Case{"20(-33.47,-1.04)", 20, {-33.47f, -1.04f}}, Case{"3,1.5,-2,9", 3, {1.5f, -2.0f}}}) {
        auto [map, pos] = ParseMapTarget(c.text);
        EXPECT_EQ(map, c.map) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
    // "3,(1.5,-2)" fails because the comma and bracket together leave an empty piece where x
    // should be; a leading bracket does the same to the map number.
    for (const char* bad : {"3,(1.5,-2)", "3(1.5)", "(3,1.5,-2)", "3", "", "a(1,2)", "3(1,b)"})
        EXPECT_THROW(ParseMapTarget(bad), ContentError) << bad;
}

}  // namespace
}  // namespace lantern::test
