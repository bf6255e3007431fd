// The nine content tables: their names, error messages and record readers, and the
// reading of one table's text into its list.
//
// A table is one JSON object; each member is one record, named by the record's `index` and holding
// the record's keys. Every value is read as text (a JSON string gives its characters, a number its
// decimal form, null empty text) and then interpreted by the key's form (content/TableForms.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentRecords.h"

namespace lantern {

// Name of a table (its resource is "Json/" + name) and the message logged, followed directly by
// the record's index, for each faulty record.
struct ContentTable {
    const char* name;
    const char* errorMessage;
};

namespace tables {

inline constexpr ContentTable kMapData{"MapData", "地图事件Json出错 编号"};
inline constexpr ContentTable kMapEventData{"MapEventData", "主动事件Json出错 编号"};
inline constexpr ContentTable kDialogData{"DialogData", "对话Json出错 编号"};
inline constexpr ContentTable kDialogGroupData{"DialogGroupData", "对话组Json出错 编号"};
inline constexpr ContentTable kAutoEventData{"AutoEventData", "自动事件Json出错 编号"};
inline constexpr ContentTable kItemData{"ItemData", "道具Json出错 编号"};
inline constexpr ContentTable kPageData{"PageData", "子页面Json出错 编号"};
inline constexpr ContentTable kTipsData{"TipsData", "提示Json出错 编号"};
inline constexpr ContentTable kMiniGameTipsData{"MiniGameTipsData", "提示Json出错 编号"};

// Readers of one record's keys, in the table's reading order. `record` is the member's value (a
// JSON object); `out` already holds the index. They throw ContentError at the first fault (a
// missing key, a value that does not have its form), leaving the fields read so far in `out`.
void ReadRecord(const nlohmann::ordered_json& record, MapData& out);
void ReadRecord(const nlohmann::ordered_json& record, MapEventData& out);
void ReadRecord(const nlohmann::ordered_json& record, DialogData& out);
void ReadRecord(const nlohmann::ordered_json& record, DialogGroup& out);
void ReadRecord(const nlohmann::ordered_json& record, AutoEventData& out);
void ReadRecord(const nlohmann::ordered_json& record, ItemData& out);
void ReadRecord(const nlohmann::ordered_json& record, PageData& out);
void ReadRecord(const nlohmann::ordered_json& record, TipsData& out);
void ReadRecord(const nlohmann::ordered_json& record, MiniGameTipsData& out);

// A value as the tables read it: a string's characters, a number's decimal form, "" for null.
std::string ValueText(const nlohmann::ordered_json& value);

// How deeply a table's values may nest (a record is at level 2); deeper content is refused
// rather than read, so it cannot exhaust the stack of whatever walks it.
constexpr std::size_t kMaxTableDepth = 64;

// Parses a table's text as a JSON object of objects, in time linear in its length. On a missing
// text, a parse error, a value nested deeper than kMaxTableDepth or a document that is not an
// object of objects, returns nothing and describes the fault in `error` (with the record and
// field for a value nested too deep).
std::optional<nlohmann::ordered_json> ParseTable(const std::optional<std::string>& text,
                                                 std::string& error);

// Step 3 and 4 of the table loader, for a parsed table: one record per member in document order;
// a faulty record is told to `onFault` with its index and kept with the fields read before the
// fault. Appends to `list`.
template <class Record, class OnFault>
void ReadRecords(const nlohmann::ordered_json& document, std::vector<Record>& list,
                 OnFault onFault);
// The same, logging each faulty record (`table.errorMessage` + index).
template <class Record>
void ReadRecords(const nlohmann::ordered_json& document, const ContentTable& table,
                 std::vector<Record>& list);

// Helpers of ReadRecords: the faulty-record log line (as logged, and logging it), and a member
// name read as an index.
std::string RecordFaultLine(const ContentTable& table, int index);
void LogRecordFault(const ContentTable& table, int index);
int ParseRecordIndex(const std::string& memberName);

template <class Record, class OnFault>
void ReadRecords(const nlohmann::ordered_json& document, std::vector<Record>& list,
                 OnFault onFault) {
    list.reserve(list.size() + document.size());
    for (auto it = document.begin(); it != document.end(); ++it) {
        Record record;
        try {
            record.index = ParseRecordIndex(it.key());
            ReadRecord(it.value(), record);
        } catch (const std::exception&) {
            onFault(record.index);
        }
        list.push_back(std::move(record));
    }
}

template <class Record>
void ReadRecords(const nlohmann::ordered_json& document, const ContentTable& table,
                 std::vector<Record>& list) {
    ReadRecords(document, list, [&](int index) { LogRecordFault(table, index); });
}

}  // namespace tables
}  // namespace lantern
