// A chapter-ending puzzle opened by an automatic event of a map's arrival list: resuming the save
// made at the chapter panel runs that list again, so a stop guarded by what the opening did must
// follow the event, or the chapter's end plays again.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

constexpr int kOpener = 950;  // on map 1: opens puzzle 15, which shows the chapter panel
constexpr int kStop = 951;

// The opener in map 1's arrival list, turning `changes` on; then `after` more events.
auto Opener(std::string changes, std::vector<int> after = {}, bool inStrip = false) {
    return [=](LintFixture& f) {
        f.Record("AutoEventData", kOpener)["miniGame"] = std::to_string(Puzzle(14).opensPuzzle);
        f.Record("AutoEventData", kOpener)["changeSwitch"] = changes;
        if (inStrip)
            f.Record("MapData", kFirstMap)["touchAutoEvent"] = "3," + std::to_string(kOpener);
        else
            f.AddToList("MapData", kFirstMap, "autoEvent", kOpener);
        for (int e : after) f.AddToList("MapData", kFirstMap, "autoEvent", e);
    };
}
auto StopOn(std::string guard) {
    return Then(Set("AutoEventData", kStop, "isEmpty", "1"),
                Set("AutoEventData", kStop, "requireSwitch", guard));
}

const std::vector<Brief> kReplays{Err(Kind::Replay, "MapData", kFirstMap)};

class ReplayTest : public LintCaseTest {};
TEST_P(ReplayTest, AChapterEndOpenedOnArrivalIsStoppedOnceItHasRun) {
    RunCase();
}

const Case kReplay[] = {
    {"NoStopAfterTheOpener",
     Then(StopOn("4000"), Opener("4000,0")),
     {Err(Kind::Replay, "MapData", kFirstMap), Warn(Kind::Unused, "AutoEventData", kStop)},
     "MapData 1: automatic event 950 opens puzzle 15, which ends the chapter"},
    {"StoppedByWhatTheOpenerTurnsOn", Then(StopOn("4000"), Opener("4000,0", {kStop})), {}},
    {"StopBeforeTheOpenerDoesNotGuardIt",
     Then(StopOn("4000"),
          Then([](LintFixture& f) { f.AddToList("MapData", kFirstMap, "autoEvent", kStop); },
               Opener("4000,0"))),
     kReplays},
    {"StopOnASwitchTheOpenerTurnsOff", Then(StopOn("4000"), Opener("4000,1", {kStop})), kReplays},
    {"StopThatIsNoStop",
     Then(Set("AutoEventData", kStop, "requireSwitch", "4000"), Opener("4000,0", {kStop})),
     kReplays},
    {"OpenedFromAStripIsNotReplayed",
     Opener("4000,0", {}, true),
     {Warn(Kind::SwitchFlow, "switch", 4000)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ReplayTest, ::testing::ValuesIn(kReplay), CaseName);

}  // namespace
}  // namespace lantern::lint::test
