// Each written puzzle's facts file, as the checker reads it: every puzzle with code has one, it
// reads without fault and agrees with the code, and a file of the wrong form is reported with
// what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lint/PuzzleFacts.h"

namespace lantern::lint {
namespace {

TEST(PuzzleFactsTest, EveryPuzzleWithCodeHasFactsThatRead) {
    const std::filesystem::path folder =
        std::filesystem::path(LANTERN_SOURCE_DIR) / "src/minigames";
    EXPECT_TRUE(PuzzleFactsFaults().empty()) << PuzzleFactsFaults().front().second;
    int withCode = 0;
    for (int n = 1; n <= kPuzzleCount; ++n) {
        const bool code =
            std::filesystem::exists(folder / ("MiniGame" + std::to_string(n) + ".cpp"));
        withCode += code;
        EXPECT_EQ(Puzzle(n).written, code) << "puzzle " << n;
    }
    EXPECT_GT(withCode, 0);
}

std::string CodeOf(int n) {
    const std::filesystem::path folder =
        std::filesystem::path(LANTERN_SOURCE_DIR) / "src/minigames";
    std::string code;
    for (const char* ext : {".h", ".cpp"}) {
        std::ifstream in(folder / ("MiniGame" + std::to_string(n) + ext));
        std::ostringstream text;
        text << in.rdbuf();
        code += text.str();
    }
    return code;
}

bool Contains(const std::vector<int>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

// The facts say what the code does: every switch the code reads or sets through a named constant
// is among the facts' reads or sets, and every number of the facts is written in the code.
TEST(PuzzleFactsTest, FactsAgreeWithTheCode) {
    const std::regex constant(R"(constexpr\s+int\s+(k\w+)\s*=\s*(-?\d+)\s*;)");
    const std::regex read(R"((?:^|[^\w])Switch\((k\w+)\))");
    const std::regex set(R"(SetSwitch\((k\w+),)");
    for (int n = 1; n <= kPuzzleCount; ++n) {
        const PuzzleFacts& facts = Puzzle(n);
        if (!facts.written) continue;
        const std::string code = CodeOf(n);
        std::map<std::string, int> constants;
        for (std::sregex_iterator it(code.begin(), code.end(), constant), end; it != end; ++it)
            constants[(*it)[1]] = std::stoi((*it)[2]);
        for (auto [pattern, list, what] : {std::tuple{&read, &facts.readsSwitches, "reads"},
                                           std::tuple{&set, &facts.setsSwitches, "sets"}}) {
            for (std::sregex_iterator it(code.begin(), code.end(), *pattern), end; it != end;
                 ++it) {
                auto c = constants.find((*it)[1]);
                if (c == constants.end()) continue;  // a constant of another file
                EXPECT_TRUE(Contains(*list, c->second))
                    << "puzzle " << n << " " << what << " switch " << c->second << " (" << c->first
                    << ") but its facts do not say so";
            }
        }
        std::vector<int> numbers = facts.readsSwitches;
        for (const auto* list : {&facts.setsSwitches, &facts.awaitedGroups, &facts.otherGroups,
                                 &facts.givesItems, &facts.takesItems})
            numbers.insert(numbers.end(), list->begin(), list->end());
        for (int number : numbers) {
            const std::regex literal("(^|[^\\w.])" + std::to_string(number) + "([^\\w.]|$)");
            EXPECT_TRUE(std::regex_search(code, literal))
                << "puzzle " << n << "'s facts name " << number << ", which its code does not";
        }
    }
}

TEST(PuzzleFactsTest, NamesAreLookedUpInTheirTables) {
    std::vector<std::string> faults;
    const PuzzleFacts p = ParsePuzzleFacts(3, R"({
        "switches": {"solved": 134, "seen": 7},
        "reads": ["solved"], "sets": ["seen", "solved"],
        "groups": {"hint": 40}, "plays": ["hint"],
        "items": {"key": 9}, "gives": ["key"],
        "arrival": {"map": 13, "x": -17, "y": -0.26, "when": "when it is solved"},
        "sounds": ["效果音8"]})",
                                           faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(p.readsSwitches, std::vector<int>({134}));
    EXPECT_EQ(p.setsSwitches, std::vector<int>({7, 134}));
    EXPECT_EQ(p.otherGroups, std::vector<int>({40}));
    EXPECT_EQ(p.givesItems, std::vector<int>({9}));
    ASSERT_TRUE(p.arrival);
    EXPECT_EQ(p.arrival->map, 13);
    EXPECT_FLOAT_EQ(p.arrival->y, -0.26f);
    EXPECT_EQ(p.soundEffects, std::vector<std::string>({"效果音8"}));
}

struct FaultCase {
    const char* name;
    const char* text;
    const char* fault;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class PuzzleFactsFaultTest : public ::testing::TestWithParam<FaultCase> {};
TEST_P(PuzzleFactsFaultTest, TheFaultIsNamedAndTheRestIsKept) {
    std::vector<std::string> faults;
    const PuzzleFacts p = ParsePuzzleFacts(5, GetParam().text, faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], GetParam().fault);
    EXPECT_TRUE(p.written);
}
const FaultCase kFaults[] = {
    {"NotJson", "{\"switches\": ", "not a JSON object"},
    {"UnknownSwitchName", R"({"switches": {"a": 1}, "reads": ["a", "b"]})",
     "\"reads\": \"b\" is not one of the \"switches\""},
    {"UnknownGroupName", R"({"awaits": ["end"]})",
     "\"awaits\": \"end\" is not one of the \"groups\""},
    {"NumberNotAName", R"({"items": {"key": 4}, "takes": [4]})", "\"takes\": 4 is not a name"},
    {"NameWithoutNumber", R"({"switches": {"a": "on"}})",
     "\"switches\": \"a\" is not a whole number"},
    {"TableNotAnObject", R"({"groups": [1, 2]})",
     "\"groups\" is not an object of names and numbers"},
    {"ArrivalWithoutMap", R"({"arrival": {"x": 1, "y": 2, "when": "then"}})",
     "\"arrival\" needs \"map\" (a whole number), \"x\", \"y\" and \"when\""},
    {"FlagNotBoolean", R"({"endsChapter": 1})", "\"endsChapter\" is not true or false"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PuzzleFactsFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::lint
