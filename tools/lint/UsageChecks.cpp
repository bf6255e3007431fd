// Warnings: records that nothing uses, objects no item fits, groups with nothing to show. They may
// be intended (content written ahead of the story that uses it), so they never fail the check.
#include "lint/Checks.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

namespace {

void Unused(Report& report, const char* table, int record, const std::string& what) {
    report.Warning(Kind::Unused, table, record, what);
}

}  // namespace

// Works in two passes: the first gathers each index that some record or puzzle refers to, the
// second warns about records whose own index was not gathered. A reference counts even when the
// record holding it is itself unused. If nothing starts group 7 and one of its choices leads to
// group 8, only 7 is reported; 8 turns up on the next run, once 7 is gone.
void CheckUsage(const LintContext& context, Report& report) {
    const ResManager& c = context.content;
    std::set<int> objects, events, lines, groups, items, pages, targets;
    auto addAll = [](std::set<int>& set, const std::vector<int>& list) {
        set.insert(list.begin(), list.end());
    };
    for (const MapData& m : c.mapList) {
        addAll(objects, m.normalEvent);
        addAll(events, m.autoEvent);
        for (const TriggerStrip& strip : m.touchAutoEvent) addAll(events, strip.autoEvent);
    }
    for (const PageData& p : c.pageList) {
        addAll(objects, p.normalEvent);
        addAll(events, p.autoEvent);
        addAll(events, p.exitAutoEvent);
    }
    // Indexes go in unchecked. One that matches no record does no harm here, because the sets are
    // only asked about records that exist.
    for (const MapEventData& m : c.mapEventList) {
        groups.insert(m.dialogGroupIndex);
        groups.insert(m.triggerDialogGroupIndex);
        items.insert(m.getItemIndex);
        pages.insert(m.showPanelIndex);
    }
    for (const AutoEventData& e : c.autoEventList) {
        groups.insert(e.dialogGroupIndex);
        items.insert(e.getItemIndex);
    }
    for (const DialogGroup& g : c.dialogGroupList) {
        addAll(lines, g.dialogList);
        addAll(events, g.autoEvent);
        // A choice that leads back to its own group also marks that group as used.
        for (const DialogOptionData& o : g.dialogOptionsList) groups.insert(o.nextIndex);
    }
    // Puzzles refer to groups and items from outside the content tables, so without this loop
    // those records would be reported. Numbering starts at 1 and includes kPuzzleCount.
    for (int n = 1; n <= kPuzzleCount; ++n) {
        addAll(groups, Puzzle(n).awaitedGroups);
        addAll(groups, Puzzle(n).otherGroups);
        addAll(items, Puzzle(n).givesItems);
    }
    // Counted as used even if no record names it.
    groups.insert(kDeadEndGroup);
    for (const ItemData& i : c.itemList) addAll(targets, i.targetIndexList);

    for (const MapEventData& m : c.mapEventList) {
        // An object gets at most one of these two warnings: the item test is reached only once the
        // object is placed somewhere.
        if (!objects.count(m.index))
            Unused(report, tables::kMapEventData.name, m.index, "the object is on no map or page");
        else if (m.useItem && !targets.count(m.index))
            report.Warning(Kind::Unused, tables::kMapEventData.name, m.index,
                           "the object reacts only to an item (\"useItem\"), but no item lists "
                           "it in \"targetIndex\"");
    }
    for (const AutoEventData& e : c.autoEventList)
        if (!events.count(e.index))
            Unused(report, tables::kAutoEventData.name, e.index,
                   "the event is in no sequence of a map, trigger strip, page or dialog group");
    for (const DialogData& d : c.dialogList)
        if (!lines.count(d.index))
            Unused(report, tables::kDialogData.name, d.index, "the line is in no dialog group");
    // The two tests are independent, so one group can get both warnings. A single line or a sound
    // cue is enough to avoid the second.
    for (const DialogGroup& g : c.dialogGroupList) {
        if (!groups.count(g.index))
            Unused(report, tables::kDialogGroupData.name, g.index,
                   "no map object, automatic event, choice or puzzle starts the group");
        if (g.dialogList.empty() && g.audio.empty())
            report.Warning(Kind::Incomplete, tables::kDialogGroupData.name, g.index,
                           "the group has no lines and no sound cue: it shows nothing");
    }
    for (const ItemData& i : c.itemList)
        if (!items.count(i.index))
            Unused(report, tables::kItemData.name, i.index,
                   "no map object, automatic event or puzzle gives the item");
    for (const PageData& p : c.pageList)
        if (!pages.count(p.index))
            Unused(report, tables::kPageData.name, p.index, "no map object opens the page");
}

}  // namespace lantern::lint
