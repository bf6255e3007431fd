// Collecting and printing the checker's findings.
#include "lint/Report.h"

namespace lantern::lint {

// The counter rises with each finding added, so errors() needs no walk through the list.
void Report::Error(Kind kind, std::string where, std::optional<int> record, std::string message) {
    findings_.push_back({Severity::Error, kind, std::move(where), record, std::move(message)});
    ++errors_;
}

void Report::Warning(Kind kind, std::string where, std::optional<int> record, std::string message) {
    findings_.push_back({Severity::Warning, kind, std::move(where), record, std::move(message)});
    ++warnings_;
}

void Report::Print(std::ostream& out) const {
    for (const Finding& f : findings_) {
        out << (f.severity == Severity::Error ? "error: " : "warning: ") << f.where;
        // Tests whether a number is present, not its value, so -1 is printed too: "error:
        // DialogGroupData -1: ...".
        if (f.record) out << ' ' << *f.record;
        out << ": " << f.message << '\n';
    }
}

}  // namespace lantern::lint
