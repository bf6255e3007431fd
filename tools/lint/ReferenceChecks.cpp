// References between records, and values the loader accepts but the game cannot use.
#include <cctype>
#include <cmath>

#include "lint/Checks.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

namespace {

// The references of one record: each names its key and the kind of record it must find.
class RecordRefs {
public:
    // One is built for each record checked, so every finding carries that record's table and
    // number. The references and the table pointer are not copied, so it should live no longer
    // than the check that builds it.
    RecordRefs(const ResManager& content, Report& report, const char* table, int record)
        : content_(content), report_(report), table_(table), record_(record) {}

    void Group(const char* key, int n) { Check(key, n, "dialog group", content_.dialogGroupList); }
    void Line(const char* key, int n) { Check(key, n, "dialog line", content_.dialogList); }
    void Item(const char* key, int n) { Check(key, n, "item", content_.itemList); }
    void Page(const char* key, int n) { Check(key, n, "page", content_.pageList); }
    void Map(const char* key, int n) { Check(key, n, "map", content_.mapList); }
    void Object(const char* key, int n) { Check(key, n, "map object", content_.mapEventList); }
    void Event(const char* key, int n) { Check(key, n, "automatic event", content_.autoEventList); }
    void Events(const char* key, const std::vector<int>& list) {
        for (int n : list) Event(key, n);
    }
    void Objects(const char* key, const std::vector<int>& list) {
        for (int n : list) Object(key, n);
    }
    // `required`: 0 is not "none" but a wrong number too.
    void Puzzle(const char* key, int n, bool required = false) {
        // With `required` false, 0 passes and 44 or -1 is reported; with it true, 0 is reported as
        // well. The range alone is tested, since puzzles have no record list to search.
        if ((n != 0 || required) && (n < 1 || n > kPuzzleCount))
            Error(Kind::Reference, "puzzle " + std::to_string(n) + " (in \"" + key +
                                       "\") does not exist: puzzles are numbered 1 to 43");
    }
    // An empty text passes as a colour that is not given.
    void Colour(const char* key, const std::string& text) {
        if (text.empty()) return;
        bool hex = true;
        // The cast is needed because isxdigit is undefined for negative values, which bytes of
        // non-ASCII text can have where char is signed.
        for (char c : text) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        // "ff8800" and "ff8800cc" pass. "fff" fails by its length, and "#ff8800" by its first
        // character.
        if (!hex || (text.size() != 6 && text.size() != 8))
            Error(Kind::Shape, "colour \"" + text + "\" (in \"" + key +
                                   "\") is not six or eight hexadecimal digits");
    }
    // Public so that the record checks can report faults of shape under the same table and number.
    void Error(Kind kind, std::string message) {
        report_.Error(kind, table_, record_, std::move(message));
    }

private:
    // A template because each table's list holds its own record type.
    template <class Record>
    void Check(const char* key, int n, const char* what, const std::vector<Record>& list) {
        // 0 means "none" and is skipped. Negative numbers are looked up like any other, since a
        // record may have one: the dead-end group is -1.
        if (n != 0 && !Exists(list, n))
            Error(Kind::Reference, std::string(what) + " " + std::to_string(n) + " (in \"" + key +
                                       "\") has no record");
    }

    const ResManager& content_;
    Report& report_;
    const char* table_;
    int record_;
};

// A neighbour of 0 passes here as an edge without a map; CheckDeadEnds deals with what such an
// edge needs.
void CheckMap(const ResManager& content, Report& report, const MapData& m) {
    RecordRefs refs(content, report, tables::kMapData.name, m.index);
    refs.Objects("normalEvent", m.normalEvent);
    refs.Events("autoEvent", m.autoEvent);
    refs.Map("leftMap", m.leftMap);
    refs.Map("rightMap", m.rightMap);
    for (const TriggerStrip& strip : m.touchAutoEvent)
        refs.Events("touchAutoEvent", strip.autoEvent);
    refs.Colour("mapLightColor", m.mapLightColor);
    refs.Colour("playerLightColor", m.playerLightColor);
}

void CheckObject(const ResManager& content, Report& report, const MapEventData& m) {
    RecordRefs refs(content, report, tables::kMapEventData.name, m.index);
    refs.Group("dialogGroup", m.dialogGroupIndex);
    refs.Group("triggerDialogGroup", m.triggerDialogGroupIndex);
    // Only the target map is looked up here; the position that goes with it is not judged.
    for (const auto& [map, pos] : m.switchMap) refs.Map("switchMap", map);
    refs.Page("showPanel", m.showPanelIndex);
    refs.Item("getItem", m.getItemIndex);
    refs.Item("lostItem", m.lostItemIndex);
    refs.Puzzle("miniGame", m.miniGameIndex);
    for (const LightData& light : m.lightState) refs.Colour("lightType", light.color);
}

void CheckEvent(const ResManager& content, Report& report, const AutoEventData& e) {
    RecordRefs refs(content, report, tables::kAutoEventData.name, e.index);
    refs.Group("dialogGroup", e.dialogGroupIndex);
    refs.Item("getItem", e.getItemIndex);
    refs.Item("lostItem", e.lostItemIndex);
    if (e.mapEventMove) refs.Object("mapEventMove", e.mapEventMove->index);
    for (const auto& [map, pos] : e.switchMap) refs.Map("switchMap", map);
    refs.Colour("mapLightColor", e.mapLightColor);
    refs.Colour("playerLightColor", e.playerLightColor);
    // Every entry is tested, unlike in StartsPlotKill, which looks at the first one.
    for (const auto& [state, pos] : e.enemyState)
        if (state < 0 || state > 2)
            refs.Error(Kind::Shape, "enemy state " + std::to_string(state) +
                                        " (in \"enemyState\") is not 0, 1 or 2");
    refs.Puzzle("miniGame", e.miniGameIndex);
}

void CheckGroup(const ResManager& content, Report& report, const DialogGroup& g) {
    RecordRefs refs(content, report, tables::kDialogGroupData.name, g.index);
    for (int line : g.dialogList) refs.Line("dialogGroup", line);
    // An option whose next group is 0 passes, as 0 is "none" for every group reference.
    for (const DialogOptionData& option : g.dialogOptionsList)
        refs.Group("options", option.nextIndex);
    // The whole list is counted, so a fourth option is an error whatever it holds.
    if (g.dialogOptionsList.size() > 3)
        refs.Error(Kind::Shape, "offers " + std::to_string(g.dialogOptionsList.size()) +
                                    " choices; the dialog panel has room for three");
    refs.Events("autoEvent", g.autoEvent);
}

// The code shows this group by a fixed number, so no record refers to it and the checks above
// would not miss it.
void CheckDeadEnds(const ResManager& content, Report& report) {
    if (Exists(content.dialogGroupList, kDeadEndGroup)) return;
    // The group is needed only if some map has an open edge. The first such map is named as the
    // example and the search stops, so one missing group gives one finding; if both edges are
    // open, the message says left.
    for (const MapData& m : content.mapList)
        if (m.leftMap == 0 || m.rightMap == 0) {
            report.Error(Kind::Reference, tables::kDialogGroupData.name, kDeadEndGroup,
                         "missing: the game shows this group when the player pushes against a map "
                         "edge without neighbour (map " +
                             std::to_string(m.index) + ", " + (m.leftMap == 0 ? "left" : "right") +
                             " edge)");
            return;
        }
}

}  // namespace

// Findings are printed in the order they are added, so the order of these loops is the order of
// the output: by table, then by record.
void CheckReferences(const LintContext& context, Report& report) {
    const ResManager& c = context.content;
    for (const MapData& m : c.mapList) CheckMap(c, report, m);
    for (const MapEventData& m : c.mapEventList) CheckObject(c, report, m);
    for (const AutoEventData& e : c.autoEventList) CheckEvent(c, report, e);
    for (const DialogGroup& g : c.dialogGroupList) CheckGroup(c, report, g);
    for (const ItemData& i : c.itemList) {
        RecordRefs refs(c, report, tables::kItemData.name, i.index);
        refs.Objects("targetIndex", i.targetIndexList);
    }
    for (const PageData& p : c.pageList) {
        RecordRefs refs(c, report, tables::kPageData.name, p.index);
        refs.Events("autoEvent", p.autoEvent);
        refs.Objects("normalEvent", p.normalEvent);
        refs.Events("exitAutoEvent", p.exitAutoEvent);
    }
    // A tip has to belong to a puzzle, so 0 is reported here, while a map object or an event may
    // leave it at 0.
    for (const MiniGameTipsData& t : c.miniGameTipsList) {
        RecordRefs refs(c, report, tables::kMiniGameTipsData.name, t.index);
        refs.Puzzle("miniGameIndex", t.miniGameIndex, true);
    }
    // Called once, after the loops, because it concerns the content as a whole and not one record.
    CheckDeadEnds(c, report);
}

}  // namespace lantern::lint
