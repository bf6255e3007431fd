// lantern-savecheck: reads a data folder back as the game's next start would (the store made to
// agree with the slot files, every offered slot read) and says what it found, one fact a line:
//   charter N            the pending chapter change
//   offered N...         the slots the start menu offers (0 the automatic save)
//   slot0 MAP X Y        where the automatic save resumes
//   kept-aside FILE      a file the game has kept aside as damaged
//   fault TEXT           something the player would lose or could not resume
// Exit status 0 when there is no fault, 1 when there is one, 2 when the folder cannot be used.
// The folder is repaired as the next start would repair it: give it a copy to keep the original.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "state/SaveAudit.h"

using namespace lantern;

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: lantern-savecheck DATA_DIR\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[1], ec) || !DataDirectory::Init(argv[1])) {
        std::fprintf(stderr, "lantern-savecheck: %s is not a data folder\n", argv[1]);
        return 2;
    }
    KeyValueStore store(DataDirectory::Path() + "/prefs.json");
    KeyValueStore::SetCurrent(&store);
    const SaveAudit audit = AuditSaves(store);
    std::printf("charter %d\n", audit.charter);
    std::printf("offered");
    for (int slot : audit.offered) std::printf(" %d", slot);
    std::printf("\n");
    if (audit.slotZero)
        std::printf("slot0 %d %g %g\n", audit.slotZero->currentMapIndex,
                    double(audit.slotZero->playerPos.x), double(audit.slotZero->playerPos.y));
    for (const std::string& file : audit.keptAside) std::printf("kept-aside %s\n", file.c_str());
    for (const std::string& fault : audit.faults) std::printf("fault %s\n", fault.c_str());
    return audit.faults.empty() ? 0 : 1;
}
