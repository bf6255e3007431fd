// Asset folders for the content checker's tests, written into a temporary folder: tables built
// record by record (every key of the table present, "" unless the test sets it), SVG and PNG
// pictures of a given size, clip and template files. `CompleteStory()` writes the smallest story
// the checker has nothing to say about: every puzzle opened from map 1 with everything it needs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lint/Lint.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

// Readable names in test failure messages.
inline std::ostream& operator<<(std::ostream& out, Severity s) {
    return out << (s == Severity::Error ? "error" : "warning");
}
inline std::ostream& operator<<(std::ostream& out, Kind k) {
    static const char* const kNames[] = {
        "Table",   "RecordFault", "Duplicate",  "Reference",  "Shape",          "Sprite",
        "Clip",    "Template",    "Arrival",    "DialogKind", "PuzzleUnopened", "Unreachable",
        "Unused",  "Incomplete",  "OutOfReach", "Facts",      "SwitchFlow",     "Replay",
        "Picture", "Limit",       "Contrast"};
    return out << kNames[static_cast<int>(k)];
}

namespace test {

// Records of the small fixture tables that several cases change.
constexpr int kObject = 1001;  // the object on map 1 that opens puzzle 1
constexpr int kHint = 111;     // a group puzzle 1 plays without waiting for it

// A finding as the tests compare it: everything but the wording.
using Brief = std::tuple<Severity, Kind, std::string, std::optional<int>>;

inline Brief Err(Kind kind, std::string where, std::optional<int> record = std::nullopt) {
    return {Severity::Error, kind, std::move(where), record};
}
inline Brief Warn(Kind kind, std::string where, std::optional<int> record = std::nullopt) {
    return {Severity::Warning, kind, std::move(where), record};
}

inline std::vector<Brief> Briefs(const Report& report) {
    std::vector<Brief> out;
    for (const Finding& f : report.findings())
        out.emplace_back(f.severity, f.kind, f.where, f.record);
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string Text(const Report& report) {
    std::ostringstream out;
    report.Print(out);
    return out.str();
}

class LintFixture : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device random;
        dir = (std::filesystem::temp_directory_path() /
               ("lantern-lint-" + std::to_string(random()) + "-" + std::to_string(random())))
                  .string();
        std::filesystem::create_directories(dir);
        for (const auto& [table, keys] : Keys()) tables[table] = nlohmann::ordered_json::object();
        // The fixture's story is complete: a puzzle written ahead of its content is opened in it
        // like any other, so its mark comes off for the test.
        for (int n = 1; n <= kPuzzleCount; ++n) {
            if (Puzzle(n).awaitsContent.empty()) continue;
            PuzzleFacts unmarked = Puzzle(n);
            unmarked.awaitsContent.clear();
            unmarked_.push_back(std::make_unique<PuzzleFactsOverride>(std::move(unmarked)));
        }
    }
    void TearDown() override {
        unmarked_.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The keys of each table, in reading order.
    static const std::map<std::string, std::vector<std::string>>& Keys() {
        static const std::map<std::string, std::vector<std::string>> keys{
            {"MapData",
             {"mapImageIndex", "leftMap", "rightMap", "switch", "normalEvent", "autoEvent",
              "touchAutoEvent", "playerPos", "playerScale", "mapLeftLimit", "mapRightLimit",
              "mapLightColor", "playerLightColor", "playerLightOuterRadius", "hasFog"}},
            {"MapEventData",
             {"imageIndex",
              "pos",
              "btnIconIndex",
              "dialogGroup",
              "triggerDialogGroup",
              "useItem",
              "switchMap",
              "showPanel",
              "getItem",
              "lostItem",
              "requireSwitch",
              "changeSwitch",
              "fadeIn",
              "fadeOut",
              "stopBGM",
              "playBGM",
              "startLightTwinkle",
              "lightRadiusGradient",
              "lightIntensityGradient",
              "lightType",
              "anim",
              "scenery",
              "miniGame"}},
            {"AutoEventData",
             {"isEmpty", "playerWalk", "dialogGroup", "cameraMove", "getItem", "lostItem",
              "waitTime", "requireSwitch", "changeSwitch", "mapEventMove", "switchMap",
              "mapLightColor", "playerLightColor", "enemyState", "stopBGM", "playBGM", "miniGame"}},
            {"DialogData", {"name", "text", "npcImg", "audio"}},
            {"DialogGroupData",
             {"dialogGroup", "options", "closeOption1", "closeOption2", "closeOption3", "autoEvent",
              "pos", "audio", "isEnforce"}},
            {"ItemData", {"name", "description", "tips", "targetIndex"}},
            {"PageData", {"imageIndex", "autoEvent", "normalEvent", "exitAutoEvent"}},
            {"TipsData", {"tipsImageIndex", "switch"}},
            {"MiniGameTipsData", {"miniGameIndex", "tipsImageIndex", "switch"}},
        };
        return keys;
    }

    // The record `member` of `table`, created with every key "" (required numbers 1, positions
    // 0,0) when new.
    nlohmann::ordered_json& Record(const std::string& table, const std::string& member) {
        auto& t = tables.at(table);
        if (!t.contains(member)) {
            nlohmann::ordered_json record = nlohmann::ordered_json::object();
            for (const std::string& key : Keys().at(table)) record[key] = "";
            for (const char* required :
                 {"mapImageIndex", "imageIndex", "btnIconIndex", "tipsImageIndex", "miniGameIndex"})
                if (record.contains(required)) record[required] = "1";
            if (table == "MapEventData") record["pos"] = "0,0";
            t[member] = record;
        }
        return t[member];
    }
    nlohmann::ordered_json& Record(const std::string& table, int index) {
        return Record(table, std::to_string(index));
    }
    // Appends `n` to the bar list `key` of a record.
    void AddToList(const std::string& table, int index, const std::string& key, int n) {
        auto& value = Record(table, index)[key];
        std::string text = value.get<std::string>();
        value = text.empty() ? std::to_string(n) : text + "|" + std::to_string(n);
    }
    void Erase(const std::string& table, int index) {
        tables.at(table).erase(std::to_string(index));
    }

    void File(const std::string& relative, const std::string& text) {
        auto path = std::filesystem::path(dir) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    void RemoveFile(const std::string& relative) {
        ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(dir) / relative)) << relative;
    }
    void Svg(const std::string& atlas, const std::string& name, int width, int height = 100) {
        File("SpriteAtlas/" + atlas + "/" + name + ".svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                 "\" height=\"" + std::to_string(height) +
                 "\"><rect width=\"10\" height=\"10\"/></svg>");
    }
    // A PNG's signature and header chunk: all the checker reads of it.
    void Png(const std::string& atlas, const std::string& name, unsigned width, unsigned height) {
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (unsigned v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xff);
        bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
        File("SpriteAtlas/" + atlas + "/" + name + ".png", bytes);
    }
    // Clips only need to exist for the checker.
    void Sound(const std::string& name) { File("Audio/SE/" + name + ".wav", ""); }
    void Music(const std::string& name) { File("Audio/BGM/" + name + ".ogg", ""); }
    void Template(const std::string& path, const std::string& text = "{\"name\": \"T\"}") {
        File("Prefabs/" + path + ".json", text);
    }

    // Every puzzle opened by an object on map 1 (the caught scene through the enemy), with its
    // groups, items, maps, clips, pictures and template; one line of dialog serves every group.
    void CompleteStory() {
        Record("DialogData", 1)["name"] = "崇明";
        Record("DialogData", 1)["text"] = "门后有人。";
        auto group = [&](int g) { Record("DialogGroupData", g)["dialogGroup"] = "1"; };
        group(kDeadEndGroup);

        Record("MapData", kFirstMap)["mapImageIndex"] = std::to_string(kWideMap);
        Svg("Map", std::to_string(kWideMap), 4500, 540);
        File("SpriteAtlas/Map/" + std::to_string(kWideMap) + ".json", "{\"pixelsPerUnit\": 50}");
        // The objects' picture, pale all over, stands out from the clear background.
        File("SpriteAtlas/MapEvent/1.svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
             "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/></svg>");
        Svg("Page", "1", 1920, 1080);

        std::set<int> given, taken, read, set{kNewGameSwitch};
        for (int n = 1; n <= kPuzzleCount; ++n) {
            const PuzzleFacts& p = Puzzle(n);
            if (p.awaitsContent.empty())
                read.insert(p.readsSwitches.begin(), p.readsSwitches.end());
            set.insert(p.setsSwitches.begin(), p.setsSwitches.end());
            for (int g : p.awaitedGroups) group(g);
            for (int g : p.otherGroups) group(g);
            given.insert(p.givesItems.begin(), p.givesItems.end());
            taken.insert(p.takesItems.begin(), p.takesItems.end());
            if (p.arrival && p.arrival->map != kFirstMap)
                Record("MapData", p.arrival->map)["mapImageIndex"] = std::to_string(kWideMap);
            for (const std::string& s : p.soundEffects) Sound(s);
            for (const std::string& m : p.music) Music(m);
            Template(PuzzleTemplate(n));
            if (n != kNewGamePuzzle && n != kCaughtPuzzle && n != Puzzle(14).opensPuzzle &&
                p.awaitsContent.empty()) {
                Record("MapEventData", PuzzleObject(n))["miniGame"] = std::to_string(n);
                AddToList("MapData", kFirstMap, "normalEvent", PuzzleObject(n));
            }
        }
        std::set<int> items = given;
        items.insert(taken.begin(), taken.end());
        for (int i : items) {
            Record("ItemData", i)["name"] = "物品" + std::to_string(i);
            Svg("Item", std::to_string(i), 100);
            if (given.count(i)) continue;
            Record("MapEventData", kItemObjects + i)["getItem"] = std::to_string(i);
            AddToList("MapData", kFirstMap, "normalEvent", kItemObjects + i);
        }
        // One object waits on every switch that is set and sets every switch that is read.
        auto pairs = [](const std::set<int>& switches, const char* join) {
            std::string out;
            for (int sw : switches) out += (out.empty() ? "" : "|") + std::to_string(sw) + join;
            return out;
        };
        Record("MapEventData", kSwitchObject)["requireSwitch"] = pairs(set, "");
        Record("MapEventData", kSwitchObject)["changeSwitch"] = pairs(read, ",0");
        AddToList("MapData", kFirstMap, "normalEvent", kSwitchObject);
        Record("AutoEventData", kEnemyEvent)["enemyState"] = "1,5,0";
        AddToList("MapData", kFirstMap, "autoEvent", kEnemyEvent);

        for (const char* s : {kFootstepSound, kNewItemSound, kEnemySound}) Sound(s);
        Music(kMenuMusic);
        for (const char* t : {"MapObject/MapItem", "MapObject/MapFog", "MapObject/DialogItem",
                              "UI/DialogPanel", "UI/NextChapterPanel", "Audio/SE"})
            Template(t);
    }
    // The object on map 1 that opens puzzle `n`.
    static int PuzzleObject(int n) { return 1000 + n; }

    // Writes the tables still in `tables` and runs the checker over the folder.
    Report Lint() {
        WriteTables();
        return RunLint(dir);
    }
    void WriteTables() {
        for (const auto& [table, records] : tables)
            File("Json/" + table + ".json", records.dump(2));
    }

    static constexpr int kWideMap = 100;        // background sprite 90 units wide
    static constexpr int kItemObjects = 2000;   // + item: the object on map 1 that gives it
    static constexpr int kEnemyEvent = 900;     // starts the enemy in state 1 on map 1
    static constexpr int kSwitchObject = 3100;  // on map 1: reads and sets the puzzles' switches

    std::string dir;
    std::vector<std::unique_ptr<PuzzleFactsOverride>> unmarked_;
    std::map<std::string, nlohmann::ordered_json> tables;
};

// One fault written into the complete story, and every finding it must lead to (nothing else).
struct Case {
    std::string name;  // the test's name
    std::function<void(LintFixture&)> change;
    std::vector<Brief> findings;
    std::string fragment = "";  // a piece of the printed report, when the wording matters
};

// Changes for cases: one key of one record; two changes in turn.
inline auto Set(std::string table, int record, std::string key, std::string value) {
    return [=](LintFixture& f) { f.Record(table, record)[key] = value; };
}
inline auto Then(std::function<void(LintFixture&)> first,
                 std::function<void(LintFixture&)> second) {
    return [=](LintFixture& f) {
        first(f);
        second(f);
    };
}

inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class LintCaseTest : public LintFixture, public ::testing::WithParamInterface<Case> {
public:
    void RunCase() {
        const Case& c = GetParam();
        CompleteStory();
        c.change(*this);
        Report report = Lint();
        std::vector<Brief> expected = c.findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Briefs(report), expected) << Text(report);
        if (!c.fragment.empty()) {
            EXPECT_NE(Text(report).find(c.fragment), std::string::npos) << Text(report);
        }
    }
};

}  // namespace test
}  // namespace lantern::lint
