// Fuzz target: a save slot's bytes read as a load reads them (stream, record, consistency), and a
// record that reads is written and read back to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/storage/Nrbf.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string json, error;
    if (!lantern::Nrbf::ReadString(std::vector<std::uint8_t>(data, data + size), json, error))
        return 0;
    lantern::GameData record;
    if (!lantern::FromJsonOverwrite(json, record, &error) || !lantern::IsConsistent(record, error))
        return 0;
    lantern::GameData back;
    if (!lantern::FromJsonOverwrite(lantern::ToJson(record), back, &error) || !(back == record))
        std::abort();
    return 0;
}
