// The checker's table reading: ParseTable and ReadRecord of the game's loader, record by record.
#include "lint/ContentLoad.h"

#include <set>

namespace lantern::lint {

namespace {

// ReadTable turns one JSON table into a list of records and reports what goes wrong on the way;
// LoadContent runs it once for each content table. A table that is missing or does not parse
// yields one Kind::Table error and leaves its list as it was, and RunLint looks for that kind
// before it starts the checks that need records. A fault inside a single record is only a
// RecordFault, and reading goes on with the next member.
template <class Record>
void ReadTable(const AssetFolder& assets, const ContentTable& table, std::vector<Record>& list,
               Report& report) {
    const std::string file = "Json/" + std::string(table.name) + ".json";
    auto text = assets.TableText(table.name);
    if (!text) {
        report.Error(Kind::Table, table.name, std::nullopt,
                     "table missing (" + file + "); the game stops loading its tables here");
        return;
    }
    std::string error;
    auto document = tables::ParseTable(text, error);
    if (!document) {
        report.Error(Kind::Table, table.name, std::nullopt,
                     "table cannot be read (" + file + ": " + error +
                         "); the game stops loading its tables here");
        return;
    }
    // The game's loop over the members (tables::ReadRecords), kept here so that the reason for
    // each fault can be reported next to the game's own message.
    std::set<int> seen;
    for (auto it = document->begin(); it != document->end(); ++it) {
        Record record;
        try {
            // The number is parsed before the fields so that the message below can name the record
            // when a field throws. If the key itself throws, the index keeps its default and no
            // field is read.
            record.index = tables::ParseRecordIndex(it.key());
            tables::ReadRecord(it.value(), record);
        } catch (const std::exception& e) {
            report.Error(Kind::RecordFault, table.name, record.index,
                         std::string(table.errorMessage) + std::to_string(record.index) +
                             " (member \"" + it.key() + "\": " + e.what() + ")");
        }
        if (!seen.insert(record.index).second)
            report.Warning(Kind::Duplicate, table.name, record.index,
                           "number used by an earlier record; lookups only find the first");
        // Faulty and repeated records are kept too, a faulty one with whatever was read before the
        // throw, so that references to its number still resolve in the later checks.
        list.push_back(std::move(record));
    }
}

}  // namespace

void LoadContent(const AssetFolder& assets, ResManager& content, Report& report) {
    // The record type is deduced from the list alone, so the compiler does not notice a table
    // paired with the wrong list.
    ReadTable(assets, tables::kMapData, content.mapList, report);
    ReadTable(assets, tables::kMapEventData, content.mapEventList, report);
    ReadTable(assets, tables::kDialogData, content.dialogList, report);
    ReadTable(assets, tables::kDialogGroupData, content.dialogGroupList, report);
    ReadTable(assets, tables::kAutoEventData, content.autoEventList, report);
    ReadTable(assets, tables::kItemData, content.itemList, report);
    ReadTable(assets, tables::kPageData, content.pageList, report);
    ReadTable(assets, tables::kTipsData, content.tipsList, report);
    ReadTable(assets, tables::kMiniGameTipsData, content.miniGameTipsList, report);
}

}  // namespace lantern::lint
