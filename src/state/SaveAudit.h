// What the next start of the game finds in its data folder: the store opened and made to agree
// with the slot files (DataManager::ReconcileSaves), then every slot it offers read back. Saving
// writes every file whole and in an order that any stop leaves resumable, so anything listed in
// `faults` is a save the player would lose or could not resume. Used by the save tests and by
// lantern-savecheck, which checks a folder left by a killed game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/GameData.h"

namespace lantern {

class KeyValueStore;

struct SaveAudit {
    // Every way in which the folder would not resume correctly.
    std::vector<std::string> faults;
    // Files the game has kept aside as damaged ("*.damaged"), found before and after the repair.
    std::vector<std::string> keptAside;
    // The pending chapter change ("Charter") as the next start reads it.
    int charter = 0;
    // The slots the start menu offers, 0 the automatic save.
    std::vector<int> offered;
    // The automatic save, when there is one to resume.
    std::optional<GameData> slotZero;
};

// Audits the data folder the data directory stands at now (DataDirectory::Path()) with `store`
// freshly opened from its file. The folder and the store are repaired as the next start would
// repair them; a slot file that cannot be read is kept aside through the current store.
SaveAudit AuditSaves(KeyValueStore& store);

}  // namespace lantern
