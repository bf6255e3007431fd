// The checks the content checker runs over loaded tables and the assets folder. Each adds its
// findings to the report; none changes the content.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include "content/ResManager.h"
#include "lint/AssetFolder.h"
#include "lint/Report.h"

namespace lantern::lint {

struct LintContext {
    const AssetFolder& assets;
    const ResManager& content;
    std::set<int> openedPuzzles;  // OpenedPuzzles(content)
};

// Every number that names another record resolves (lines, groups, choices' next groups, items,
// pages, maps, automatic events, map objects, puzzles 1 to 43), the dead-end remark exists where a
// map has an edge without neighbour, and values have a shape the game can use (counts of
// camera and object moves, colours, enemy states, at most three choices).
void CheckReferences(const LintContext& context, Report& report);

// Every sprite, clip and template the records name exists, and those of the opened puzzles and of
// the game's own screens.
void CheckAssets(const LintContext& context, Report& report);

// Every position where the player arrives on a map lies within its walkable width.
void CheckArrivals(const LintContext& context, Report& report);

// Every object the player uses on a map can be reached while the map's walking limits hold with
// it: the player's box overlaps the object's picture at the limit.
void CheckReach(const LintContext& context, Report& report);

// Every map can be reached from map 1.
void CheckReachability(const LintContext& context, Report& report);

// Every puzzle is opened, the groups puzzles wait for are dialog-panel groups, what opened
// puzzles play, give, take and go to exists, and a chapter-ending puzzle opened on a map's
// arrival is not opened again when the chapter-end save is resumed.
void CheckPuzzles(const LintContext& context, Report& report);

// Every switch read (a condition of a map, object, event, choice or hint, or a puzzle's code) is
// set by a table, a puzzle or the new game; a switch set that nothing reads is a warning.
void CheckSwitchFlow(const LintContext& context, Report& report);

// Every SVG the game would draw as a placeholder (not well-formed, too large a size declared) and
// every fault of a template or scene file past the nesting or number limits, each one reported.
// It needs no tables, so it runs whatever they hold.
void CheckLimits(const AssetFolder& assets, Report& report);

// Every object the player uses on a map stands out from the background behind it (and the far
// layer where the background is clear) under the map's light and his lantern's.
void CheckContrast(const LintContext& context, Report& report);

// Warnings for records nothing uses and records that are empty.
void CheckUsage(const LintContext& context, Report& report);

// A number as messages show it (-33.47, 0.5, 12).
inline std::string Num(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class Record>
bool Exists(const std::vector<Record>& list, int index) {
    return ResManager::FindByIndex(list, index) != nullptr;
}

}  // namespace lantern::lint
