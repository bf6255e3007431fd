// The command line: the renderer choice, the end-state file, --version and the help table the
// manual page is made from.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>

#include "dev/CommandLine.h"

namespace lantern::test {
namespace {

// Collects the option names found in a text as a set, so their order and repetitions do not matter
// when two texts are compared. A name ends at the first character that is neither a small letter
// nor a hyphen: "--monkey SECONDS" gives "--monkey".
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option("--[a-z-]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

// The second parse, without the option, shows that version is off unless it is asked for.
TEST(CommandLineTest, VersionIsAnOptionOfItsOwn) {
    std::string error;
    auto cl = CommandLine::Parse({"--version"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->version);
    EXPECT_FALSE(cl->help);
    auto plain = CommandLine::Parse({"--headless"}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->version);
}

TEST(CommandLineTest, TheHelpTableExplainsEveryOptionOfTheUsageLine) {
    const std::string help = CommandLine::Help();
    const std::string usage = CommandLine::Usage();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // help begins with the usage text.
    ASSERT_EQ(help.rfind(usage, 0), 0u);
    const std::size_t table = help.find("\noptions:\n");
    ASSERT_NE(table, std::string::npos);
    // Only the part from the table on is searched. The whole help contains the usage line as well
    // and would hide an option that the table leaves out. Equal sets also rule out a table row for
    // an option that the usage line lacks.
    EXPECT_EQ(OptionsIn(help.substr(table)), OptionsIn(usage));
    // Keeps the comparison above from passing on two empty sets.
    EXPECT_TRUE(OptionsIn(usage).count("--version"));
}

TEST(CommandLineTest, EveryHelpTableRowParses) {
    // Each row starts with the option (a value where it takes one); continuation lines are
    // indented.
    const std::string help = CommandLine::Help();
    // Exactly two blanks before the option mark a row, so the deeper indented continuation lines
    // do not match. Group 1 is the option and group 3 the placeholder of its value, which is
    // unmatched for options that take none.
    const std::regex row("^  (--[a-z-]+)( ([A-Za-z][A-Za-z.\\[\\],|=0-9]*))?");
    // A valid sample for each placeholder used in the table. A row with a new placeholder needs an
    // entry here, or the assertion below stops the test and prints that row.
    const std::map<std::string, std::string> values = {
        {"DIR", "/tmp/x"},     {"WxH", "320x180"},      {"N", "3"},
        {"FILE.png", "a.png"}, {"NAME", "Logo"},        {"N[,x,y]", "3"},
        {"N=0|1", "5=1"},      {"FILE", "a.txt"},       {"FILE.json", "a.json"},
        {"gl|null", "null"},   {"SECONDS[,SEED]", "5"},
    };
    std::istringstream lines(help.substr(help.find("\noptions:\n")));
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        ++rows;
        // Each row is parsed on its own, so an option that works only together with another would
        // fail here.
        std::vector<std::string> args = {m[1].str()};
        if (m[3].matched) {
            auto value = values.find(m[3].str());
            ASSERT_NE(value, values.end()) << line;
            args.push_back(value->second);
        }
        std::string error;
        EXPECT_TRUE(CommandLine::Parse(args, error)) << line << ": " << error;
    }
    // If the layout changed and no row matched any more, the loop would check nothing and still
    // pass; this catches it.
    EXPECT_GT(rows, 0);
}

TEST(CommandLineTest, TheHelpTableWrapsWithinEightyColumns) {
    const std::string help = CommandLine::Help();
    // Only the table is measured, not the usage text in front of it. The length is counted in
    // bytes, which equals columns as long as the text is ASCII.
    std::istringstream lines(help.substr(help.find("\noptions:\n")));
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
}

struct RendererCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique among the cases.
    const char* name;
    std::vector<std::string> args;
    bool accepted;
    const char* renderer;  // when accepted
    bool headless;
    const char* error;  // part of the reason when refused
    // GoogleTest finds this function through the argument's type and prints the name when a case
    // fails, instead of the raw bytes of the struct.
    friend void PrintTo(const RendererCase& c, std::ostream* os) { *os << c.name; }
};

class RendererOption : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RendererOption, ParsesOrRefusesWithAReason) {
    const RendererCase& c = GetParam();
    std::string error;
    auto cl = CommandLine::Parse(c.args, error);
    // Asserted because the accepted branch reads through the optional, which must not be empty
    // there.
    ASSERT_EQ(cl.has_value(), c.accepted) << error;
    if (c.accepted) {
        EXPECT_EQ(cl->renderer, c.renderer);
        EXPECT_EQ(cl->headless, c.headless);
    } else {
        // Only a part of the message is compared, so its surroundings may change without breaking
        // the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Choosing null also turns headless on without a separate option, and it rules out a screenshot.
// In refused cases the renderer and headless fields are fillers that are not checked.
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
    // An option that is the last argument has nothing to take as its value, so parsing fails and
    // the reason is left in error.
    EXPECT_FALSE(CommandLine::Parse({"--end-state"}, error));
    EXPECT_EQ(error, "--end-state needs a value");
}

// The value is a duration, optionally followed by a comma and a seed. The duration has to be a
// finite number above zero, and the seed an unsigned 32-bit number.
TEST(CommandLineTest, MonkeyTakesSecondsAndAnOptionalSeed) {
    struct Case {
        std::string value;
        bool parses;
        float seconds;
        bool seeded;
        std::uint32_t seed;
    };
    // 4294967295 is the largest seed that fits 32 bits. A comma with no seed after it, a negative
    // seed and a third field are refused as a whole; the valid duration in front does not save
    // them.
    const Case cases[] = {
        {"120", true, 120.0f, false, 0},
        {"0.5,7", true, 0.5f, true, 7},
        {"3600,4294967295", true, 3600.0f, true, 4294967295u},
        {"0", false, 0, false, 0},
        {"-5", false, 0, false, 0},
        {"nan", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"ten", false, 0, false, 0},
        {"5,", false, 0, false, 0},
        {"5,x", false, 0, false, 0},
        {"5,-1", false, 0, false, 0},
        {"5,1,2", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto cl = CommandLine::Parse({"--monkey", c.value}, error);
        // Asserted so that the code below can rely on the table. The explicit bool is needed
        // because an optional does not convert to one by itself in a comparison like this.
        ASSERT_EQ(bool(cl), c.parses) << "'" << c.value << "': " << error;
        if (!cl) {
            EXPECT_NE(error.find("--monkey"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(cl->monkeySeconds, c.seconds) << c.value;
        EXPECT_EQ(cl->monkeySeeded, c.seeded) << c.value;
        // Without a seed in the value only the flag is checked; what monkeySeed then holds is left
        // open.
        if (c.seeded) {
            EXPECT_EQ(cl->monkeySeed, c.seed) << c.value;
        }
    }
}

// Either option is given a value of the right form, so the refusal is due to the combination.
TEST(CommandLineTest, MonkeyAndScriptAreRefusedTogether) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--monkey", "10", "--script", "a.txt"}, error));
    EXPECT_NE(error.find("--monkey"), std::string::npos) << error;
}

}  // namespace
}  // namespace lantern::test
