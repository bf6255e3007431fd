// The puzzles against the content: which ones nothing opens, whether the groups they wait on can
// end properly, whether what the opened ones need exists, and whether a chapter's end can replay.
#include <algorithm>
#include <map>

#include "lint/Checks.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

namespace {

// A puzzle without a template is one the chapters written so far do not reach yet: nothing opening
// it is expected then, so it is only a warning; so is one its facts mark as written ahead of the
// content that will open it. Otherwise, once its template exists, something must open it.
void CheckOpened(const AssetFolder& assets, const ResManager& c, Report& report) {
    std::set<int> byContent = PuzzlesOpenedByContent(c);
    for (int n = 1; n <= kPuzzleCount; ++n) {
        // 6 opens with every new game and 15 after 14; 7 is checked through the enemy below.
        if (n == kNewGamePuzzle || n == kCaughtPuzzle || n == Puzzle(14).opensPuzzle) continue;
        const std::string& awaits = Puzzle(n).awaitsContent;
        if (byContent.count(n)) {
            if (!awaits.empty())
                report.Error(Kind::PuzzleUnopened, "puzzle", n,
                             "content opens it now: take \"awaitsContent\" (\"" + awaits +
                                 "\") out of its facts");
            continue;
        }
        std::string message =
            "no map object or automatic event opens it (\"miniGame\" " + std::to_string(n) + ")";
        if (!awaits.empty())
            report.Warning(
                Kind::PuzzleUnopened, "puzzle", n,
                message + "; written ahead of its content (\"awaitsContent\": \"" + awaits + "\")");
        else if (assets.Template(PuzzleTemplate(n)) == AssetFolder::TemplateState::Missing)
            report.Warning(Kind::PuzzleUnopened, "puzzle", n,
                           message + "; it has no template either: not in the game yet");
        else
            report.Error(Kind::PuzzleUnopened, "puzzle", n, message);
    }
    if (!StartsPlotKill(c))
        report.Error(Kind::PuzzleUnopened, "puzzle", kCaughtPuzzle,
                     "no automatic event starts the enemy in state 1 (\"enemyState\" 1,x,y), "
                     "which is what opens it");
}

// A group a puzzle waits on must show in the dialog panel: a speech bubble or a sound cue ends at
// once, so the puzzle's end action never runs and its scripted stretch races on.
void CheckAwaitedKinds(const ResManager& c, Report& report) {
    std::map<int, std::vector<int>> waitingPuzzles;  // group -> puzzles, in number order
    for (int n = 1; n <= kPuzzleCount; ++n)
        for (int g : Puzzle(n).awaitedGroups) waitingPuzzles[g].push_back(n);
    for (const auto& [g, puzzles] : waitingPuzzles) {
        const DialogGroup* group = c.GetDialogGroup(g);
        if (!group) continue;
        std::string kind;
        if (!group->audio.empty())
            kind = "a sound cue (\"audio\" " + group->audio + ")";
        else if (group->pos != glm::vec2(0.0f))
            kind = "a speech bubble (\"pos\" " + Num(group->pos.x) + "," + Num(group->pos.y) + ")";
        else
            continue;
        std::string who = puzzles.size() == 1 ? "puzzle " : "puzzles ";
        for (std::size_t i = 0; i < puzzles.size(); ++i)
            who += (i == 0                    ? ""
                    : i + 1 == puzzles.size() ? " and "
                                              : ", ") +
                   std::to_string(puzzles[i]);
        report.Error(Kind::DialogKind, tables::kDialogGroupData.name, g,
                     who + (puzzles.size() == 1 ? " waits" : " wait") +
                         " for this group to close, but it is " + kind +
                         "; it must be a dialog-panel group (\"pos\" empty or 0,0, no \"audio\")");
    }
}

void CheckNeeds(const LintContext& context, Report& report) {
    const ResManager& c = context.content;
    for (int n : context.openedPuzzles) {
        const PuzzleFacts& p = Puzzle(n);
        auto need = [&](bool present, const std::string& what) {
            if (!present)
                report.Error(Kind::Reference, "puzzle", n, what + ", which has no record");
        };
        for (const auto* groups : {&p.awaitedGroups, &p.otherGroups})
            for (int g : *groups)
                need(Exists(c.dialogGroupList, g), "plays dialog group " + std::to_string(g));
        for (int i : p.givesItems) need(Exists(c.itemList, i), "gives item " + std::to_string(i));
        for (int i : p.takesItems) need(Exists(c.itemList, i), "takes item " + std::to_string(i));
        if (p.arrival)
            need(Exists(c.mapList, p.arrival->map), "sends the player to map " +
                                                        std::to_string(p.arrival->map) + " " +
                                                        p.arrival->when);
    }
}

// A puzzle that ends a chapter leaves the game saved at the chapter panel, and resuming that save
// runs the map's arrival list again from its latest enabled event. When an event of that list
// opens the puzzle, a stop must follow it whose switches the opening event or the puzzle turns
// on; without one the chapter's end plays again over the panel. (Trigger strips run only when the
// player walks over them, so resuming does not replay them.)
void CheckChapterEndReplay(const ResManager& c, Report& report) {
    for (const MapData& map : c.mapList) {
        const std::vector<int>& list = map.autoEvent;
        for (std::size_t p = 0; p < list.size(); ++p) {
            const AutoEventData* opener = c.GetAutoEventData(list[p]);
            const int n = opener ? opener->miniGameIndex : 0;
            if (n < 1 || n > kPuzzleCount || !Puzzle(n).showsChapterPanel) continue;
            std::set<int> turnedOn(Puzzle(n).setsSwitches.begin(), Puzzle(n).setsSwitches.end());
            for (const auto& [sw, on] : opener->changeSwitch)
                if (on) turnedOn.insert(sw);
            bool stopped = false;
            for (std::size_t q = p + 1; q < list.size() && !stopped; ++q) {
                const AutoEventData* stop = c.GetAutoEventData(list[q]);
                stopped = stop && stop->isEmpty && !stop->requireSwitch.empty() &&
                          std::all_of(stop->requireSwitch.begin(), stop->requireSwitch.end(),
                                      [&](int sw) { return turnedOn.count(sw) > 0; });
            }
            if (!stopped)
                report.Error(Kind::Replay, tables::kMapData.name, map.index,
                             "automatic event " + std::to_string(list[p]) + " opens puzzle " +
                                 std::to_string(n) +
                                 ", which ends the chapter, and no stop follows it in the map's "
                                 "\"autoEvent\" list guarded by a switch it or the puzzle turns "
                                 "on: resuming the chapter-end save would play the end again");
        }
    }
}

}  // namespace

void CheckPuzzles(const LintContext& context, Report& report) {
    CheckOpened(context.assets, context.content, report);
    CheckAwaitedKinds(context.content, report);
    CheckNeeds(context, report);
    CheckChapterEndReplay(context.content, report);
}

}  // namespace lantern::lint
