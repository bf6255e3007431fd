// The renderer choice and the end-state file on the command line.
#include <gtest/gtest.h>

#include <ostream>

#include "core/CommandLine.h"

namespace lantern {
namespace {

struct RendererCase {
    const char* name;
    std::vector<std::string> args;
    bool accepted;
    const char* renderer;  // when accepted
    bool headless;
    const char* error;  // part of the reason when refused
    friend void PrintTo(const RendererCase& c, std::ostream* os) { *os << c.name; }
};

class RendererOption : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RendererOption, ParsesOrRefusesWithAReason) {
    const RendererCase& c = GetParam();
    std::string error;
    auto cl = CommandLine::Parse(c.args, error);
    ASSERT_EQ(cl.has_value(), c.accepted) << error;
    if (c.accepted) {
        EXPECT_EQ(cl->renderer, c.renderer);
        EXPECT_EQ(cl->headless, c.headless);
    } else {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererOption,
    ::testing::Values(
        RendererCase{"default_is_gl", {}, true, "gl", false, ""},
        RendererCase{"gl_keeps_the_window", {"--renderer", "gl"}, true, "gl", false, ""},
        RendererCase{"null_runs_headless", {"--renderer", "null"}, true, "null", true, ""},
        RendererCase{"unknown_name",
                     {"--renderer", "vulkan"},
                     false,
                     "",
                     false,
                     "--renderer needs gl or null, not 'vulkan'"},
        RendererCase{"missing_name", {"--renderer"}, false, "", false, "--renderer needs a value"},
        RendererCase{"null_takes_no_screenshot",
                     {"--renderer", "null", "--screenshot", "shot.png"},
                     false,
                     "",
                     false,
                     "--screenshot needs the gl renderer"}),
    [](const ::testing::TestParamInfo<RendererCase>& info) { return info.param.name; });

TEST(EndStateOption, NamesTheFileAndNeedsOne) {
    std::string error;
    auto cl = CommandLine::Parse({"--end-state", "end.txt"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->endState, "end.txt");
    EXPECT_FALSE(CommandLine::Parse({"--end-state"}, error));
    EXPECT_EQ(error, "--end-state needs a value");
}

}  // namespace
}  // namespace lantern
