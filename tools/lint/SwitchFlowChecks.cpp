// Where the story's switches are read and where they are set: a switch something waits on that
// nothing ever sets holds its objects, events, choices and hints back for good; a switch set that
// nothing reads is only a warning, since a later chapter may read it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lint/Checks.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

namespace {

// The first place a switch is met, for the message.
struct Place {
    std::string where;  // table name, "puzzle" or "the new game"
    std::optional<int> record;
    std::string field;  // "requireSwitch", or "" for a puzzle
};

class SwitchUses {
public:
    void Read(int sw, const Place& at) { reads_.try_emplace(sw, at); }
    // A read by a puzzle written ahead of the content that opens it.
    void ReadAhead(int sw, const Place& at) { aheadReads_.try_emplace(sw, at); }
    void Set(int sw, const Place& at) { sets_.try_emplace(sw, at); }
    void ReadAll(const SwitchList& list, const Place& at) {
        for (int sw : list) Read(sw, at);
    }
    template <class Map>
    void ReadKeys(const Map& condition, const Place& at) {
        for (const auto& [sw, state] : condition) Read(sw, at);
    }
    template <class Map>
    void SetKeys(const Map& changes, const Place& at) {
        for (const auto& [sw, state] : changes) Set(sw, at);
    }
    const std::map<int, Place>& reads() const { return reads_; }
    const std::map<int, Place>& sets() const { return sets_; }
    const std::map<int, Place>& aheadReads() const { return aheadReads_; }

private:
    std::map<int, Place> reads_, sets_, aheadReads_;
};

std::string Describe(const Place& p) {
    std::string out = p.where;
    if (p.record) out += " " + std::to_string(*p.record);
    if (!p.field.empty()) out += " (\"" + p.field + "\")";
    return out;
}

SwitchUses Collect(const LintContext& context) {
    const ResManager& c = context.content;
    SwitchUses uses;
    for (const MapData& m : c.mapList) {
        uses.ReadKeys(m.requireSwitch, {tables::kMapData.name, m.index, "switch"});
        for (const auto& [x, list] : m.mapLeftLimit)
            uses.ReadAll(list, {tables::kMapData.name, m.index, "mapLeftLimit"});
        for (const auto& [x, list] : m.mapRightLimit)
            uses.ReadAll(list, {tables::kMapData.name, m.index, "mapRightLimit"});
    }
    for (const MapEventData& e : c.mapEventList) {
        uses.ReadAll(e.requireSwitch, {tables::kMapEventData.name, e.index, "requireSwitch"});
        uses.SetKeys(e.changeSwitch, {tables::kMapEventData.name, e.index, "changeSwitch"});
    }
    for (const AutoEventData& e : c.autoEventList) {
        uses.ReadAll(e.requireSwitch, {tables::kAutoEventData.name, e.index, "requireSwitch"});
        uses.SetKeys(e.changeSwitch, {tables::kAutoEventData.name, e.index, "changeSwitch"});
    }
    for (const DialogGroup& g : c.dialogGroupList) {
        const char* const closeKeys[] = {"closeOption1", "closeOption2", "closeOption3"};
        const SwitchCondition* closes[] = {&g.closeOption1, &g.closeOption2, &g.closeOption3};
        for (int k = 0; k < 3; ++k)
            uses.ReadKeys(*closes[k], {tables::kDialogGroupData.name, g.index, closeKeys[k]});
        for (const DialogOptionData& o : g.dialogOptionsList)
            uses.SetKeys(o.changeSwitch, {tables::kDialogGroupData.name, g.index, "options"});
    }
    for (const TipsData& t : c.tipsList)
        uses.ReadKeys(t.switchDic, {tables::kTipsData.name, t.index, "switch"});
    for (const MiniGameTipsData& t : c.miniGameTipsList)
        uses.ReadKeys(t.switchDic, {tables::kMiniGameTipsData.name, t.index, "switch"});
    // Every written puzzle counts, opened or not: one that nothing opens is a fault of its own,
    // and its switches would only repeat it.
    for (int n = 1; n <= kPuzzleCount; ++n) {
        const bool ahead = !Puzzle(n).awaitsContent.empty();
        for (int sw : Puzzle(n).readsSwitches)
            ahead ? uses.ReadAhead(sw, {"puzzle", n, ""}) : uses.Read(sw, {"puzzle", n, ""});
        for (int sw : Puzzle(n).setsSwitches) uses.Set(sw, {"puzzle", n, ""});
    }
    uses.Set(kNewGameSwitch, {"the new game", std::nullopt, ""});
    return uses;
}

}  // namespace

void CheckSwitchFlow(const LintContext& context, Report& report) {
    const SwitchUses uses = Collect(context);
    for (const auto& [sw, at] : uses.reads())
        if (!uses.sets().count(sw))
            report.Error(Kind::SwitchFlow, "switch", sw,
                         "read by " + Describe(at) + ", but no table, puzzle or new game sets it");
    for (const auto& [sw, at] : uses.aheadReads())
        if (!uses.sets().count(sw) && !uses.reads().count(sw))
            report.Warning(
                Kind::SwitchFlow, "switch", sw,
                "read by " + Describe(at) + ", written ahead of its content; nothing sets it yet");
    for (const auto& [sw, at] : uses.sets())
        if (!uses.reads().count(sw) && !uses.aheadReads().count(sw))
            report.Warning(Kind::SwitchFlow, "switch", sw,
                           "set by " + Describe(at) + ", but nothing reads it (yet)");
}

}  // namespace lantern::lint
