// The checker's command line: the clean story passes with exit code 0 and nothing to report, a
// fault fails it with exit code 1, and the summary line counts what was found.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

using CommandTest = LintFixture;

TEST_F(CommandTest, CompleteStoryReportsNothingAndExitsZero) {
    CompleteStory();
    // The command reads the tables from the folder, so changes made through Record count only once
    // they are written; this has to come after the last change and before RunCommand.
    WriteTables();
    std::ostringstream out;
    EXPECT_EQ(RunCommand({dir}, out), 0);
    EXPECT_EQ(out.str(), "lantern-lint: 0 errors, 0 warnings in " + dir + "\n");
}

TEST_F(CommandTest, FindingsArePrintedWithTableAndRecordThenCountedAndFailTheRun) {
    CompleteStory();
    Record("DialogData", 1)["npcImg"] = "守夜人";      // error: no NPC/守夜人 picture
    Record("DialogData", 7)["text"] = "没人说这句。";  // warning: in no group
    WriteTables();
    std::ostringstream out;
    EXPECT_EQ(RunCommand({dir}, out), 1);
    // The whole output is compared, which fixes the order of the lines as well as their wording:
    // the error, the warning, then the summary. The summary keeps its plural even for a count of
    // one.
    EXPECT_EQ(out.str(),
              "error: DialogData 1: sprite NPC/守夜人 (its portrait, \"npcImg\") does not exist: "
              "no SpriteAtlas/NPC/守夜人.svg or .png\n"
              "warning: DialogData 7: the line is in no dialog group\n"
              "lantern-lint: 1 errors, 1 warnings in " +
                  dir + "\n");
}

TEST_F(CommandTest, WarningsAloneDoNotFailTheRun) {
    CompleteStory();
    // The same stray line as in the test above without the missing portrait, so the exit code
    // drops from 1 to 0 while the warning is still counted.
    Record("DialogData", 7)["text"] = "没人说这句。";
    WriteTables();
    std::ostringstream out;
    EXPECT_EQ(RunCommand({dir}, out), 0);
    EXPECT_NE(out.str().find("0 errors, 1 warnings"), std::string::npos) << out.str();
}

TEST_F(CommandTest, AnEmptyFolderReportsEveryTableAsMissing) {
    std::ostringstream out;
    EXPECT_EQ(RunCommand({dir}, out), 1);
    // WriteTables is not called here, so the folder holds no tables at all.
    for (const auto& [table, keys] : Keys())
        EXPECT_NE(out.str().find("error: " + table + ": table missing (Json/" + table + ".json)"),
                  std::string::npos)
            << table;
    // The exact count shows that missing tables bring no further findings with them. Unlike the
    // loop over Keys(), this number must be changed by hand when a table is added.
    EXPECT_NE(out.str().find("lantern-lint: 9 errors, 0 warnings in " + dir), std::string::npos);
}

TEST_F(CommandTest, BadCommandLinesExitTwo) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string output;
    };
    // Asking for help prints the same usage text as a wrong option but exits with 0. Each case
    // needs at least one argument, because the failure message reads args[0].
    const Case cases[] = {
        {{"--help"}, 0, "usage: lantern-lint [ASSETS_DIR]"},
        {{"--verbose"}, 2, "usage: lantern-lint [ASSETS_DIR]"},
        {{dir, dir}, 2, "usage: lantern-lint [ASSETS_DIR]"},
        {{dir + "/no-such-folder"}, 2, dir + "/no-such-folder is not a folder"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(RunCommand(c.args, out), c.code) << c.args[0];
        EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace lantern::lint::test
