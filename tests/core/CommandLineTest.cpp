// The command line's --version and the help table the manual page is made from.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/CommandLine.h"

namespace lantern::test {
namespace {

std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option("--[a-z-]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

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
    ASSERT_EQ(help.rfind(usage, 0), 0u);
    const std::size_t table = help.find("\noptions:\n");
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(OptionsIn(help.substr(table)), OptionsIn(usage));
    EXPECT_TRUE(OptionsIn(usage).count("--version"));
}

TEST(CommandLineTest, EveryHelpTableRowParses) {
    // Each row starts with the option (a value where it takes one); continuation lines are
    // indented.
    const std::string help = CommandLine::Help();
    const std::regex row("^  (--[a-z-]+)( ([A-Z][A-Za-z.\\[\\],|=0-9]*))?");
    const std::map<std::string, std::string> values = {
        {"DIR", "/tmp/x"},     {"WxH", "320x180"}, {"N", "3"},
        {"FILE.png", "a.png"}, {"NAME", "Logo"},   {"N[,x,y]", "3"},
        {"N=0|1", "5=1"},      {"FILE", "a.txt"},  {"FILE.json", "a.json"},
    };
    std::istringstream lines(help.substr(help.find("\noptions:\n")));
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        ++rows;
        std::vector<std::string> args = {m[1].str()};
        if (m[3].matched) {
            auto value = values.find(m[3].str());
            ASSERT_NE(value, values.end()) << line;
            args.push_back(value->second);
        }
        std::string error;
        EXPECT_TRUE(CommandLine::Parse(args, error)) << line << ": " << error;
    }
    EXPECT_GT(rows, 0);
}

TEST(CommandLineTest, TheHelpTableWrapsWithinEightyColumns) {
    const std::string help = CommandLine::Help();
    std::istringstream lines(help.substr(help.find("\noptions:\n")));
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace lantern::test
