// Numbers that name no record, and values the loader takes but the game cannot use: one case per
// kind of reference, each the only finding in an otherwise complete story.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

// Feeds a table of small edits to one parameterised test. For each entry the fixture builds the
// complete story in memory, applies the entry's change to it, writes the tables out and runs the
// checker over the folder. The sorted findings must then equal the entry's list exactly, so a side
// effect of an edit has to be listed too, and an empty list means the edit must pass unnoticed.
// The fragment, where given, is searched for in the printed report, because the compared findings
// leave out the wording.
class ReferenceTest : public LintCaseTest {};
TEST_P(ReferenceTest, ReportsExactlyTheFault) {
    RunCase();
}

// Changes run after the story is complete, so they overwrite values it relies on. Setting
// "miniGame" of object 1001 to 44 also takes away the only opener of puzzle 1, hence two findings;
// the trailing bar in "1,5,0|" loses event 900, and with it the caught puzzle and map 20. The
// order within a list is free, as both sides are sorted.
const Case kReferences[] = {
    {"ObjectGroup",
     Set("MapEventData", kObject, "dialogGroup", "9999"),
     {Err(Kind::Reference, "MapEventData", kObject)},
     "dialog group 9999 (in \"dialogGroup\") has no record"},
    {"ObjectPage",
     Set("MapEventData", kObject, "showPanel", "77"),
     {Err(Kind::Reference, "MapEventData", kObject)},
     "page 77 (in \"showPanel\")"},
    {"ObjectItem",
     Set("MapEventData", kObject, "lostItem", "404"),
     {Err(Kind::Reference, "MapEventData", kObject)},
     "item 404 (in \"lostItem\")"},
    {"ObjectMap",
     Set("MapEventData", kObject, "switchMap", "55(1,0)"),
     {Err(Kind::Reference, "MapEventData", kObject)},
     "map 55 (in \"switchMap\")"},
    {"Neighbour",
     Set("MapData", 1, "leftMap", "55"),
     {Err(Kind::Reference, "MapData", 1)},
     "map 55 (in \"leftMap\")"},
    {"TriggerStripEvent",
     Set("MapData", 1, "touchAutoEvent", "3,999"),
     {Err(Kind::Reference, "MapData", 1)},
     "automatic event 999 (in \"touchAutoEvent\")"},
    {"ChoiceNextGroup",
     Set("DialogGroupData", kHint, "options", "跟上去,4444"),
     {Err(Kind::Reference, "DialogGroupData", kHint)},
     "dialog group 4444 (in \"options\")"},
    {"GroupLine",
     Set("DialogGroupData", kHint, "dialogGroup", "1|5"),
     {Err(Kind::Reference, "DialogGroupData", kHint)},
     "dialog line 5 (in \"dialogGroup\")"},
    {"GroupEvent",
     Set("DialogGroupData", kHint, "autoEvent", "998"),
     {Err(Kind::Reference, "DialogGroupData", kHint)},
     "automatic event 998 (in \"autoEvent\")"},
    {"ItemTarget",
     Set("ItemData", 3, "targetIndex", "31337"),
     {Err(Kind::Reference, "ItemData", 3)},
     "map object 31337 (in \"targetIndex\")"},
    {"EventObjectMove",
     Set("AutoEventData", LintFixture::kEnemyEvent, "mapEventMove", "4242,1,0,1"),
     {Err(Kind::Reference, "AutoEventData", LintFixture::kEnemyEvent)},
     "map object 4242 (in \"mapEventMove\")"},
    {"PuzzleOutOfRange",
     Set("MapEventData", kObject, "miniGame", "44"),
     {Err(Kind::Reference, "MapEventData", kObject), Err(Kind::PuzzleUnopened, "puzzle", 1)},
     "puzzle 44 (in \"miniGame\") does not exist"},
    {"PuzzleHintOfNoPuzzle",
     [](LintFixture& f) {
         f.Record("MiniGameTipsData", 1)["miniGameIndex"] = "0";
         // A new record gets "tipsImageIndex" 1 by default, so that picture must exist for the
         // puzzle number to be the one fault.
         f.Svg("MiniGameTips", "1", 400);
     },
     {Err(Kind::Reference, "MiniGameTipsData", 1)},
     "puzzle 0 (in \"miniGameIndex\")"},
    {"DeadEndRemark",
     [](LintFixture& f) { f.Erase("DialogGroupData", kDeadEndGroup); },
     {Err(Kind::Reference, "DialogGroupData", kDeadEndGroup)},
     "pushes against a map edge without neighbour (map 1, left edge)"},
    {"NoDeadEndNoRemarkNeeded",
     [](LintFixture& f) {
         f.Erase("DialogGroupData", kDeadEndGroup);
         // Every map of the story leads on to map 1 on both sides.
         for (auto& [member, map] : f.tables.at("MapData").items()) {
             // `map` refers into the table itself, so the edit reaches the file written later. Map
             // 1 is in the loop as well and becomes its own neighbour, which still names an
             // existing record.
             map["leftMap"] = "1";
             map["rightMap"] = "1";
         }
     },
     {}},
    {"MapColour",
     Set("MapData", 1, "mapLightColor", "FFFFF"),
     {Err(Kind::Shape, "MapData", 1)},
     "colour \"FFFFF\" (in \"mapLightColor\") is not six or eight hexadecimal digits"},
    {"LightColour",
     Set("MapEventData", kObject, "lightType", "1,0.5,GG0000"),
     {Err(Kind::Shape, "MapEventData", kObject)},
     "colour \"GG0000\" (in \"lightType\")"},
    {"ColoursOfSixAndEightDigits",
     [](LintFixture& f) {
         // Six digits in mixed case here, eight on the next line: both lengths must pass.
         f.Record("MapData", 1)["mapLightColor"] = "1a2B3c";
         f.Record("MapData", 1)["playerLightColor"] = "FFAA0080";
     },
     {}},
    {"EnemyStateUnreadable",
     Set("AutoEventData", LintFixture::kEnemyEvent, "enemyState", "1,5,0|"),
     {Err(Kind::RecordFault, "AutoEventData", LintFixture::kEnemyEvent),
      Err(Kind::PuzzleUnopened, "puzzle", kCaughtPuzzle), Err(Kind::Unreachable, "MapData", 20)},
     "自动事件Json出错 编号900"},
    {"UnknownEnemyState",
     [](LintFixture& f) {
         // Three numbers keep the record readable, so the state is reported as a Shape fault, not
         // as a RecordFault like the case above.
         f.Record("AutoEventData", 901)["enemyState"] = "3,0,0";
         // Appending turns the list "900" into "900|901"; event 900 stays, and the caught puzzle
         // with it.
         f.AddToList("MapData", 1, "autoEvent", 901);
     },
     {Err(Kind::Shape, "AutoEventData", 901)},
     "enemy state 3 (in \"enemyState\") is not 0, 1 or 2"},
    {"FourChoices",
     Set("DialogGroupData", kHint, "options", "一|二|三|四"),
     {Err(Kind::Shape, "DialogGroupData", kHint)},
     "offers 4 choices; the dialog panel has room for three"},
};
// `CaseName` makes each entry's name the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceTest, ::testing::ValuesIn(kReferences), CaseName);

}  // namespace
}  // namespace lantern::lint::test
