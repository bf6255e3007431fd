// What the content checker found: errors (the game would stall, show a placeholder or lose part of
// the story) and warnings (what may be intended, such as a record nothing uses), each with the
// table (or puzzle) and record number it is about.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lantern::lint {

enum class Severity { Error, Warning };

// What kind of fault a finding is, so that readers (and tests) can tell them apart without
// parsing the message.
enum class Kind {
    Table,           // a table that is missing or does not parse
    RecordFault,     // a record the game's loader rejects
    Duplicate,       // a record number used twice in one table
    Reference,       // a number that names no record (or a puzzle outside 1-43)
    Shape,           // a value the loader accepts but the game cannot use (counts, colours, states)
    Sprite,          // a picture that does not exist
    Clip,            // a music or sound clip that does not exist
    Template,        // an object template that does not exist or does not parse
    Arrival,         // a position where the player arrives outside the map's walkable width
    DialogKind,      // a dialog group a puzzle waits on that is a bubble or a sound cue
    PuzzleUnopened,  // a puzzle that nothing opens
    Unreachable,     // a map that cannot be reached from map 1
    Unused,          // a record that nothing uses
    Incomplete,      // a record that is present but empty, or an asset whose size cannot be read
    OutOfReach,      // a map object that stands wholly behind a walking limit that holds with it
    Facts,           // a puzzle's facts file that cannot be read as it should
    SwitchFlow,      // a switch read that nothing sets, or set that nothing reads
    Replay,          // a chapter's end that resuming its save would play again
    Picture,   // an SVG the game will not draw: not well-formed, or declaring too large a size
    Limit,     // a template or scene file past a limit: nested too deep, a number out of range
    Contrast,  // an object to use that hardly stands out from the background behind it
};

struct Finding {
    Severity severity;
    Kind kind;
    std::string where;          // table name ("MapData") or "puzzle"
    std::optional<int> record;  // record (or puzzle) number, when the finding is about one
    std::string message;
};

class Report {
public:
    void Error(Kind kind, std::string where, std::optional<int> record, std::string message);
    void Warning(Kind kind, std::string where, std::optional<int> record, std::string message);

    const std::vector<Finding>& findings() const { return findings_; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

    // One line per finding: "error: MapEventData 12: ..." (no number when there is no record).
    void Print(std::ostream& out) const;

private:
    std::vector<Finding> findings_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace lantern::lint
