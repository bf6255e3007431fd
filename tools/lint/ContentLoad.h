// Reading the nine content tables for the checker with the game's own record readers, so that a
// record the game rejects is reported with the message the game logs for it.
#pragma once

#include "content/ResManager.h"
#include "lint/AssetFolder.h"
#include "lint/Report.h"

namespace lantern::lint {

// Fills the lists of `content` from the tables in `assets` and reports every table that is missing
// or does not parse, every record the loader rejects (its table's message and number, then the
// reason) and every record number used twice in a table. Unlike the game, a bad table does not
// stop the reading of the ones after it, so one run reports everything.
void LoadContent(const AssetFolder& assets, ResManager& content, Report& report);

}  // namespace lantern::lint
