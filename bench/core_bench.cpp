// The game core at start-up and on saving: reading all nine content tables into their lists (the
// loader's own reading, without the pacing between tables), and the automatic save SaveGame(0)
// with 1,000 switches, including the atomic write of the file.
//
// Table sets: the small test fixture, a generated set of the size of the finished game and one ten
// times as large (written to a temporary assets folder, every record in the forms the loader
// reads, checked to load without a fault before timing), and the shipped tables of assets/Json/
// once all nine exist. Each iteration reads the table files (from the page cache after the
// first), parses them and fills the lists.
//
//   build-<name>/core_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ResManager.h"
#include "platform/app/Engine.h"
#include "platform/co/Scheduler.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "state/DataManager.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// File names of the tables, without folder or ".json", for the two helpers that look at the files
// themselves: HasAllTables and TableBytes. TableGenerator::Write and ReadAllTables name the tables
// on their own, so a name added here alone would be expected on disk but neither generated nor
// read.
constexpr std::array<const char*, 9> kTables = {
    "MapData",  "MapEventData", "DialogData", "DialogGroupData",  "AutoEventData",
    "ItemData", "PageData",     "TipsData",   "MiniGameTipsData",
};

// How many records of each table the finished game is expected to have.
struct TableSizes {
    // The generator repeats several of these counts as literals: Int(1, 150) for maps, Int(1,
    // 1200) for dialog groups, 1001 to 2500 for the 1,500 map events, 2001 to 2800 for the 800
    // automatic events. A default changed here has to be changed there too, or the references no
    // longer span the table.
    int maps = 150;
    int mapEvents = 1500;
    int autoEvents = 800;
    int dialogs = 4000;
    int dialogGroups = 1200;
    int items = 60;
    int pages = 40;
    int tips = 40;
    int miniGameTips = 43;

    // Every table `factor` times as large.
    TableSizes Times(int factor) const {
        // Works on a copy, so the set it is called on keeps its size and main can use both. A new
        // count must also join the pointer list, or it stays at its single size in the tenfold
        // set.
        TableSizes t = *this;
        for (int* n : {&t.maps, &t.mapEvents, &t.autoEvents, &t.dialogs, &t.dialogGroups, &t.items,
                       &t.pages, &t.tips, &t.miniGameTips})
            *n *= factor;
        return t;
    }
    // The first term is cast so that the whole sum is done in std::size_t. With the defaults it is
    // 7,833, and 78,330 for the tenfold set; CheckLoadsCleanly compares it with what was really
    // loaded.
    std::size_t Records() const {
        return std::size_t(maps) + mapEvents + dialogs + dialogGroups + autoEvents + items + pages +
               tips + miniGameTips;
    }
};

// The two random numbers keep apart the folders of different runs and the two that main asks for
// under the same prefix. create_directories accepts a folder that already exists, so nothing but
// the name makes the folder new.
fs::path NewTemporaryDir(const std::string& prefix) {
    std::random_device random;
    fs::path dir = fs::temp_directory_path() /
                   (prefix + std::to_string(random()) + "-" + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

// Writes a set of the nine tables of the given size, with values in every form the loader reads,
// and about as many empty values as hand-written tables have.
class TableGenerator {
public:
    explicit TableGenerator(const TableSizes& sizes) : sizes_(sizes) {}

    void Write(const fs::path& assets) {
        // The stream in Save creates files but no folders, so Json has to exist before the first
        // table is written.
        fs::create_directories(assets / "Json");
        Save(assets, "MapData", Table(sizes_.maps, 1, [this](int i) { return Map(i); }));
        // The key ranges must agree with the references drawn elsewhere: map events start at 1001
        // and automatic events at 2001, the others at 1. A tenfold set only extends each range
        // upwards, so references made for the normal size still find their records.
        Save(assets, "MapEventData",
             Table(sizes_.mapEvents, 1001, [this](int) { return MapEvent(); }));
        Save(assets, "DialogData", Table(sizes_.dialogs, 1, [this](int) { return Dialog(); }));
        Save(assets, "DialogGroupData",
             Table(sizes_.dialogGroups, 1, [this](int) { return DialogGroup(); }));
        Save(assets, "AutoEventData",
             Table(sizes_.autoEvents, 2001, [this](int) { return AutoEvent(); }));
        Save(assets, "ItemData", Table(sizes_.items, 1, [this](int) { return Item(); }));
        Save(assets, "PageData", Table(sizes_.pages, 1, [this](int) { return Page(); }));
        Save(assets, "TipsData", Table(sizes_.tips, 1, [this](int) { return Tips(); }));
        Save(assets, "MiniGameTipsData",
             Table(sizes_.miniGameTips, 1, [this](int i) { return MiniGameTips(i); }));
    }

private:
    template <class Make>
    static ordered_json Table(int count, int firstIndex, Make make) {
        // An ordered_json object keeps the keys in the order they were added. The default json
        // type would sort them as text, with "10" before "2".
        ordered_json table = ordered_json::object();
        // The maker gets the position from 0, not the key: the first map event has i = 0 and key
        // "1001". Map and MiniGameTips, which use i, rebuild their key as i + 1 and so depend on a
        // first index of 1.
        for (int i = 0; i < count; ++i) table[std::to_string(firstIndex + i)] = make(i);
        return table;
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement.
    // dump throws on text that is not valid UTF-8, which is why Chinese() cuts only between whole
    // characters.
    static void Save(const fs::path& assets, const char* name, const ordered_json& table) {
        std::ofstream(assets / "Json" / (std::string(name) + ".json"), std::ios::binary)
            << table.dump(4);
    }

    // Both ends are included, so an array of five is indexed with Between(0, 4).
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The text is built before the chance is drawn, so its random draws are used up even when the
    // field comes out empty.
    std::string Maybe(double p, const std::string& text) { return Chance(p) ? text : ""; }
    std::string Int(int lo, int hi) { return std::to_string(Between(lo, hi)); }
    // The digit is appended to the whole part, so the value can pass either bound by up to 0.9:
    // Number(0, 1) reaches 1.9 and Number(-12, 12) runs from -12.9 to 12.9. Values between -1 and
    // 0 do not occur, since a whole part of 0 carries no sign.
    std::string Number(int lo, int hi) {
        return std::to_string(Between(lo, hi)) + "." + std::to_string(Between(0, 9));
    }
    // Two numbers joined by a comma, such as "-3.4,2.0". MapTarget and the enemyState field wrap
    // the same form in brackets after an index.
    std::string Position() { return Number(-12, 12) + "," + Number(-4, 4); }
    std::string Colour() {
        static const char* kColours[] = {"FFCC88", "3A4A6B", "000000", "C9A86A", "8899AA"};
        // The upper bound is the last index of the array above and has to follow its length.
        return kColours[Between(0, 4)];
    }
    std::string Switch() { return Int(1, 1000); }
    // Distinct switches, as switch-pair lists must be.
    std::string SwitchPairs(int count) {
        std::string out;
        // Each step is at least 1, so the numbers rise and none repeats. A start of 40 with steps
        // of 3 and 5 gives, for instance, "43,1|48,0". Three pairs from a start of 900 end at 927
        // at the latest, inside the 1 to 1000 that Switch() draws from.
        int next = Between(1, 900);
        for (int i = 0; i < count; ++i) {
            next += Between(1, 9);
            if (i) out += '|';
            out += std::to_string(next) + "," + Int(0, 1);
        }
        return out;
    }
    // A count of 0 gives an empty string, which Map uses for maps without events. Values are drawn
    // independently, so one may appear twice in a list, unlike in SwitchPairs.
    std::string IntList(int count, int lo, int hi) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            if (i) out += '|';
            out += Int(lo, hi);
        }
        return out;
    }
    // Parts are separated by commas here, not by '|' as in IntList, because they are the
    // components of one value: NumberList(3) gives something like "1.5,0.2,4.9".
    std::string NumberList(int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            if (i) out += ',';
            out += Number(0, 5);
        }
        return out;
    }
    // An index followed by a position in brackets, such as "12(-3.4,2.0)".
    std::string MapTarget() { return Int(1, 150) + "(" + Position() + ")"; }
    // Story-like text: CJK characters only (three UTF-8 bytes each), a comma every twelve.
    std::string Chinese(int characters) {
        static const std::string kPool =
            "灯影夜村口老人孩子门窗纸墨烛火河桥井水风雨月山路屋庙钟声回头不许提着走过听见看见"
            "他她我你们的了在是有一这那里外上下前后左右慢快冷热红白黑旧新远近轻重开关";
        // The size is in bytes, so a third of it is the number of characters. This holds only
        // while each character of the pool takes three bytes; one of another length would shift
        // all cuts after it and leave broken UTF-8.
        const int poolSize = static_cast<int>(kPool.size() / 3);
        std::string text;
        for (int i = 0; i < characters; ++i) {
            text += kPool.substr(std::size_t(Between(0, poolSize - 1)) * 3, 3);
            // A comma follows the 12th, 24th and 36th character and comes on top of the count.
            // With the full stop at the end, Chinese(40) is 40 + 3 + 1 = 44 characters, or 132
            // bytes.
            if (i % 12 == 11) text += "，";
        }
        return text + "。";
    }

    // Map i is stored under key i + 1, so its left neighbour is i and its right one i + 2: for i =
    // 4, map 5 lies between "4" and "6". The first map has no left neighbour and gets an empty
    // string.
    ordered_json Map(int i) {
        std::string touch;
        // When present, the field has two entries of different length, one with a single event and
        // one with two, as in "-3.4,2100|5.0,2001,2750", so both lengths are parsed.
        if (Chance(0.3))
            touch = Number(-8, 8) + "," + Int(2001, 2800) + "|" + Number(-8, 8) + "," +
                    Int(2001, 2800) + "," + Int(2001, 2800);
        // The JSON library turns a braced list into an object only if each element is a pair that
        // starts with a string; one element of another shape would make the whole record an array.
        // All values are strings, numbers and flags included.
        return {{"mapImageIndex", Int(1, 150)},
                {"leftMap", i > 0 ? std::to_string(i) : ""},
                {"rightMap", Maybe(0.9, std::to_string(i + 2))},
                {"switch", Maybe(0.4, SwitchPairs(Between(1, 3)))},
                {"normalEvent", IntList(Between(0, 12), 1001, 2500)},
                {"autoEvent", IntList(Between(0, 4), 2001, 2800)},
                {"touchAutoEvent", touch},
                {"playerPos", Maybe(0.3, Position())},
                {"playerScale", Maybe(0.2, Number(0, 1))},
                {"mapLeftLimit", Maybe(0.5, Number(-20, -5) + "," + Switch())},
                {"mapRightLimit", Maybe(0.5, Number(5, 20) + "," + Switch())},
                {"mapLightColor", Maybe(0.6, Colour())},
                {"playerLightColor", Maybe(0.4, Colour())},
                {"playerLightOuterRadius", Maybe(0.4, Number(2, 8))},
                {"hasFog", Maybe(0.3, "1")}};
    }
    // The chances are independent, so one record can combine several effects, such as a fade in
    // with a fade out. requireSwitch may name a switch twice, while changeSwitch goes through
    // SwitchPairs and cannot.
    ordered_json MapEvent() {
        return {{"imageIndex", Int(1, 400)},
                {"pos", Position()},
                {"btnIconIndex", Int(0, 3)},
                {"dialogGroup", Maybe(0.6, Int(1, 1200))},
                {"triggerDialogGroup", Maybe(0.1, Int(1, 1200))},
                {"useItem", Maybe(0.1, "1")},
                {"switchMap", Maybe(0.1, MapTarget())},
                {"showPanel", Maybe(0.1, Int(1, 40))},
                {"getItem", Maybe(0.1, Int(1, 60))},
                {"lostItem", Maybe(0.05, Int(1, 60))},
                {"requireSwitch", Maybe(0.5, IntList(Between(1, 3), 1, 1000))},
                {"changeSwitch", Maybe(0.4, SwitchPairs(Between(1, 3)))},
                {"fadeIn", Maybe(0.1, "1")},
                {"fadeOut", Maybe(0.1, "1")},
                {"stopBGM", Maybe(0.05, "1")},
                {"playBGM", Maybe(0.05, "第一章")},
                {"startLightTwinkle", Maybe(0.05, Int(0, 5) + "," + Number(0, 5) + "," + Int(1, 4) +
                                                      "," + Number(0, 1))},
                {"lightRadiusGradient", Maybe(0.05, NumberList(3))},
                {"lightIntensityGradient", Maybe(0.05, NumberList(4))},
                {"lightType", Maybe(0.1, Int(0, 2) + "," + Number(0, 1) + "," + Colour())},
                {"anim", Maybe(0.1, Int(1, 20))},
                {"scenery", Maybe(0.2, "1")},
                {"miniGame", Maybe(0.03, Int(1, 43))}};
    }
    ordered_json Dialog() {
        static const char* kNames[] = {"", "老人", "阿灯", "母亲", "守庙人"};
        static const char* kImages[] = {"", "old", "deng", "mother", "keeper"};
        // One draw picks both speaker and picture, so the two arrays must stay parallel and of
        // equal length. Index 0 is a line with neither name nor picture.
        int who = Between(0, 4);
        return {{"name", kNames[who]},
                {"text", Chinese(Between(8, 40))},
                {"npcImg", kImages[who]},
                {"audio", Maybe(0.1, "嘘")}};
    }
    ordered_json DialogGroup() {
        std::string options;
        // Two options separated by '|', the first with three values after its text and the second
        // with text alone, for example "进去,512,1044,0|留下". Both lengths are covered by one record.
        if (Chance(0.1)) options = "进去," + Switch() + "," + Int(1001, 1100) + ",0|留下";
        return {{"dialogGroup", IntList(Between(1, 6), 1, 4000)},
                {"options", options},
                {"closeOption1", Maybe(0.05, Switch() + ",0")},
                {"closeOption2", Maybe(0.03, Switch() + ",1")},
                {"closeOption3", ""},
                {"autoEvent", Maybe(0.2, Int(2001, 2800))},
                {"pos", Maybe(0.1, Position())},
                {"audio", Maybe(0.05, "敲门")},
                {"isEnforce", Maybe(0.2, "1")}};
    }
    // Two fields put an index before their numbers in different ways: mapEventMove joins
    // everything with commas, as in "1200,1.5,0.2,4.9", and enemyState puts the position in
    // brackets, as in "2(-3.4,1.0)".
    ordered_json AutoEvent() {
        return {{"isEmpty", Maybe(0.05, "1")},
                {"playerWalk", Maybe(0.2, Number(-8, 8) + "," + Number(0, 3))},
                {"dialogGroup", Maybe(0.4, Int(1, 1200))},
                {"cameraMove", Maybe(0.1, NumberList(3))},
                {"getItem", Maybe(0.05, Int(1, 60))},
                {"lostItem", Maybe(0.05, Int(1, 60))},
                {"waitTime", Maybe(0.3, Number(0, 2))},
                {"requireSwitch", Maybe(0.6, IntList(Between(1, 3), 1, 1000))},
                {"changeSwitch", Maybe(0.6, SwitchPairs(Between(1, 3)))},
                {"mapEventMove", Maybe(0.05, Int(1001, 2500) + "," + NumberList(3))},
                {"switchMap", Maybe(0.1, MapTarget())},
                {"mapLightColor", Maybe(0.05, Colour())},
                {"playerLightColor", Maybe(0.05, Colour())},
                {"enemyState", Maybe(0.02, Int(0, 3) + "(" + Position() + ")")},
                {"stopBGM", Maybe(0.05, "1")},
                {"playBGM", Maybe(0.05, "第二章")},
                {"miniGame", Maybe(0.05, Int(1, 43))}};
    }
    ordered_json Item() {
        return {{"name", Chinese(2)},
                {"description", Chinese(Between(8, 20))},
                {"tips", Chinese(Between(8, 20))},
                {"targetIndex", IntList(Between(1, 3), 1001, 2500)}};
    }
    ordered_json Page() {
        return {{"imageIndex", Int(1, 40)},
                {"autoEvent", Maybe(0.3, Int(2001, 2800))},
                {"normalEvent", IntList(Between(1, 6), 1001, 2500)},
                {"exitAutoEvent", Maybe(0.2, Int(2001, 2800))}};
    }
    ordered_json Tips() {
        return {{"tipsImageIndex", Int(1, 40)}, {"switch", SwitchPairs(Between(1, 3))}};
    }
    ordered_json MiniGameTips(int i) {
        // Equal to the record's own key, because this table starts at 1 and i at 0.
        return {{"miniGameIndex", std::to_string(i + 1)},
                {"tipsImageIndex", Int(1, 43)},
                {"switch", SwitchPairs(Between(1, 2))}};
    }

    TableSizes sizes_;
    // The fixed seed gives the same tables on each run of a build, so timings can be compared. All
    // records draw from this one generator in turn, so a draw added to one maker changes the
    // values of everything written after it.
    std::mt19937 rng_{20260101};
};

// Reads the nine tables as the loading sequence does, without its waits. False if one is missing
// or unreadable.
bool ReadAllTables(ResManager& res) {
    // Stops at the first table that fails and leaves the later lists unfilled, so callers give up
    // the whole ResManager on false.
    return res.LoadMapData() && res.LoadMapEventData() && res.LoadDialogData() &&
           res.LoadDialogGroupData() && res.LoadAutoEventData() && res.LoadItemData() &&
           res.LoadPageData() && res.LoadTipsData() && res.LoadMiniGameTipsData();
}

std::size_t RecordCount(const ResManager& res) {
    return res.mapList.size() + res.mapEventList.size() + res.dialogList.size() +
           res.dialogGroupList.size() + res.autoEventList.size() + res.itemList.size() +
           res.pageList.size() + res.tipsList.size() + res.miniGameTipsList.size();
}

// file_size throws for a missing file, so this is called only once all nine tables have been read.
std::size_t TableBytes(const fs::path& assets) {
    std::size_t bytes = 0;
    for (const char* t : kTables)
        bytes += fs::file_size(assets / "Json" / (std::string(t) + ".json"));
    return bytes;
}

bool HasAllTables(const fs::path& assets) {
    for (const char* t : kTables)
        if (!fs::exists(assets / "Json" / (std::string(t) + ".json"))) return false;
    return true;
}

// One read of a set, with the faulty-record lines counted, so a generator that drifts from the
// loader's forms is noticed instead of timing the error path.
bool CheckLoadsCleanly(const fs::path& assets, std::size_t expectedRecords) {
    Engine::Options options;
    // The reading calls take no path; the folder is named only in the engine's options. The engine
    // is therefore built before the ResManager and outlives it.
    options.assetsDir = assets.string();
    Engine engine(options);
    // Has to exist before the tables are read, since the count below is taken from the lines
    // logged meanwhile.
    LogCapture log;
    ResManager res;
    if (!ReadAllTables(res)) {
        std::fprintf(stderr, "core_bench: %s: a table is missing or unreadable\n", assets.c_str());
        return false;
    }
    const int faults = log.Count("Json出错");
    if (faults > 0) {
        std::fprintf(stderr, "core_bench: %s: %d faulty records, first: %s\n", assets.c_str(),
                     faults, log.Lines().front().c_str());
        return false;
    }
    // An expected count of 0 turns this comparison off, as for the fixture, whose size is not
    // known here. For generated sets it catches records that vanish without a logged fault.
    if (expectedRecords && RecordCount(res) != expectedRecords) {
        std::fprintf(stderr, "core_bench: %s: %zu records, expected %zu\n", assets.c_str(),
                     RecordCount(res), expectedRecords);
        return false;
    }
    return true;
}

// Setting up the engine stays outside the loop and is not timed. Each iteration fills a new
// ResManager, so the lists never start with contents or capacity from the previous pass, and
// freeing them is part of the measured time.
void ParseTables(benchmark::State& state, const fs::path& assets) {
    Engine::Options options;
    options.assetsDir = assets.string();
    Engine engine(options);
    std::size_t records = 0;
    for (auto _ : state) {
        ResManager res;
        if (!ReadAllTables(res)) {
            state.SkipWithError("a table is missing or unreadable");
            return;
        }
        records = RecordCount(res);
        benchmark::DoNotOptimize(res.mapList.data());
    }
    state.counters["records"] = double(records);
    state.counters["table_bytes"] = double(TableBytes(assets));
    // The library wants the bytes of all iterations together and derives the bytes per second from
    // them.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(TableBytes(assets)));
}

// Carries the content store whose loading sequence the stall benchmark runs, as the game manager.
class StoreHolder : public Component {
public:
    // Held by value, so the store that the coroutine fills lives as long as the component that
    // runs it.
    ResManager store;
};

// A floating-point duration keeps the fractions of a millisecond that a cast to whole milliseconds
// would drop.
double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The longest the main thread is held during loading. Before: the tables read in turn on the main
// thread, one a frame (the longest of the nine is the frame that stalls). After: the game's loading
// sequence with the worker, stepped frame by frame on a clock of its own until it ends (the
// longest frame, and the whole load's time beside the 1.35 s the steps are paced to).
void LoadingStall(benchmark::State& state, const fs::path& assets) {
    using Clock = std::chrono::steady_clock;
    Engine::Options options;
    options.headless = false;
    options.assetsDir = assets.string();
    Engine engine(options);
    // The scene stays empty apart from the store's object, so the measured frames hold little
    // besides loading.
    engine.scenes().RegisterBuilder("Bench", [](Scene&) {});
    engine.scenes().LoadSceneNow("Bench");
    // The two longest times are maxima over all iterations, while load keeps only the last
    // iteration's time.
    double longestTable = 0.0, longestFrame = 0.0, load = 0.0;
    for (auto _ : state) {
        {
            ResManager res;
            // Called one by one through member pointers because ReadAllTables would give only the
            // sum, and the stall is decided by the slowest single table.
            bool (ResManager::*const loaders[])() = {
                &ResManager::LoadMapData,         &ResManager::LoadMapEventData,
                &ResManager::LoadDialogData,      &ResManager::LoadDialogGroupData,
                &ResManager::LoadAutoEventData,   &ResManager::LoadItemData,
                &ResManager::LoadPageData,        &ResManager::LoadTipsData,
                &ResManager::LoadMiniGameTipsData};
            for (auto loader : loaders) {
                const auto start = Clock::now();
                (res.*loader)();
                longestTable = std::max(longestTable, Milliseconds(Clock::now() - start));
            }
        }
        auto* holder = GameObject::Create("Store")->AddComponent<StoreHolder>();
        holder->StartCoroutine(holder->store.LoadJsonData());
        const auto start = Clock::now();
        // Frames of 1/60 s of game time: the steps are paced by game time, the worker by the
        // real time the frames take.
        while (holder->store.progress < 1.0f && engine.coroutines().Count() > 0) {
            const auto frame = Clock::now();
            // At 1/60 s a step, the 1.35 s of pacing takes about 81 steps, however little real
            // time each of them needs.
            engine.Step(1.0f / 60.0f);
            longestFrame = std::max(longestFrame, Milliseconds(Clock::now() - frame));
        }
        load = Milliseconds(Clock::now() - start);
        if (holder->store.progress < 1.0f) {
            state.SkipWithError("the loading sequence ended without its tables");
            return;
        }
        GameObject::Destroy(holder->gameObject());
        // Gives the engine a frame between destroying this holder and creating the next. It counts
        // in neither the longest frame nor the load time.
        engine.Step(1.0f / 60.0f);
    }
    // The result is in these counters. The benchmark's own time per iteration covers the
    // table-by-table reading, the paced sequence and the clean-up together.
    state.counters["before_longest_table_ms"] = longestTable;
    state.counters["after_longest_frame_ms"] = longestFrame;
    state.counters["after_load_ms"] = load;
}

void SaveGame0(benchmark::State& state, const fs::path& dataDir) {
    Engine engine(Engine::Options{});
    DataDirectory::Init(dataDir.string());
    KeyValueStore prefs("");  // memory only: the slot file is the write being timed
    KeyValueStore::SetCurrent(&prefs);
    DataManager data;
    const int switches = int(state.range(0));
    // Each switch is set explicitly, every third one to true: of 1,000 switches 333 are on and 667
    // off.
    for (int i = 1; i <= switches; ++i) data.SetSwitch(i, i % 3 == 0);
    for (auto _ : state) {
        // Every iteration writes slot 0 again, so after the first one the save replaces an
        // existing file.
        if (!data.SaveGame(0)) {
            state.SkipWithError("the save could not be written");
            break;
        }
    }
    state.counters["file_bytes"] = double(fs::file_size(DataManager::SlotPath("GameData", 0)));
    // prefs is a local object, so it must not remain the current store once this function returns.
    KeyValueStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace lantern

// Writes the two generated sets, checks them and the fixture, and only then registers and runs the
// benchmarks. A set that fails the check makes the exit code 1 with nothing timed; the temporary
// folders are removed on both paths.
int main(int argc, char** argv) {
    using namespace lantern;
    benchmark::Initialize(&argc, argv);
    // Silences the engine's log on the console. The messages of this program go straight to stderr
    // and still appear.
    Log::SetStderr(false);

    const fs::path source = LANTERN_SOURCE_DIR;
    const fs::path fixture = source / "tests/content/fixtures/tables";
    const fs::path shipped = source / "assets";
    const fs::path generated = NewTemporaryDir("lantern-bench-assets-");
    const fs::path dataDir = NewTemporaryDir("lantern-bench-data-");

    const fs::path tenfold = NewTemporaryDir("lantern-bench-assets-");
    const TableSizes sizes;
    TableGenerator(sizes).Write(generated);
    // A second generator starts from the same seed, but the tables have other lengths, so the
    // tenfold set is not ten copies of the normal one.
    TableGenerator(sizes.Times(10)).Write(tenfold);
    int rc = 0;
    if (!CheckLoadsCleanly(fixture, 0) || !CheckLoadsCleanly(generated, sizes.Records()) ||
        !CheckLoadsCleanly(tenfold, sizes.Times(10).Records())) {
        rc = 1;
    } else {
        benchmark::RegisterBenchmark("ParseTables/fixture", ParseTables, fixture)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("ParseTables/generated", ParseTables, generated)
            ->Unit(benchmark::kMillisecond);
        // Loading grows linearly: ten times the finished game's tables in under a second.
        benchmark::RegisterBenchmark("ParseTables/tenfold", ParseTables, tenfold)
            ->Unit(benchmark::kMillisecond);
        // The main thread's longest hold during loading, before and after the worker.
        benchmark::RegisterBenchmark("LoadingStall/tenfold", LoadingStall, tenfold)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2)
            ->UseRealTime();
        // The shipped set is optional: missing tables lead to a message and leave the exit code at
        // 0.
        if (HasAllTables(shipped)) {
            benchmark::RegisterBenchmark("ParseTables/shipped", ParseTables, shipped)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("LoadingStall/shipped", LoadingStall, shipped)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2)
                ->UseRealTime();
        } else
            std::fprintf(stderr,
                         "core_bench: assets/Json has not all nine tables yet; the "
                         "shipped set is skipped\n");
        // The argument reaches SaveGame0 as range(0), the number of switches. Real time is used
        // because waiting for the disk does not show in CPU time.
        benchmark::RegisterBenchmark("SaveGame0", SaveGame0, dataDir)
            ->Arg(1000)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    // With an error code, remove_all does not throw, so a folder that cannot be deleted changes
    // neither the exit code nor the removal of the others.
    std::error_code ec;
    fs::remove_all(generated, ec);
    fs::remove_all(tenfold, ec);
    fs::remove_all(dataDir, ec);
    return rc;
}
