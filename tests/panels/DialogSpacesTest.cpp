// No-break spaces: every ordinary space of a decorated text field becomes U+00A0, when the field
// is created and whenever its text changes, so lines never break at those spaces.
#include <gtest/gtest.h>

#include <string>

#include "panels/NonBreakingSpaceText.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// The UTF-8 encoding of U+00A0 takes two bytes, so each replaced space makes the expected string
// one byte longer.
const std::string kNbsp = "\xC2\xA0";

struct Spaces {
    std::string in, out;
};
// gtest finds this by argument-dependent lookup and names a failing case by its input; the quotes
// keep empty text and bare spaces visible.
void PrintTo(const Spaces& s, std::ostream* os) {
    *os << '"' << s.in << '"';
}

class DialogSpacesReplaceTest : public ::testing::TestWithParam<Spaces> {};

TEST_P(DialogSpacesReplaceTest, ReplacesEveryOrdinarySpaceAndNothingElse) {
    EXPECT_EQ(NonBreakingSpaceText::Replace(GetParam().in), GetParam().out);
}

// Three spaces in a row must give three no-break spaces, not one. Tabs and line feeds stay, and
// text already converted comes back unchanged, so a second pass does no harm.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogSpacesReplaceTest,
    ::testing::Values(Spaces{"", ""}, Spaces{"无空格", "无空格"}, Spaces{" ", kNbsp},
                      Spaces{"<color=#007DC1>崇明</color>   走",
                             "<color=#007DC1>崇明</color>" + kNbsp + kNbsp + kNbsp + "走"},
                      Spaces{"a\tb\nc", "a\tb\nc"},
                      Spaces{"已是" + kNbsp + "不换行", "已是" + kNbsp + "不换行"}));

class DialogSpacesTest : public EngineFixture {};

TEST_F(DialogSpacesTest, AppliesOnCreationAndAfterEveryChangeBeforeTheFrameIsDrawn) {
    GameObject* object = GameObject::Create("Line");
    Text* text = object->AddComponent<Text>();
    // Set before the component is added, so that creation itself has a space to convert, with no
    // frame in between.
    text->text = "a b";
    object->AddComponent<NonBreakingSpaceText>();
    EXPECT_EQ(text->text, "a" + kNbsp + "b");

    Frame();
    text->text = "c d e";
    Frame();
    EXPECT_EQ(text->text, "c" + kNbsp + "d" + kNbsp + "e");
    // Appending leaves two converted spaces and one ordinary one in the same text.
    text->text += " f";
    Frame();
    EXPECT_EQ(text->text, "c" + kNbsp + "d" + kNbsp + "e" + kNbsp + "f");
}

}  // namespace
}  // namespace lantern::test
