// Switches, new games, and saving and loading the save slots.
#include "state/DataManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "core/GameManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Nrbf.h"

namespace lantern {

// Keeps the game's switches and moves the whole game state between the live managers, the record
// gameData and the slot files. SaveGame collects from the participants stage by stage, writes the
// file and only then updates the key-value store; LoadGame reads a file into the record and hands
// it back in a fixed order of stages. Switch changes go through SetSwitch, which tells the
// listeners and notes unsaved progress. ReconcileSaves works without an instance and compares
// files with keys, and slots it or a load had to put aside are remembered for SavesNotice.
DataManager::DataManager() {
    gameData.switchIntList.clear();
    gameData.switchBoolList.clear();
    _switchList.Clear();
}

// A switch without an entry counts as off, so setting it off for the first time is not progress.
// Listeners are called even when the state stays the same.
void DataManager::SetSwitch(int index, bool value) {
    if (_switchList.Find(index).value_or(false) != value) unsavedProgress_ = true;
    _switchList.Set(index, value);
    std::erase_if(switchListeners_, [](const SwitchListener& l) { return !l.owner; });
    // A listener may add listeners (a page opened by a refresh); they hear the next change.
    const std::vector<SwitchListener> listeners = switchListeners_;
    // The owner is tested again here because an earlier listener in this round may have destroyed
    // it.
    for (const SwitchListener& l : listeners)
        if (l.owner) l.listener();
}

void DataManager::AddSwitchListener(Component* owner, std::function<void()> listener) {
    if (owner) switchListeners_.push_back({Ref<Component>(owner), std::move(listener)});
}

// Reading can add an entry, and that entry goes into the next save; no listener is told, since the
// state still reads as off.
bool DataManager::GetSwitch(int index) {
    if (auto state = _switchList.Find(index)) return *state;
    _switchList.Set(index, false);
    return false;
}

// With {4, 7, 9}, 4 on and 7 without an entry, the check creates 7 as off and returns false; 9 is
// never looked at and gets no entry.
bool DataManager::GetSwitchByList(const SwitchList& tempList) {
    for (int index : tempList)
        if (!GetSwitch(index)) return false;
    return true;
}

bool DataManager::GetSwitchByDic(const SwitchCondition& tempDic) {
    for (const auto& [index, wanted] : tempDic)
        if (GetSwitch(index) != wanted) return false;
    return true;
}

// Listeners run after each single entry, so they can see a state in which only part of the changes
// has been made.
void DataManager::SetSwitchByDic(const SwitchChanges& tempDic) {
    for (const auto& [index, value] : tempDic) SetSwitch(index, value);
}

// The map, hint and guide presets come before the switches, because SetSwitch(1) already calls the
// listeners; the lights follow once the switches are final.
void DataManager::InitGame() {
    KeyValueStore::Get().SetInt("SaveGame", 0);  // no game to resume
    chapterClearMap_ = -1;
    for (SaveParticipant* p : ParticipantsOf(SaveStage::CurrentMap))
        p->NewGame(SaveStage::CurrentMap);
    for (SaveParticipant* p : ParticipantsOf(SaveStage::StoryHint))
        p->NewGame(SaveStage::StoryHint);
    gameData.UnableToUnlockAchievement7 = false;
    for (SaveParticipant* p : ParticipantsOf(SaveStage::GuideStep))
        p->NewGame(SaveStage::GuideStep);
    _switchList.Clear();
    SetSwitch(1, true);
    for (SaveParticipant* p : ParticipantsOf(SaveStage::Lights)) p->NewGame(SaveStage::Lights);
    // Comes last because turning switch 1 on in the emptied store has just raised the flag.
    unsavedProgress_ = false;
}

// Saving and loading.

std::string DataManager::SaveDirectory() {
    return DataDirectory::Path() + "/game_SaveData";
}

std::string DataManager::SlotPath(const std::string& recordName, int index) {
    return SaveDirectory() + "/" + recordName + std::to_string(index) + ".txt";
}

// Every failure is logged and returned as false before SaveGame touches the store, so no key
// announces a game that was not written.
bool DataManager::WriteSlot(const std::string& recordName, int index, const std::string& json) {
    Log::Write(DataDirectory::Path());
    if (index < 0) {
        Log::Line("存档编号无效：", index);
        return false;
    }
    std::string dir = SaveDirectory();
    if (!DataDirectory::CreateDirectories(dir)) {
        Log::Line("存档", index, "失败：无法创建存档目录 ", dir);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The encoder reports text too long for its format by throwing; here that becomes an ordinary
    // failed save.
    try {
        bytes = Nrbf::WriteString(json);
    } catch (const std::length_error&) {
        Log::Line("存档", index, "失败：存档内容过长");
        return false;
    }
    std::string path = SlotPath(recordName, index);
    std::string error;
    if (!DataDirectory::WriteFileAtomic(path, bytes, error)) {
        Log::Line("存档", index, "失败：", path, "：", error);
        return false;
    }
    Log::Line("存档", index);
    return true;
}

// A negative index counts as absent, not damaged, so nothing tries to move a file for it.
DataManager::SlotRead DataManager::ReadSlotText(const std::string& recordName, int index,
                                                std::string& json, std::string& error) {
    if (index < 0) return SlotRead::Absent;
    std::string path = SlotPath(recordName, index);
    if (!DataDirectory::Exists(path)) return SlotRead::Absent;
    auto bytes = DataDirectory::ReadFile(path);
    if (!bytes) {
        error = "the file cannot be read";
        return SlotRead::Damaged;
    }
    if (!Nrbf::ReadString(*bytes, json, error)) return SlotRead::Damaged;
    return SlotRead::Loaded;
}

DataManager::SlotRead DataManager::ReadSlot(const std::string& recordName, int index,
                                            std::string& json) {
    std::string error;
    SlotRead read = ReadSlotText(recordName, index, json, error);
    // Once the damaged file has been moved, the next read of this slot finds it absent.
    if (read == SlotRead::Damaged) SetAside(recordName, index, error, KeyValueStore::Get());
    return read;
}

namespace {

// The slots kept aside in this run, and whether the settings file was found damaged.
std::vector<int>& SetAsideSlots() {
    static std::vector<int> slots;
    return slots;
}
bool gStoreDamaged = false;

}  // namespace

// Takes the store as a parameter because ReconcileSaves works on the one it was given, while loads
// pass the global one.
void DataManager::SetAside(const std::string& recordName, int index, const std::string& error,
                           KeyValueStore& store) {
    const std::string path = SlotPath(recordName, index);
    Log::Line("存档文件无法读取，读档中止：", path, "：", error);
    std::string moveError;
    const std::string aside = DataDirectory::KeepAside(path, moveError);
    // When the file cannot be moved, its key stays as it was and the player's notice does not list
    // the slot.
    if (aside.empty()) {
        Log::Line("存档文件无法移开：", path, "：", moveError);
        return;
    }
    Log::Line("存档文件已另存为 ", aside);
    // Only slots of the game record have keys in the store and a place in the notice.
    if (recordName != GameData::kRecordName) return;
    store.SetInt(SlotKey(index), 0);
    auto& slots = SetAsideSlots();
    // A slot can be put aside more than once in a run; the notice names it once.
    if (std::find(slots.begin(), slots.end(), index) == slots.end()) slots.push_back(index);
}

// Decodes into a scratch record, so checking changes neither the live game nor the file.
DataManager::SlotRead DataManager::CheckSlot(int index, std::string& error) {
    std::string json;
    SlotRead read = ReadSlotText(GameData::kRecordName, index, json, error);
    if (read != SlotRead::Loaded) return read;
    GameData record;
    if (!FromJsonOverwrite(json, record, &error) || !IsConsistent(record, error))
        return SlotRead::Damaged;
    return SlotRead::Loaded;
}

std::string DataManager::SlotKey(int index) {
    return index == 0 ? std::string("SaveGame") : "SaveGame" + std::to_string(index);
}

std::string DataManager::SlotTimeKey(int index) {
    return "SaveGameTime" + std::to_string(index);
}

// std::tm counts years from 1900 and months from 0: tm_year 126 and tm_mon 0 print as "2026/1".
std::string DataManager::SlotDateText(const std::tm& local) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void DataManager::ReconcileSaves(KeyValueStore& store) {
    gStoreDamaged = store.openedDamaged();
    const int removed = DataDirectory::RemoveStaleTemporaries(DataDirectory::Path()) +
                        DataDirectory::RemoveStaleTemporaries(SaveDirectory());
    if (removed > 0) Log::Line("已清理未写完的临时文件 ", removed, " 个");
    // Missing keys are gathered over all the slots and written in one go, so a stop midway cannot
    // leave a slot marked without its time.
    KeyValueStore::Changes restored;
    for (int index = 0; index <= kManualSlots; ++index) {
        std::string error;
        switch (CheckSlot(index, error)) {
            case SlotRead::Absent:
                break;
            case SlotRead::Damaged:
                SetAside(GameData::kRecordName, index, error, store);
                break;
            case SlotRead::Loaded: {
                // Tests whether the key exists, not its value: a stored 0 is a deliberate mark and
                // must not be turned back into 1.
                if (store.HasKey(SlotKey(index))) break;
                restored.ints.push_back({SlotKey(index), 1});
                if (index > 0) {
                    const auto time =
                        DataDirectory::ModificationTime(SlotPath(GameData::kRecordName, index));
                    std::tm local{};
                    // When the file's time cannot be read, the caption shows the start of the Unix
                    // epoch in local time.
                    const std::time_t when = time ? *time : std::time_t(0);
                    localtime_r(&when, &local);
                    restored.strings.push_back({SlotTimeKey(index), SlotDateText(local)});
                }
                Log::Line("存档", index, "的记录已按存档文件恢复");
                break;
            }
        }
    }
    if (!restored.ints.empty()) store.Apply(restored);
}

std::string DataManager::SavesNotice() {
    std::string notice;
    if (gStoreDamaged) notice = "设置文件已损坏，已按存档文件恢复存档记录。";
    for (int index : SetAsideSlots()) {
        if (!notice.empty()) notice += "\n";
        notice += (index == 0 ? std::string("自动存档") : "存档" + std::to_string(index)) +
                  "无法读取，已另存为 " + GameData::kRecordName + std::to_string(index) +
                  ".txt.damaged。";
    }
    return notice;
}

// The switch lists are rebuilt from the switch store on every save, entry k of one belonging to
// entry k of the other. The index chooses the file, but "SaveGame" is set to 1 for a manual slot
// too; a manual slot's own key and time are not set here and have to come in through `alsoSet`.
bool DataManager::SaveGame(int index, const KeyValueStore::Changes& alsoSet) {
    for (SaveStage stage : {SaveStage::GuideStep, SaveStage::CurrentMap, SaveStage::StoryHint,
                            SaveStage::Player, SaveStage::Bag, SaveStage::PuzzleHints})
        for (SaveParticipant* p : ParticipantsOf(stage)) p->Save(stage, gameData);

    gameData.switchIntList.clear();
    gameData.switchBoolList.clear();
    for (const auto& [number, state] : _switchList) {
        gameData.switchIntList.push_back(number);
        gameData.switchBoolList.push_back(state);
    }

    gameData.bgm.clear();
    if (SaveParticipant* music = Music()) music->Save(SaveStage::Music, gameData);

    for (SaveParticipant* p : ParticipantsOf(SaveStage::Lights))
        p->Save(SaveStage::Lights, gameData);
    // Set before the write: even if the file fails, the record now holds this game and LoadGame
    // can fall back on it.
    gameDataFilled_ = true;

    if (!SaveData(gameData, index)) return false;
    KeyValueStore::Changes changes = alsoSet;
    changes.ints.push_back({"SaveGame", 1});
    // With 3 waiting, an automatic save on map 2 leaves "Charter" alone and one on map 3 sets it
    // to 0. With 0 waiting, any map will do; -1 means there is nothing to clear.
    if (index == 0 && chapterClearMap_ >= 0 &&
        (chapterClearMap_ == 0 || gameData.currentMapIndex == chapterClearMap_)) {
        changes.ints.push_back({"Charter", 0});
        chapterClearMap_ = -1;
    }
    KeyValueStore::Get().Apply(changes);
    if (index > 0) unsavedProgress_ = false;
    return true;
}

// Holds one map at a time: a later call replaces the one still waiting.
void DataManager::ClearChapterWithSaveOn(int map) {
    chapterClearMap_ = map;
}

bool DataManager::LoadGame(int index) {
    // LoadData replaces gameData only after the whole record has been decoded and checked, so a
    // damaged file returns before any participant is touched.
    switch (LoadData(gameData, index)) {
        case SlotRead::Loaded:
            break;
        case SlotRead::Damaged:
            return false;
        case SlotRead::Absent:
            if (!gameDataFilled_) {
                Log::Line("存档", index, "不存在，没有可恢复的游戏");
                return false;
            }
            Log::Line("存档", index, "不存在，按本次游戏的记录恢复");
            break;
    }
    gameDataFilled_ = true;

    for (SaveStage stage : {SaveStage::GuideStep, SaveStage::CurrentMap, SaveStage::StoryHint,
                            SaveStage::Player, SaveStage::Bag, SaveStage::PuzzleHints})
        for (SaveParticipant* p : ParticipantsOf(stage)) p->Restore(stage, gameData);

    // Emptied first, so a switch turned on since the save but not in the record reads as off
    // again.
    _switchList.Clear();
    // The two lists are read in step, so the states must be at least as many as the numbers. Each
    // SetSwitch calls the listeners, which by now find the map, player and bag restored.
    for (std::size_t k = 0; k < gameData.switchIntList.size(); ++k)
        SetSwitch(gameData.switchIntList[k], gameData.switchBoolList[k]);

    if (SaveParticipant* music = Music()) music->Restore(SaveStage::Music, gameData);

    for (SaveStage stage : {SaveStage::Lights, SaveStage::MapEntry})
        for (SaveParticipant* p : ParticipantsOf(stage)) p->Restore(stage, gameData);
    // Restoring the switches raised the flag; the game now matches the record, so it is lowered
    // last.
    unsavedProgress_ = false;
    return true;
}

// Participants.

void DataManager::AddParticipant(SaveStage stage, SaveParticipant* participant,
                                 Ref<Component> owner) {
    if (participant == nullptr) return;
    // Only a live entry counts as a duplicate. A new component may get the address of a destroyed
    // one, and the dead entry must not keep it from registering.
    for (const Participant& p : participants_)
        if (p.stage == stage && p.participant == participant && p.owner.get() != nullptr) return;
    participants_.push_back({stage, participant, std::move(owner)});
}

namespace {

struct MusicSlot {
    SaveParticipant* music = nullptr;
    Ref<Component> owner;
};

// One slot shared by all stores, so the music stays registered when a new DataManager is created.
MusicSlot& musicSlot() {
    static MusicSlot slot;
    return slot;
}

}  // namespace

void DataManager::SetMusic(SaveParticipant* music, Ref<Component> owner) {
    musicSlot() = {music, std::move(owner)};
}

SaveParticipant* DataManager::Music() {
    const MusicSlot& slot = musicSlot();
    // The owner reference decides, because the raw pointer alone cannot tell that the manager has
    // been destroyed.
    return slot.owner.get() ? slot.music : nullptr;
}

// Drops the participant from every stage it registered for.
void DataManager::RemoveParticipant(SaveParticipant* participant) {
    std::erase_if(participants_,
                  [&](const Participant& p) { return p.participant == participant; });
}

// Returns a separate list, so a participant that registers or removes others while being called
// does not disturb the caller's loop.
std::vector<SaveParticipant*> DataManager::ParticipantsOf(SaveStage stage) {
    std::erase_if(participants_, [](const Participant& p) { return p.owner.get() == nullptr; });
    std::vector<SaveParticipant*> live;
    for (const Participant& p : participants_)
        if (p.stage == stage) live.push_back(p.participant);
    return live;
}

// The game manager owns the game-state store, and quitting in the game scene saves slot 0.
[[maybe_unused]] const bool kStateSteps = [] {
    // The constant exists for its initialiser, which registers both steps before a game manager
    // runs them.
    GameManager::AddStep(GameManagerStep::CreateState,
                         [](GameManager& gm) { gm.dataManager = std::make_shared<DataManager>(); });
    // Saves to slot 0, so quitting can complete a pending chapter change but leaves the
    // unsaved-progress flag as it is.
    GameManager::AddStep(GameManagerStep::QuitGame, [](GameManager& gm) {
        if (gm.dataManager) gm.dataManager->SaveGame(0);
    });
    return true;
}();

}  // namespace lantern
