// The icon's square canvas: the drawing centred on it, untouched, and documents it cannot square.
#include <gtest/gtest.h>

#include "icon/SquareSvg.h"

namespace lantern::test {
namespace {

TEST(SquareSvgTest, WidensOrHeightensTheCanvasAroundTheDrawing) {
    struct Case {
        const char* root;
        const char* expected;
    };
    // The side is the larger measure, and the viewBox start moves back by half of what the smaller
    // one gains: 360 by 520 gives x (360 - 520) / 2 = -80, and 400 by 100 from y 20 gives 20 +
    // (100 - 400) / 2 = -130. A viewBox supplies the size when width and height are absent or
    // percentages.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="360" height="520" viewBox="0 0 360 520">)",
         R"(<svg width="520" height="520" viewBox="-80 0 520 520" xmlns="http://www.w3.org/2000/svg">)"},
        {R"(<svg viewBox="10,20 400 100">)",
         R"(<svg width="400" height="400" viewBox="10 -130 400 400">)"},
        {R"(<svg width='64px' height='32px'>)",
         R"(<svg width="64" height="64" viewBox="0 -16 64 64">)"},
        {R"(<svg width="100%" height="100%" viewBox="0 0 48 48">)",
         R"(<svg width="48" height="48" viewBox="0 0 48 48">)"},
    };
    // The rect has a width and height of its own, so a rewrite reaching past the root tag would
    // break the comparison.
    const std::string drawing = "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></svg>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        std::string error;
        auto square =
            icon::SquareSvg("<?xml version=\"1.0\"?>\n" + std::string(c.root) + drawing, error);
        ASSERT_TRUE(square) << error;
        EXPECT_EQ(*square, "<?xml version=\"1.0\"?>\n" + std::string(c.expected) + drawing);
    }
}

TEST(SquareSvgTest, RefusesWhatItCannotMeasure) {
    // Refused in turn: no svg root, a percentage without a viewBox to resolve it, a negative
    // viewBox width, a viewBox of two numbers, and a root tag that never closes.
    for (const char* text : {"<rect/>", "<svg width=\"50%\" height=\"20\"><rect/></svg>",
                             "<svg viewBox=\"0 0 -4 9\"></svg>", "<svg viewBox=\"0 0\"></svg>",
                             "<svg width=\"10\" height=\"10\""}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(icon::SquareSvg(text, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace lantern::test
