// The natural size of an SVG, as the game rasterises it and the content checker measures it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/render/SvgSize.h"

namespace lantern::test {
namespace {

// Feeds short SVG texts to SvgSize and compares the answer with the expected pixel size, where
// nullopt stands for a text that gives no usable size. Each row of the table becomes its own named
// test.
struct SizeCase {
    const char* name;
    const char* text;
    std::optional<glm::ivec2> size;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SvgSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSizeTest, ReadsTheRootElementsSize) {
    EXPECT_EQ(SvgSize(GetParam().text), GetParam().size) << GetParam().text;
}

// The rows fix the rules: 80.6 rounds to 81, a px suffix and spaces around the equals sign are
// accepted, and percentages give way to the viewBox. Of its four numbers the last two are the
// size, so "10 10 40 20" gives 40 by 20. A nested rect's size does not count, and a zero width
// gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSizeTest,
    ::testing::Values(
        SizeCase{"WidthAndHeight", R"(<svg xmlns="x" width="120" height="80.6">)",
                 glm::ivec2(120, 81)},
        SizeCase{"Pixels", R"(<svg width='64px' height = '32px'>)", glm::ivec2(64, 32)},
        SizeCase{"ViewBoxWhenTheSizeIsNotInPixels",
                 R"(<svg width="100%" height="100%" viewBox="0 0 300,150">)", glm::ivec2(300, 150)},
        SizeCase{"ViewBoxAlone", R"(<?xml version="1.0"?><svg viewBox="10 10 40 20"><rect/></svg>)",
                 glm::ivec2(40, 20)},
        SizeCase{"StrokeWidthIsNotTheWidth", R"(<svg stroke-width="3" viewBox="0 0 8 9">)",
                 glm::ivec2(8, 9)},
        SizeCase{"NoSize", R"(<svg xmlns="x"><rect width="5" height="5"/></svg>)", std::nullopt},
        SizeCase{"EmptyViewBox", R"(<svg viewBox="0 0 0 10">)", std::nullopt},
        SizeCase{"NotAnSvg", "<html width=\"3\" height=\"3\">", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::test
