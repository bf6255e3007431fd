// Tables and records the game's loader rejects: reported with the loader's own message and the
// record's number, and what the game then sees of the record.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

using TableTest = LintFixture;

TEST_F(TableTest, AMissingTableIsTheOnlyFindingSinceTheGameNeverStarts) {
    CompleteStory();
    tables.erase("ItemData");
    Report report = Lint();
    // The comparison is with the whole list, so it also proves that the many references to items
    // elsewhere in the story add no findings of their own once the table is gone.
    EXPECT_EQ(Briefs(report), std::vector<Brief>{Err(Kind::Table, "ItemData")}) << Text(report);
    EXPECT_NE(Text(report).find("table missing (Json/ItemData.json)"), std::string::npos);
}

TEST_F(TableTest, ATableThatIsNotAnObjectOfObjectsGivesTheParsersReason) {
    // One text for each stage at which reading can stop: text that ends too early to parse, valid
    // JSON whose top level is an array, and an object whose member is a number where a record
    // belongs.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"1\": {", "parse error"},
        {"[1, 2]", "not an object of objects"},
        {"{\"1\": 3}", "member \"1\" is a JSON number"},
    };
    for (const auto& [text, reason] : cases) {
        CompleteStory();
        // The order matters: the tables are written first and the broken text then replaces one of
        // them. Written the other way round, the intact PageData would cover it.
        WriteTables();
        File("Json/PageData.json", text);
        // Runs on the directory as it stands, since the broken text exists only in the file and
        // never in `tables`.
        Report report = RunLint(dir);
        EXPECT_EQ(Briefs(report), std::vector<Brief>{Err(Kind::Table, "PageData")}) << text;
        EXPECT_NE(Text(report).find(reason), std::string::npos) << Text(report);
    }
}

class RecordFaultTest : public LintCaseTest {};
TEST_P(RecordFaultTest, ReportsTheLoadersMessageAndWhatFollows) {
    RunCase();
}

// The number in a finding is the one the loader makes of the member's name, so "第七" is reported as
// record 0 and " 1", with its leading space, collides with record 1. A faulty record may bring
// further findings, because what it would have opened is lost: the gradient of six numbers costs
// puzzle 1 its opening. Strip values are x followed by event numbers, so "3" lacks an event and
// "3,900.5" names one that is not whole.
const Case kRecordFaults[] = {
    {"MissingKey",
     [](LintFixture& f) { f.Record("DialogData", 1).erase("audio"); },
     {Err(Kind::RecordFault, "DialogData", 1)},
     "DialogData 1: 对话Json出错 编号1 (member \"1\": missing key \"audio\")"},
    {"ChoiceWithoutState",
     [](LintFixture& f) { f.Record("DialogGroupData", 111)["options"] = "问,-1,30"; },
     {Err(Kind::RecordFault, "DialogGroupData", 111)},
     "对话组Json出错 编号111"},
    // The fault stops the reading before "miniGame": the game's record opens no puzzle, so the
    // puzzle and the map it leads to are lost as well.
    {"FaultBeforeThePuzzleNumber",
     [](LintFixture& f) {
         f.Record("MapEventData", LintFixture::PuzzleObject(3))["btnIconIndex"] = "x";
     },
     {Err(Kind::RecordFault, "MapEventData", LintFixture::PuzzleObject(3)),
      Err(Kind::PuzzleUnopened, "puzzle", 3), Err(Kind::Unreachable, "MapData", 13)},
     "主动事件Json出错 编号1003"},
    {"MemberNameNotANumber",
     [](LintFixture& f) { f.Record("DialogData", "第七")["text"] = "……"; },
     {Err(Kind::RecordFault, "DialogData", 0), Warn(Kind::Unused, "DialogData", 0)},
     "对话Json出错 编号0 (member \"第七\""},
    // A value of the wrong count is the game's faulty record too, reported with its key.
    {"CameraMoveTooShort",
     [](LintFixture& f) {
         f.Record("AutoEventData", 901)["cameraMove"] = "1,2";
         // Listing the event on map 1 puts it to use, so no Unused warning joins the fault the row
         // is about.
         f.AddToList("MapData", 1, "autoEvent", 901);
     },
     {Err(Kind::RecordFault, "AutoEventData", 901)},
     "自动事件Json出错 编号901 (member \"901\": \"cameraMove\" holds 2 numbers, not 3"},
    {"CameraMoveTooLong",
     [](LintFixture& f) {
         f.Record("AutoEventData", 901)["cameraMove"] = "1,2,3,4";
         f.AddToList("MapData", 1, "autoEvent", 901);
     },
     {Err(Kind::RecordFault, "AutoEventData", 901)},
     "\"cameraMove\" holds 4 numbers, not 3"},
    {"GradientOfSixNumbers",
     Set("MapEventData", LintFixture::PuzzleObject(1), "lightIntensityGradient", "1,2,3,4,5,6"),
     {Err(Kind::RecordFault, "MapEventData", LintFixture::PuzzleObject(1)),
      Err(Kind::PuzzleUnopened, "puzzle", 1)},
     "\"lightIntensityGradient\" holds 6 numbers"},
    {"TriggerStripEventNotWhole",
     Set("MapData", 1, "touchAutoEvent", "3,900.5"),
     {Err(Kind::RecordFault, "MapData", 1)},
     "\"touchAutoEvent\" automatic event 900.5 is not whole"},
    {"TriggerStripWithoutEvent",
     Set("MapData", 1, "touchAutoEvent", "3"),
     {Err(Kind::RecordFault, "MapData", 1)},
     "needs x and at least one automatic event"},
    {"NumberUsedTwice",
     [](LintFixture& f) { f.Record("DialogData", " 1")["text"] = "……"; },
     {Warn(Kind::Duplicate, "DialogData", 1)},
     "lookups only find the first"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RecordFaultTest, ::testing::ValuesIn(kRecordFaults), CaseName);

}  // namespace
}  // namespace lantern::lint::test
