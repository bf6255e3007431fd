// The story as a whole: the groups puzzles wait on, puzzles nothing opens, what opened puzzles
// need, maps out of reach of map 1, and records nothing uses.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

// The complete story leads nowhere near this number, so the rows below control every way to it.
// Some of them spell it out inside strings such as "200,0,0" and "200(0,0)", so changing the
// constant means changing those strings too.
constexpr int kNewMap = 200;

// Adds nothing to LintCaseTest. Being a separate type gives these rows a suite of their own, so
// the instantiation below feeds them to this test body and to no other.
class DialogKindTest : public LintCaseTest {};
TEST_P(DialogKindTest, GroupsAPuzzleWaitsOnMustShowInTheDialogPanel) {
    RunCase();
}
// A row holds a name, an edit to the complete story, the full list of findings expected and, where
// it matters, a piece of the message. The rule is about waiting, not about the group itself:
// groups 116 and 481 are errors because a puzzle resumes only when they close, while the hint 111
// and the played group 196 may take the same forms with no finding. Group 116 has three waiting
// puzzles and still gives a single finding that names them all.
const Case kDialogKinds[] = {
    {"BubbleAwaited",
     Set("DialogGroupData", 116, "pos", "1,2"),
     {Err(Kind::DialogKind, "DialogGroupData", 116)},
     "puzzles 4, 12 and 13 wait for this group to close, but it is a speech bubble (\"pos\" "
     "1,2)"},
    {"SoundCueAwaited",
     Set("DialogGroupData", 481, "audio", "嘘"),
     {Err(Kind::DialogKind, "DialogGroupData", 481)},
     "puzzle 6 waits for this group to close, but it is a sound cue (\"audio\" 嘘)"},
    {"HintMayBeABubble", Set("DialogGroupData", 111, "pos", "1,2"), {}},
    {"PlayedGroupMayBeASoundCue", Set("DialogGroupData", 196, "audio", "嘘"), {}},
};
// ValuesIn makes one test of each row, and CaseName supplies its name, which googletest needs to
// be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, DialogKindTest, ::testing::ValuesIn(kDialogKinds), CaseName);

class PuzzleTest : public LintCaseTest {};
TEST_P(PuzzleTest, ReportsPuzzlesNothingOpensAndWhatOpenedOnesLack) {
    RunCase();
}
// Expected lists include what follows from the edit as well as the edit's own fault. Losing a
// puzzle also loses the map it led to, and erasing item 8 is reported twice, once for the puzzle
// that takes it and once for the map object that refers to it.
const Case kPuzzles[] = {
    // With its template in place the puzzle is meant to be played, so nothing opening it is a
    // fault; without one it belongs to a chapter not written yet.
    {"Unopened",
     Set("MapEventData", LintFixture::PuzzleObject(12), "miniGame", ""),
     {Err(Kind::PuzzleUnopened, "puzzle", 12)},
     "puzzle 12: no map object or automatic event opens it (\"miniGame\" 12)"},
    {"UnopenedWithoutTemplate",
     [](LintFixture& f) {
         // Emptying the field keeps the object's record in place, so the opening is lost but
         // nothing that refers to the object breaks.
         f.Record("MapEventData", LintFixture::PuzzleObject(12))["miniGame"] = "";
         f.RemoveFile("Prefabs/MiniGame/MiniGame12.json");
     },
     {Warn(Kind::PuzzleUnopened, "puzzle", 12)},
     "no template either: not in the game yet"},
    {"UnreadableTemplateStillCounts",
     [](LintFixture& f) {
         f.Record("MapEventData", LintFixture::PuzzleObject(12))["miniGame"] = "";
         // The file is there but cannot be parsed. Its presence alone keeps the finding an error,
         // where the row above, with the file removed, gets a warning.
         f.Template("MiniGame/MiniGame12", "not json");
     },
     {Err(Kind::PuzzleUnopened, "puzzle", 12)}},
    {"OpenedByAnAutomaticEvent",
     [](LintFixture& f) {
         f.Record("MapEventData", LintFixture::PuzzleObject(12))["miniGame"] = "";
         f.Record("AutoEventData", 901)["miniGame"] = "12";
         // The event must also stand in a map's list: a record that holds the puzzle number but is
         // listed nowhere would open nothing.
         f.AddToList("MapData", 1, "autoEvent", 901);
     },
     {}},
    // Without the chase that catches the player there is no caught scene and no way to map 20.
    {"NoEnemyInStateOne",
     Set("AutoEventData", LintFixture::kEnemyEvent, "enemyState", "2,5,0"),
     {Err(Kind::PuzzleUnopened, "puzzle", kCaughtPuzzle), Err(Kind::Unreachable, "MapData", 20)},
     "no automatic event starts the enemy in state 1"},
    // Puzzle 15 opens only after 14; without 14 the start of chapter 2 is out of reach too.
    {"ChainedPuzzleLost",
     Set("MapEventData", LintFixture::PuzzleObject(14), "miniGame", ""),
     {Err(Kind::PuzzleUnopened, "puzzle", 14), Err(Kind::Unreachable, "MapData", 30)}},
    {"GroupOfAnOpenedPuzzle",
     [](LintFixture& f) { f.Erase("DialogGroupData", 182); },
     {Err(Kind::Reference, "puzzle", 10)},
     "puzzle 10: plays dialog group 182, which has no record"},
    {"ItemOfAnOpenedPuzzle",
     [](LintFixture& f) { f.Erase("ItemData", 8); },
     {Err(Kind::Reference, "puzzle", 2),
      Err(Kind::Reference, "MapEventData", LintFixture::kItemObjects + 8)},
     "puzzle 2: takes item 8, which has no record"},
    {"MapOfAnOpenedPuzzle",
     [](LintFixture& f) { f.Erase("MapData", 13); },
     {Err(Kind::Reference, "puzzle", 3)},
     "puzzle 3: sends the player to map 13 when it is solved, which has no record"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PuzzleTest, ::testing::ValuesIn(kPuzzles), CaseName);

// A new map 200, and ways of leading the story to it.
void NewMap(LintFixture& f) {
    // Borrowing the picture number of a map the fixture already has keeps the picture out of the
    // findings, so a row sees only whether the map can be reached.
    f.Record("MapData", kNewMap)["mapImageIndex"] = std::to_string(LintFixture::kWideMap);
}

class ReachabilityTest : public LintCaseTest {};
TEST_P(ReachabilityTest, EveryMapIsReachableFromMapOne) {
    RunCase();
}
// Each way of leading to map 200 has to begin at something the player can already reach. A link
// from an unreachable map, or from an object that stands on no map, does not count, and then the
// source is reported along with map 200.
const Case kReachability[] = {
    {"NothingLeadsThere",
     NewMap,
     {Err(Kind::Unreachable, "MapData", kNewMap)},
     "MapData 200: cannot be reached from map 1"},
    {"ObjectMapChange", Then(NewMap, Set("MapEventData", kObject, "switchMap", "200,0,0")), {}},
    {"Neighbour", Then(NewMap, Set("MapData", 13, "rightMap", "200")), {}},
    {"EventAfterAChoice",
     Then(NewMap,
          [](LintFixture& f) {
              // The path has four steps: the object plays group 5000, its choice leads to group
              // 5001, that group runs event 950, and the event changes to map 200. Dropping one of
              // them would leave the map out of reach.
              f.Record("MapEventData", kObject)["dialogGroup"] = "5000";
              // Both new groups get a line, since a group with neither lines nor a sound cue draws
              // a warning of its own, as the row EmptyGroup shows.
              f.Record("DialogGroupData", 5000)["dialogGroup"] = "1";
              f.Record("DialogGroupData", 5000)["options"] = "跟上去,5001";
              f.Record("DialogGroupData", 5001)["dialogGroup"] = "1";
              f.Record("DialogGroupData", 5001)["autoEvent"] = "950";
              f.Record("AutoEventData", 950)["switchMap"] = "200(0,0)";
          }),
     {}},
    {"ObjectOnAPage",
     Then(NewMap,
          [](LintFixture& f) {
              f.Record("MapEventData", kObject)["showPanel"] = "1";
              // Object 3000 is on no map's list; it counts as reachable only because page 1, which
              // the first object shows, names it.
              f.Record("PageData", 1)["normalEvent"] = "3000";
              f.Record("MapEventData", 3000)["switchMap"] = "200,0,0";
          }),
     {}},
    {"OnlyFromAnotherUnreachableMap",
     Then(NewMap,
          [](LintFixture& f) {
              f.Record("MapData", 201)["mapImageIndex"] = "100";
              // Map 201 does lead to map 200, but nothing leads to 201, so both are expected as
              // unreachable.
              f.Record("MapData", 201)["rightMap"] = "200";
          }),
     {Err(Kind::Unreachable, "MapData", kNewMap), Err(Kind::Unreachable, "MapData", 201)}},
    {"OnlyFromAnObjectOnNoMap",
     Then(NewMap, Set("MapEventData", 3001, "switchMap", "200,0,0")),
     {Err(Kind::Unreachable, "MapData", kNewMap), Warn(Kind::Unused, "MapEventData", 3001)}},
    {"FirstMapMissing",
     [](LintFixture& f) {
         auto& maps = f.tables.at("MapData");
         // The copy has to come before the erase, or the first map's contents would be gone. The
         // expected list has no Unreachable entry: without a starting map the missing record
         // itself is reported, not each map that can no longer be reached from it.
         maps["2"] = maps["1"];
         maps.erase("1");
     },
     {Err(Kind::Reference, "MapData", 1), Err(Kind::Reference, "puzzle", kNewGamePuzzle)},
     "MapData 1: missing: every new game begins on map 1"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ReachabilityTest, ::testing::ValuesIn(kReachability), CaseName);

class UsageTest : public LintCaseTest {};
TEST_P(UsageTest, WarnsOfRecordsNothingUses) {
    RunCase();
}
// Most rows add a record under a new number and give it no user. ObjectNoItemFits and
// ObjectAnItemFits are a pair: an object that asks for an item counts as used only once some
// item's "targetIndex" names it, here item 3 naming object 1001.
const Case kUsage[] = {
    {"Line",
     Set("DialogData", 7, "text", "……"),
     {Warn(Kind::Unused, "DialogData", 7)},
     "the line is in no dialog group"},
    {"Group",
     Set("DialogGroupData", 5000, "dialogGroup", "1"),
     {Warn(Kind::Unused, "DialogGroupData", 5000)}},
    {"Item",
     [](LintFixture& f) {
         f.Record("ItemData", 99)["name"] = "旧钥匙";
         // The picture comes with the item, so that having no giver is the only thing left to
         // report about it.
         f.Svg("Item", "99", 100);
     },
     {Warn(Kind::Unused, "ItemData", 99)},
     "no map object, automatic event or puzzle gives the item"},
    {"Page", Set("PageData", 2, "imageIndex", "1"), {Warn(Kind::Unused, "PageData", 2)}},
    {"Event",
     Set("AutoEventData", 950, "waitTime", "1"),
     {Warn(Kind::Unused, "AutoEventData", 950)}},
    {"Object",
     Set("MapEventData", 3001, "btnIconIndex", "2"),
     {Warn(Kind::Unused, "MapEventData", 3001)}},
    {"ObjectNoItemFits",
     Set("MapEventData", kObject, "useItem", "1"),
     {Warn(Kind::Unused, "MapEventData", kObject)},
     "no item lists it in \"targetIndex\""},
    {"ObjectAnItemFits",
     Then(Set("MapEventData", kObject, "useItem", "1"), Set("ItemData", 3, "targetIndex", "1001")),
     {}},
    {"EmptyGroup",
     Set("DialogGroupData", 111, "dialogGroup", ""),
     {Warn(Kind::Incomplete, "DialogGroupData", 111)},
     "the group has no lines and no sound cue"},
};
INSTANTIATE_TEST_SUITE_P(Cases, UsageTest, ::testing::ValuesIn(kUsage), CaseName);

}  // namespace
}  // namespace lantern::lint::test
