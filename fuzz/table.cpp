// Fuzz target: a content table's text through the loader's parse and every table's record reader.
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentRecords.h"
#include "content/ContentTables.h"
#include "platform/core/Log.h"

namespace {

// Parses the input once as a table and, when that succeeds, hands the same document to the reader
// of each record type listed below, so a single input exercises them all. Every read fills a fresh
// list that is then dropped.
template <class Record>
void Read(const nlohmann::ordered_json& document, const lantern::ContentTable& table) {
    std::vector<Record> list;
    lantern::tables::ReadRecords(document, table, list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    // The comma expression turns logging off while the static is initialised, so it happens once
    // and not for every input.
    static const bool quiet = (Log::SetStderr(false), true);
    (void)quiet;
    std::string error;
    auto document =
        tables::ParseTable(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!document) return 0;
    Read<MapData>(*document, tables::kMapData);
    Read<MapEventData>(*document, tables::kMapEventData);
    Read<DialogData>(*document, tables::kDialogData);
    Read<DialogGroup>(*document, tables::kDialogGroupData);
    Read<AutoEventData>(*document, tables::kAutoEventData);
    Read<ItemData>(*document, tables::kItemData);
    Read<PageData>(*document, tables::kPageData);
    Read<TipsData>(*document, tables::kTipsData);
    Read<MiniGameTipsData>(*document, tables::kMiniGameTipsData);
    return 0;
}
