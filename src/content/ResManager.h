// The content store: the nine content lists, read once at start-up by a timed
// sequence, and the lookup of resources by name. A plain object created and owned by GameManager,
// which starts `LoadJsonData()` on its own object right after creating it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentRecords.h"
#include "content/ContentTables.h"
#include "platform/co/Task.h"
#include "platform/core/Worker.h"
#include "platform/render/Sprite.h"

namespace lantern {

class AudioClip;
class GameObject;

// An object template found by LoadPrefabs: its resource path, instantiated on request.
class PrefabAsset {
public:
    PrefabAsset() = default;
    explicit PrefabAsset(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }
    // A new copy under `parent` (or as a root of the active scene); null if there is no template.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    std::string path_;
};

class ResManager {
public:
    // One list per record type, in table order; read-only after loading.
    std::vector<MapData> mapList;
    std::vector<MapEventData> mapEventList;
    std::vector<DialogData> dialogList;
    std::vector<DialogGroup> dialogGroupList;
    std::vector<AutoEventData> autoEventList;
    std::vector<ItemData> itemList;
    std::vector<PageData> pageList;
    std::vector<TipsData> tipsList;
    std::vector<MiniGameTipsData> miniGameTipsList;
    // 0 until every table is loaded, then 1 (no values in between).
    float progress = 0.0f;

    // The loading sequence: the nine tables one after another with 0.15 s of game time after each,
    // then `progress` 1. A table that is missing or not a JSON object of objects ends the sequence
    // (logged with the parser's error); the tables after it are not read and `progress` stays 0.
    // The tables are read and parsed on a worker thread, all nine handed to it at the start; each
    // step takes its table's records once they are there (the frames go on meanwhile) and logs
    // its faults then, so the lists and the log are those of reading the tables one by one. On a
    // simulated clock (headless runs) a step waits for its table within the frame instead, so a
    // run takes the same frames whatever the machine.
    Task LoadJsonData();

    // Each replaces its list with a new one and fills it from its table. False when the table is
    // missing or is not a JSON object of objects (the list is then left empty).
    bool LoadMapData();
    bool LoadMapEventData();
    bool LoadDialogData();
    bool LoadDialogGroupData();
    bool LoadAutoEventData();
    bool LoadItemData();
    bool LoadPageData();
    bool LoadTipsData();
    bool LoadMiniGameTipsData();

    // Lookups by `index`: a linear search in table order, first match wins; none if absent.
    template <class Record>
    static const Record* FindByIndex(const std::vector<Record>& list, int index) {
        for (const Record& r : list)
            if (r.index == index) return &r;
        return nullptr;
    }
    // The position of the first record with `index` in `list`, or -1 (the `listIndex` cache).
    template <class Record>
    static int PositionOf(const std::vector<Record>& list, int index) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].index == index) return static_cast<int>(i);
        return -1;
    }
    const MapData* GetMapData(int index) const { return FindByIndex(mapList, index); }
    const MapEventData* GetMapEventData(int index) const {
        return FindByIndex(mapEventList, index);
    }
    const DialogData* GetDialogData(int index) const { return FindByIndex(dialogList, index); }
    const DialogGroup* GetDialogGroup(int index) const {
        return FindByIndex(dialogGroupList, index);
    }
    const AutoEventData* GetAutoEventData(int index) const {
        return FindByIndex(autoEventList, index);
    }
    const ItemData* GetItemData(int index) const { return FindByIndex(itemList, index); }
    const PageData* GetPageData(int index) const { return FindByIndex(pageList, index); }
    const TipsData* GetTipsData(int index) const { return FindByIndex(tipsList, index); }
    const MiniGameTipsData* GetMiniGameTipsData(int index) const {
        return FindByIndex(miniGameTipsList, index);
    }

    // Resource lookup by name.
    // The text resource "Json/" + name (the file assets/Json/<name>.json); none if missing.
    static std::optional<std::string> GetTextAsset(const std::string& textAssetName);
    // The sprite `spriteName` of the atlas at "SpriteAtlas/" + atlasName. A missing sprite gives
    // the engine's visible placeholder (its `placeholder` flag set), never none, so a missing
    // picture shows on screen instead of leaving a hole.
    static SpritePtr GetSprite(const std::string& atlasName, const std::string& spriteName);
    // The music clip at "Audio/BGM/" + name; none if missing.
    static std::shared_ptr<AudioClip> GetBGM(const std::string& audioClipName);
    // The sound-effect clip at "Audio/SE/" + name; none if missing.
    static std::shared_ptr<AudioClip> GetSE(const std::string& audioClipName);
    // The object template at "Prefabs/" + name (assets/Prefabs/<name>.json); none if missing.
    static PrefabAsset LoadPrefabs(const std::string& assetName);
    // The resource paths the lookups use.
    static std::string BGMPath(const std::string& audioClipName) {
        return "Audio/BGM/" + audioClipName;
    }
    static std::string SEPath(const std::string& audioClipName) {
        return "Audio/SE/" + audioClipName;
    }
    static std::string PrefabPath(const std::string& assetName) { return "Prefabs/" + assetName; }
    static std::string TextAssetPath(const std::string& textAssetName) {
        return "Json/" + textAssetName;
    }

    // One table read from its text off the main thread: its records and the lines to log for it
    // (its faulty records, or why it cannot be read), in the order the game logs them.
    template <class Record>
    struct TableLoad {
        bool read = false;
        std::vector<Record> list;
        std::vector<std::string> log;
    };
    template <class Record>
    static TableLoad<Record> ReadTable(const ContentTable& table,
                                       const std::optional<std::string>& text);

private:
    template <class Record>
    bool LoadTable(const ContentTable& table, std::vector<Record>& list);
    // Logs a read table's lines and takes its records into `list`; false when it could not be read.
    template <class Record>
    static bool Accept(TableLoad<Record>&& load, std::vector<Record>& list);
    template <class Record>
    Job<TableLoad<Record>> ReadOnWorker(const ContentTable& table);
    // Whether the table's records are there; on a simulated clock it waits for them.
    template <class Record>
    static bool Arrived(const Job<TableLoad<Record>>& job);

    std::unique_ptr<Worker> worker_;
};

}  // namespace lantern
