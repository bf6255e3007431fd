// The content checker as a whole: reads the tables and assets of one assets folder and runs every
// check over them; the command line around it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "lint/Report.h"

namespace lantern::lint {

// Every finding for the assets folder `assetsDir`. When a table is missing or does not parse,
// the game never leaves its start menu, so only the table and record faults are reported then.
Report RunLint(const std::string& assetsDir);

// `lantern-lint [ASSETS_DIR]` (default "assets"): prints the findings and a summary line to
// `out`; returns 1 when there is an error, 0 when there is none, 2 for a bad command line.
int RunCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace lantern::lint
