// Where the player arrives on each map, whether he can reach the objects behind its walking
// limits, and which maps the story can reach from map 1.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "lint/Checks.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

namespace {

// The player stands this many units (times the map's player scale) inside each end of the
// background picture.
constexpr float kEdgeMargin = 1.7f;
// Positions are written with two decimals; a rounding difference is no fault.
constexpr float kTolerance = 1e-3f;

// One place where a player is put down. The map he lands on is not stored here but is the key of
// the collected map, while where and record name the record a finding is filed under: a
// "switchMap" of object 12 that leads to map 3 is listed under 3 and reported against object 12.
// Only x is kept, because the walkable width is a horizontal range.
struct Arrival {
    float x;
    const char* where;          // the record that puts the player there
    std::optional<int> record;  // ...and its number
    std::string how;            // "\"switchMap\"", "puzzle 3 when it is solved", ...
};

// Every arrival, grouped by target map.
std::map<int, std::vector<Arrival>> CollectArrivals(const LintContext& context) {
    const ResManager& c = context.content;
    std::map<int, std::vector<Arrival>> arrivals;
    for (const MapData& m : c.mapList)
        for (std::size_t i = 0; i < m.playerPos.size(); ++i)
            arrivals[m.index].push_back({m.playerPos[i].x, tables::kMapData.name, m.index,
                                         "\"playerPos\" entry " + std::to_string(i) +
                                             (i == 0   ? " (arriving from the left)"
                                              : i == 1 ? " (arriving from the right)"
                                                       : "")});
    for (const MapEventData& m : c.mapEventList)
        for (const auto& [map, pos] : m.switchMap)
            arrivals[map].push_back({pos.x, tables::kMapEventData.name, m.index, "\"switchMap\""});
    for (const AutoEventData& e : c.autoEventList)
        for (const auto& [map, pos] : e.switchMap)
            arrivals[map].push_back({pos.x, tables::kAutoEventData.name, e.index, "\"switchMap\""});
    // Puzzle arrivals come from the checker's puzzle facts and not from a table, so a finding is
    // filed under the map he arrives on, and its text names the puzzle. Puzzles that nothing opens
    // are left out.
    for (int n : context.openedPuzzles)
        if (const auto& fixed = Puzzle(n).arrival)
            arrivals[fixed->map].push_back({fixed->x, tables::kMapData.name, fixed->map,
                                            "puzzle " + std::to_string(n) + " " + fixed->when});
    return arrivals;
}

}  // namespace

void CheckArrivals(const LintContext& context, Report& report) {
    const ResManager& c = context.content;
    auto arrivals = CollectArrivals(context);
    for (const MapData& m : c.mapList) {
        // FindByIndex returns the first record with a number, so a different address means that
        // this one is a later repeat, which lookups never reach.
        if (ResManager::FindByIndex(c.mapList, m.index) != &m) continue;  // a duplicate
        const std::string sprite = std::to_string(m.mapImageIndex);
        auto width = context.assets.SpriteWidth("Map", sprite);
        if (!width) {
            // A background that exists but has no readable size gets a warning here; one that does
            // not exist is passed over without a finding from this check.
            if (context.assets.SpriteExists("Map", sprite))
                report.Warning(Kind::Incomplete, tables::kMapData.name, m.index,
                               "the size of background Map/" + sprite +
                                   " cannot be read; its arrival positions are not checked");
            continue;
        }
        const float margin = kEdgeMargin * m.playerScale.x;
        // The picture is taken as centred on x 0, so one limit serves both sides. A background 20
        // units wide at player scale 1 has a margin of 1.7 and a limit of 8.3: x may run from -8.3
        // to 8.3, and 8.31 is reported.
        const float limit = *width / 2.0f - margin;
        const std::string size =
            "background " + Num(*width) + " units wide, player scale " + Num(m.playerScale.x);
        // A 3 unit background at scale 1 gives 1.5 - 1.7 = -0.2, and the message asks for 3.4. The
        // map gets this one error, since otherwise each arrival on it would fail as well. A limit
        // of exactly 0 passes and leaves x 0 as the one place to stand.
        if (limit < 0.0f) {
            report.Error(Kind::Arrival, tables::kMapData.name, m.index,
                         "the map has no walkable width (" + size + "; it needs at least " +
                             Num(2.0f * margin) + ")");
            continue;
        }
        for (const Arrival& a : arrivals[m.index])
            if (std::abs(a.x) > limit + kTolerance)
                report.Error(Kind::Arrival, a.where, a.record,
                             a.how + " puts the player at x " + Num(a.x) + " on map " +
                                 std::to_string(m.index) + ", outside its walkable width " +
                                 Num(-limit) + " to " + Num(limit) + " (" + size + ")");
    }
}

namespace {

// The player's collision box is 0.8 units wide and 2.3 tall, its middle 0.05 below his position,
// at player scale 1 (Prefabs/World/Player.json); an object reacts to him while the box overlaps
// its picture.
constexpr float kPlayerHalfWidth = 0.4f;
constexpr float kPlayerHalfHeight = 1.15f;
constexpr float kPlayerBoxDrop = 0.05f;

// Every switch a limit needs is one the object needs too: wherever the object is there, so is the
// limit. An object that can be there without the limit may be meant to be used after it is gone.
bool HoldsWith(const SwitchList& limit, const SwitchList& object) {
    // A limit without switches holds with every object, as all_of is true for an empty list. A
    // limit needing 4 holds with an object needing 4 and 7; a limit needing 4 and 9 does not.
    return std::all_of(limit.begin(), limit.end(), [&](int s) {
        return std::find(object.begin(), object.end(), s) != object.end();
    });
}

}  // namespace

void CheckReach(const LintContext& context, Report& report) {
    const ResManager& c = context.content;
    for (const MapData& m : c.mapList) {
        if (ResManager::FindByIndex(c.mapList, m.index) != &m) continue;  // a duplicate
        // The limits hold the player's middle, so his box reaches half its width past them.
        const float reach = kPlayerHalfWidth * m.playerScale.x;
        // He walks on the line of his arrivals (0, 0 when the map names none).
        std::optional<std::pair<float, float>> box;
        if (!m.playerPos.empty()) {
            // Only the first arrival's y is used for the line. With y -1 at scale 1 the middle is
            // -1.05 and the box spans -2.2 to 0.1.
            const float middle = m.playerPos.front().y - kPlayerBoxDrop * m.playerScale.y;
            const float half = kPlayerHalfHeight * m.playerScale.y;
            box = std::pair(middle - half, middle + half);
        }
        for (int n : m.normalEvent) {
            const MapEventData* o = ResManager::FindByIndex(c.mapEventList, n);
            // Objects without a button icon are not ones he uses, so being out of reach is no
            // fault for them.
            if (!o || o->btnIconIndex == 0) continue;
            const auto size = context.assets.SpriteSize("MapEvent", std::to_string(o->imageIndex));
            if (!size) continue;
            const float bottom = o->pos.y - size->y / 2.0f;
            const float top = o->pos.y + size->y / 2.0f;
            // A picture that merely touches the edge of the box, to within the tolerance, counts
            // as out of reach, because reacting needs an overlap. Without a box this test is
            // skipped, but the side limits below are still checked.
            if (box && (bottom >= box->second - kTolerance || top <= box->first + kTolerance))
                report.Error(Kind::OutOfReach, tables::kMapEventData.name, o->index,
                             "hangs at y " + Num(bottom) + " to " + Num(top) + " on map " +
                                 std::to_string(m.index) + ", " +
                                 (bottom >= box->second - kTolerance ? "above" : "below") +
                                 " the player's reach (his box spans y " + Num(box->first) +
                                 " to " + Num(box->second) + ")");
            const float left = o->pos.x - size->x / 2.0f;
            const float right = o->pos.x + size->x / 2.0f;
            // Only the first entry of a limit list is looked at. With a right limit of 5 at scale
            // 1 the box reaches 5.4, so an object whose left edge is at 5.4 is reported and one at
            // 5.3 is not; the left side mirrors this.
            auto check = [&](const OrderedMap<float, SwitchList>& limit, bool rightSide) {
                if (limit.empty()) return;
                const auto& [x, switches] = limit.front();
                if (!HoldsWith(switches, o->requireSwitch)) return;
                const bool beyond =
                    rightSide ? x + reach <= left + kTolerance : x - reach >= right - kTolerance;
                if (!beyond) return;
                report.Error(Kind::OutOfReach, tables::kMapEventData.name, o->index,
                             "stands at x " + Num(left) + " to " + Num(right) + " on map " +
                                 std::to_string(m.index) +
                                 ", out of the player's reach behind the " +
                                 (rightSide ? "right" : "left") + " limit " + Num(x) +
                                 " that holds whenever the object is there (he reaches " +
                                 Num(reach) + " past it)");
            };
            check(m.mapRightLimit, true);
            check(m.mapLeftLimit, false);
        }
    }
}

namespace {

// A walk over everything the story can run once it is on a map: the map's objects, sequences and
// trigger strips, the groups, pages and puzzles they start, and so on. Maps found on the way are
// reachable.
class StoryWalk {
public:
    explicit StoryWalk(const ResManager& content) : c_(content) {}

    // A breadth-first walk from the first map and the puzzle that starts a new game. Switch
    // conditions are not looked at, so a map counts as reachable even if the way to it depends on
    // a switch; what is reported has no chain of records leading to it at all.
    std::set<int> ReachableMaps() {
        VisitMap(kFirstMap);
        VisitPuzzle(kNewGamePuzzle);
        while (!pending_.empty()) {
            // The pair is copied out, not bound by reference, because pop_front destroys the
            // element.
            auto [kind, n] = pending_.front();
            pending_.pop_front();
            Expand(kind, n);
        }
        return maps_;
    }

private:
    // The kind is part of a node's identity, since object 5 and group 5 are different records.
    enum class Node { Map, Object, Event, Group, Page, Puzzle };

    // Number 0 means no link. A node is marked as seen when it is queued, not when it is expanded,
    // so each is expanded once and loops end: map 2 naming map 1 as its left neighbour adds
    // nothing when map 1 led there.
    void Add(Node kind, int n) {
        if (n == 0 || !seen_.insert({kind, n}).second) return;
        pending_.push_back({kind, n});
    }
    void VisitMap(int n) { Add(Node::Map, n); }
    void VisitPuzzle(int n) {
        // Keeps numbers without puzzle facts out of the queue, as Expand looks the facts up
        // without a check of its own.
        if (n >= 1 && n <= kPuzzleCount) Add(Node::Puzzle, n);
    }
    void Events(const std::vector<int>& list) {
        for (int n : list) Add(Node::Event, n);
    }
    void Objects(const std::vector<int>& list) {
        for (int n : list) Add(Node::Object, n);
    }

    // Only queues what the node leads to and never recurses, so long chains do not deepen the
    // stack. A number without a record leads nowhere.
    void Expand(Node kind, int n) {
        switch (kind) {
            case Node::Map:
                if (const MapData* m = c_.GetMapData(n)) {
                    // Recorded only once the record is found, so a link to a map that does not
                    // exist adds nothing to the result.
                    maps_.insert(n);
                    Objects(m->normalEvent);
                    Events(m->autoEvent);
                    for (const TriggerStrip& strip : m->touchAutoEvent) Events(strip.autoEvent);
                    VisitMap(m->leftMap);
                    VisitMap(m->rightMap);
                    // An edge without a neighbour plays the dead-end remark, whose group can lead
                    // on like any other.
                    if (m->leftMap == 0 || m->rightMap == 0) Add(Node::Group, kDeadEndGroup);
                }
                break;
            case Node::Object:
                if (const MapEventData* m = c_.GetMapEventData(n)) {
                    Add(Node::Group, m->dialogGroupIndex);
                    Add(Node::Group, m->triggerDialogGroupIndex);
                    Add(Node::Page, m->showPanelIndex);
                    VisitPuzzle(m->miniGameIndex);
                    for (const auto& [map, pos] : m->switchMap) VisitMap(map);
                }
                break;
            case Node::Event:
                if (const AutoEventData* e = c_.GetAutoEventData(n)) {
                    Add(Node::Group, e->dialogGroupIndex);
                    VisitPuzzle(e->miniGameIndex);
                    for (const auto& [map, pos] : e->switchMap) VisitMap(map);
                    // An enemy put into state 1 can catch the player, which opens a puzzle with no
                    // number in the event itself.
                    for (const auto& [state, pos] : e->enemyState)
                        if (state == 1) VisitPuzzle(kCaughtPuzzle);
                }
                break;
            case Node::Group:
                if (const DialogGroup* g = c_.GetDialogGroup(n)) {
                    Events(g->autoEvent);
                    for (const DialogOptionData& o : g->dialogOptionsList)
                        Add(Node::Group, o.nextIndex);
                }
                break;
            case Node::Page:
                if (const PageData* p = c_.GetPageData(n)) {
                    Events(p->autoEvent);
                    Objects(p->normalEvent);
                    Events(p->exitAutoEvent);
                }
                break;
            case Node::Puzzle: {
                const PuzzleFacts& p = Puzzle(n);
                // Both kinds of group are followed alike, as either can start events that change
                // the map.
                for (int g : p.awaitedGroups) Add(Node::Group, g);
                for (int g : p.otherGroups) Add(Node::Group, g);
                if (p.arrival) VisitMap(p.arrival->map);
                VisitPuzzle(p.opensPuzzle);
                break;
            }
        }
    }

    const ResManager& c_;
    std::set<std::pair<Node, int>> seen_;
    std::deque<std::pair<Node, int>> pending_;
    std::set<int> maps_;
};

}  // namespace

void CheckReachability(const LintContext& context, Report& report) {
    const ResManager& c = context.content;
    // Without this record the walk would lose its main starting point and blame the other maps for
    // it, so one error stands for them all.
    if (!c.GetMapData(kFirstMap)) {
        report.Error(Kind::Reference, tables::kMapData.name, kFirstMap,
                     "missing: every new game begins on map 1");
        return;
    }
    std::set<int> reachable = StoryWalk(c).ReachableMaps();
    for (const MapData& m : c.mapList)
        if (!reachable.count(m.index))
            report.Error(Kind::Unreachable, tables::kMapData.name, m.index,
                         "cannot be reached from map 1 through neighbours (\"leftMap\", "
                         "\"rightMap\") and map changes");
}

}  // namespace lantern::lint
