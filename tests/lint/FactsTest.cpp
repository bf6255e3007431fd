// Each written puzzle's facts file, as the checker reads it: every puzzle with code has one, it
// reads without fault and is the code's one source of its numbers, and a file of the wrong form is
// reported with what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lint/PuzzleFacts.h"
#include "platform/core/FileText.h"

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

bool Contains(const std::vector<int>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

std::string ReadText(const std::filesystem::path& path) {
    return ReadFileText(path.string()).value_or("");
}

const std::filesystem::path kPuzzleFolder =
    std::filesystem::path(LANTERN_SOURCE_DIR) / "src/minigames";

std::string CodeOf(int n) {
    std::string code;
    for (const char* ext : {".h", ".cpp"})
        code += ReadText(kPuzzleFolder / ("MiniGame" + std::to_string(n) + ext));
    return code;
}

// The numbers of a facts file by the name the code knows them by ("switches::seen", "opens",
// "arrival::map"), as the build's header of that puzzle names them.
std::map<std::string, int> NamedNumbers(const nlohmann::json& facts) {
    std::map<std::string, int> named;
    for (const char* table : {"switches", "groups", "items"})
        if (auto t = facts.find(table); t != facts.end())
            for (const auto& [name, number] : t->items())
                named[std::string(table) + "::" + name] = number.get<int>();
    if (auto opens = facts.find("opens"); opens != facts.end()) named["opens"] = opens->get<int>();
    // The puzzle that ends a chapter leaves the arrival to the chapter panel it shows.
    if (auto arrival = facts.find("arrival");
        arrival != facts.end() && !facts.value("endsChapter", false))
        named["arrival::map"] = arrival->at("map").get<int>();
    return named;
}

// The places where `code` writes as a literal one of `numbers`, where a fact belongs: a
// switch, group, item or puzzle call, or a named integer constant.
std::vector<std::string> LiteralFacts(const std::string& code, const std::set<int>& numbers) {
    static const std::regex call(
        R"(\b(?:Switch|SetSwitch|Dialog|Talk|Holds|GetItem|LostItem|ShowMiniGamePanel)\(\s*(-?\d+)\s*[,)])");
    static const std::regex constant(R"(\bconstexpr\s+int\s+\w+\s*=\s*(-?\d+)\s*;)");
    std::vector<std::string> found;
    for (const std::regex* pattern : {&call, &constant})
        for (std::sregex_iterator it(code.begin(), code.end(), *pattern), end; it != end; ++it)
            if (numbers.count(std::stoi((*it)[1]))) found.push_back((*it)[0]);
    return found;
}

struct LiteralCase {
    const char* name;
    const char* code;
    std::vector<std::string> found;
    friend void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }
};

class LiteralFactsTest : public ::testing::TestWithParam<LiteralCase> {};
TEST_P(LiteralFactsTest, ANumberOfTheFactsWrittenAgainIsFound) {
    EXPECT_EQ(LiteralFacts(GetParam().code, {1, 133, 115}), GetParam().found);
}
const LiteralCase kLiterals[] = {
    {"SwitchRead", "if (!Switch(133)) return;", {"Switch(133)"}},
    {"SwitchSet", "SetSwitch( 133, true);", {"SetSwitch( 133,"}},
    {"GroupPlayed", "co_await scene::Talk(1, kPoll); Dialog(115);", {"Talk(1,", "Dialog(115)"}},
    {"NamedConstant",
     "constexpr int kSeenSwitch = 133;  // shown",
     {"constexpr int kSeenSwitch = 133;"}},
    {"TakenFromTheFacts", "SetSwitch(switches::seen, true); Dialog(groups::firstVisit);", {}},
    {"OtherNumbers", "Line(1); Child(people, 133); constexpr int kLit = 6; Switch(1330);", {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, LiteralFactsTest, ::testing::ValuesIn(kLiterals),
                         [](const auto& info) { return std::string(info.param.name); });

// Each puzzle's code takes every number of its facts from the header the build makes of them: it
// uses every name the facts give, writes none of their numbers again where a fact belongs, and
// reads and sets through them only the switches the facts say it reads and sets.
TEST(PuzzleFactsTest, TheCodeTakesItsNumbersFromTheFacts) {
    const std::regex read(R"((?:^|[^\w])Switch\(switches::(\w+)\))");
    const std::regex set(R"(SetSwitch\(switches::(\w+),)");
    for (int n = 1; n <= kPuzzleCount; ++n) {
        const std::filesystem::path file =
            kPuzzleFolder / ("MiniGame" + std::to_string(n) + ".facts.json");
        if (!std::filesystem::exists(file)) continue;
        const nlohmann::json facts = nlohmann::json::parse(ReadText(file));
        const std::string code = CodeOf(n);
        std::set<int> numbers;
        for (const auto& [name, number] : NamedNumbers(facts)) {
            numbers.insert(number);
            const std::regex use("(^|[^\\w])" + name + "([^\\w]|$)");
            EXPECT_TRUE(std::regex_search(code, use))
                << "puzzle " << n << "'s facts name " << name << ", which its code does not use";
        }
        for (const std::string& literal : LiteralFacts(code, numbers))
            ADD_FAILURE() << "puzzle " << n << " writes " << literal
                          << " where its facts name the number";
        const PuzzleFacts& p = Puzzle(n);
        for (auto [pattern, list, what] : {std::tuple{&read, &p.readsSwitches, "reads"},
                                           std::tuple{&set, &p.setsSwitches, "sets"}}) {
            for (std::sregex_iterator it(code.begin(), code.end(), *pattern), end; it != end;
                 ++it) {
                const int number = facts["switches"][(*it)[1].str()].get<int>();
                EXPECT_TRUE(Contains(*list, number)) << "puzzle " << n << " " << what << " switch "
                                                     << (*it)[1] << " but its facts do not say so";
            }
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
    {"AwaitsContentNotAText", R"({"awaitsContent": true})", "\"awaitsContent\" is not a text"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PuzzleFactsFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::lint
