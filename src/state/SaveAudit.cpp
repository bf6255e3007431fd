// Reads a data folder back as the next start does (see SaveAudit.h).
#include "state/SaveAudit.h"

#include <filesystem>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// Looks at the file name alone, so a folder higher in the path with such a name does not count.
bool IsTemporary(const std::filesystem::path& file) {
    return file.filename().string().find(".tmp-") != std::string::npos;
}

bool IsKeptAside(const std::filesystem::path& file) {
    return file.filename().string().find(".damaged") != std::string::npos;
}

}  // namespace

SaveAudit AuditSaves(KeyValueStore& store) {
    SaveAudit audit;
    if (store.openedDamaged())
        audit.faults.push_back("the store could not be read: " + store.path());
    // Has to come before the folder scan and the slot loop, so that both see the state after the
    // repair.
    DataManager::ReconcileSaves(store);
    for (const std::string& dir : {DataDirectory::Path(), DataManager::SaveDirectory()}) {
        std::error_code ec;
        // With the error code, a folder that cannot be opened yields no entries instead of
        // throwing, and adds no fault.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (IsTemporary(entry.path()))
                audit.faults.push_back("temporary file left: " + entry.path().string());
            if (IsKeptAside(entry.path())) audit.keptAside.push_back(entry.path().string());
        }
    }
    // Runs from 0 to kManualSlots inclusive, since slot 0 is the automatic save.
    for (int n = 0; n <= DataManager::kManualSlots; ++n) {
        const bool file = DataDirectory::Exists(DataManager::SlotPath(GameData::kRecordName, n));
        if (file && !store.HasKey(DataManager::SlotKey(n)))
            audit.faults.push_back("slot " + std::to_string(n) + " has a file but no key");
        // A slot whose key holds 0 is not offered, so it is skipped without trying its file.
        if (store.GetInt(DataManager::SlotKey(n)) == 0) continue;
        // A new reader for each slot, so nothing loaded from an earlier slot can show up in this
        // one.
        DataManager reader;
        if (reader.LoadData(reader.gameData, n) != DataManager::SlotRead::Loaded) {
            audit.faults.push_back("slot " + std::to_string(n) + " is offered but cannot be read");
            continue;
        }
        audit.offered.push_back(n);
        // A missing time is a fault only for manual slots, and the slot still counts as offered.
        if (n > 0 && store.GetString(DataManager::SlotTimeKey(n)).empty())
            audit.faults.push_back("slot " + std::to_string(n) + " has no time");
        if (n == 0) audit.slotZero = reader.gameData;
    }
    audit.charter = store.GetInt("Charter");
    return audit;
}

}  // namespace lantern
