// Switches read that nothing sets (errors) and set that nothing reads (warnings), wherever the
// tables and the puzzles' code read and set them.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

// An event the complete story already runs, so a switch change put on it takes effect without a
// new record or list entry.
constexpr int kEvent = LintFixture::kEnemyEvent;

// The complete story's switch object no longer sets `sw`, which a puzzle reads.
auto NoLongerSet(int sw) {
    // The lambda captures `sw` by value because it runs long after this function has returned,
    // when the row's test is carried out.
    return [=](LintFixture& f) {
        // A reference into the record, so the assignment at the end changes the story itself;
        // `text` is only a working copy.
        auto& changes = f.Record("MapEventData", LintFixture::kSwitchObject)["changeSwitch"];
        std::string text = changes.get<std::string>();
        const std::string pair = std::to_string(sw) + ",0|";
        // For switch 89 this cuts "89,0|" out of the list. The pair must be there with its closing
        // bar: if find returns npos, erase throws std::out_of_range and the row fails.
        text.erase(text.find(pair), pair.size());
        changes = text;
    };
}

class SwitchFlowTest : public LintCaseTest {};
TEST_P(SwitchFlowTest, EverySwitchReadIsSetAndEverySwitchSetIsRead) {
    RunCase();
}
// Switches 4000 to 4004 belong to no part of the complete story, so a row's edit is their only
// reader or setter. A change counts as setting whichever state it gives: "4000,0" and "4000,1"
// both satisfy the reader. The puzzle row works the other way round, taking a setter away, because
// that read is in the puzzle's code and not in a table.
const Case kSwitchFlow[] = {
    {"ObjectWaitsOnASwitchNothingSets",
     Set("MapEventData", kObject, "requireSwitch", "4000"),
     {Err(Kind::SwitchFlow, "switch", 4000)},
     "switch 4000: read by MapEventData 1001 (\"requireSwitch\"), but no table, puzzle or new "
     "game sets it"},
    {"SetByAnAutomaticEvent",
     Then(Set("MapEventData", kObject, "requireSwitch", "4000"),
          Set("AutoEventData", kEvent, "changeSwitch", "4000,0")),
     {}},
    {"TurnedOffCountsAsSet",
     Then(Set("MapEventData", kObject, "requireSwitch", "4000"),
          Set("AutoEventData", kEvent, "changeSwitch", "4000,1")),
     {}},
    {"SetByAChoice",
     Then(Set("MapEventData", kObject, "requireSwitch", "4000"),
          Set("DialogGroupData", 111, "options", "好,111,4000,0")),
     {}},
    {"OnAtTheStartOfANewGame", Set("MapEventData", kObject, "requireSwitch", "1"), {}},
    {"ChoiceShownBySwitchNothingSets",
     Set("DialogGroupData", 111, "closeOption1", "4001,0"),
     {Err(Kind::SwitchFlow, "switch", 4001)},
     "(\"closeOption1\")"},
    {"WalkingLimitNothingLifts",
     Set("MapData", kFirstMap, "mapLeftLimit", "-40,4002"),
     {Err(Kind::SwitchFlow, "switch", 4002)}},
    {"HintOfASwitchNothingSets",
     [](LintFixture& f) {
         f.Record("TipsData", 1)["tipsImageIndex"] = "1";
         f.Record("TipsData", 1)["switch"] = "4003,0";
         // The hint gets its picture so that the switch is the only finding expected.
         f.Svg("Tips", "1", 100);
     },
     {Err(Kind::SwitchFlow, "switch", 4003)}},
    {"PuzzleReadsASwitchNothingSets",
     NoLongerSet(89),
     {Err(Kind::SwitchFlow, "switch", 89)},
     "switch 89: read by puzzle 1, but"},
    {"SetButNeverRead",
     Set("AutoEventData", kEvent, "changeSwitch", "4004,0"),
     {Warn(Kind::SwitchFlow, "switch", 4004)},
     "switch 4004: set by AutoEventData 900 (\"changeSwitch\"), but nothing reads it (yet)"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SwitchFlowTest, ::testing::ValuesIn(kSwitchFlow), CaseName);

}  // namespace
}  // namespace lantern::lint::test
