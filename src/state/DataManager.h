// The game-state store: the switch store, the game-state record and the save slots. A plain object
// created and owned by GameManager for the whole run. Main thread only.
//
// Slot n is the file <data dir>/game_SaveData/GameData<n>.txt: a binary remoting stream whose one
// object is the record's JSON text (platform/storage/Nrbf.h). A save is written beside the old file
// and renamed over it, so a failed write leaves the last good save in place. A file that cannot be
// read back (damaged, foreign, or a record of the wrong shape) ends that load with a log line and
// changes nothing; it is kept aside as "<file>.damaged" (DataDirectory::KeepAside) and its slot is
// marked empty, so no later save writes over it.
//
// The key-value store records which slots hold a game ("SaveGame", "SaveGame" + n, with
// "SaveGameTime" + n) and whether a chapter change is pending ("Charter"). Each save writes its
// file first and then every key it changes in one write of the store, and ReconcileSaves makes the
// store agree with the files at start-up, so a process stopped at any moment resumes correctly.
//
// Saving reads the live game from the managers that own it and loading pushes it back; those
// managers register as SaveParticipant for their stage (state/SaveParticipant.h). The switches
// and the record's own fields are handled here.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "content/OrderedMap.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/storage/KeyValueStore.h"
#include "state/GameData.h"
#include "state/SaveParticipant.h"
#include "state/SwitchStore.h"

namespace lantern {

class DataManager {
public:
    // How a slot's file was read.
    enum class SlotRead {
        Loaded,   // the record was overwritten from the file
        Absent,   // there is no file; the record is unchanged
        Damaged,  // the file could not be read or understood; the record is unchanged (logged)
    };

    // Creates the game-state record with empty switch lists, and an empty switch store.
    DataManager();

    GameData gameData;
    // The switch store: switch number -> state, in first-creation order.
    SwitchStore _switchList;

    // Stores the state (adding the entry if the switch has none).
    void SetSwitch(int index, bool value);
    // The stored state; a switch without an entry gets the entry off and reads as off.
    bool GetSwitch(int index);
    // True when every listed switch is on; stops at the first that is off. Empty: true.
    bool GetSwitchByList(const SwitchList& tempList);
    // True when every listed switch has its listed state; stops at the first mismatch. Empty: true.
    bool GetSwitchByDic(const SwitchCondition& tempDic);
    // SetSwitch for each entry in order; nothing for an empty map.
    void SetSwitchByDic(const SwitchChanges& tempDic);

    // Prepares a new game: nothing to resume ("SaveGame" 0), the participants' new-game presets,
    // the achievement flag cleared, and switch 1 the only switch on.
    void InitGame();

    // The folder of the save files and the file of slot `index` for a record type.
    static std::string SaveDirectory();
    static std::string SlotPath(const std::string& recordName, int index);

    // Writes `data` to slot `index` (logging the data directory, then "存档" + index). False, with
    // a log line, when the file could not be written; the slot's old file is then untouched.
    template <class T>
    bool SaveData(const T& data, int index) {
        return WriteSlot(T::kRecordName, index, ToJson(data));
    }
    // Overwrites the fields of `data` present in slot `index` (logging "数据加载"). An absent
    // file or a damaged one leaves `data` as it was.
    template <class T>
    SlotRead LoadData(T& data, int index) {
        std::string json;
        SlotRead read = ReadSlot(T::kRecordName, index, json);
        if (read != SlotRead::Loaded) return read;
        T next = data;
        std::string error;
        if (!FromJsonOverwrite(json, next, &error) || !IsConsistent(next, error)) {
            SetAside(T::kRecordName, index, error, KeyValueStore::Get());
            return SlotRead::Damaged;
        }
        data = std::move(next);
        Log::Write("数据加载");
        return SlotRead::Loaded;
    }

    // Fills the record from the live game (participants, switches) and writes slot
    // `index`; on success the key "SaveGame" becomes 1, together with `alsoSet` (in the same
    // write of the store). False when the file was not written.
    bool SaveGame(int index, const KeyValueStore::Changes& alsoSet = {});

    // The pending chapter change ("Charter") is over once the game is saved on the chapter's
    // first map: the first automatic save (slot 0) made there clears it, in the same write that
    // marks the save. `map` 0 stands for a chapter with no map change: the next automatic save
    // clears it. A new game forgets it.
    void ClearChapterWithSaveOn(int map);

    // At start-up, before anything reads the store: removes temporary files a stopped save left;
    // keeps aside a slot file that cannot be read (its slot marked empty); gives a slot file
    // whose key is missing its key again ("SaveGame" for slot 0, "SaveGame" + n and the file's
    // time as "SaveGameTime" + n for slots 1 to 3). A slot whose key is 0 (cleared, or a new game
    // begun) keeps it.
    static void ReconcileSaves(KeyValueStore& store);
    // What the player is told in the start menu about saves that could not be read (files kept
    // aside at start-up or since, a settings file that was damaged); "" when all is well.
    static std::string SavesNotice();
    // The key of slot `index` ("SaveGame", "SaveGame1", ...) and of its time ("SaveGameTime1").
    static std::string SlotKey(int index);
    static std::string SlotTimeKey(int index);
    // A slot's time as its caption shows it: short date and long time ("2026/1/2 03:04:05").
    static std::string SlotDateText(const std::tm& local);
    static constexpr int kManualSlots = 3;
    // Reads slot `index` and restores the game from the record: participants, switches, then the
    // music, the lights and finally the map entry. A damaged file restores nothing. An absent file
    // restores from the record as it is, if it has been filled by a save or load of this run;
    // otherwise there is nothing to restore. False when nothing was restored, so the caller can
    // start a new game.
    bool LoadGame(int index);

    // Registers a manager for one stage of saving, loading and new games; a manager at two stages
    // registers twice. Participants of a stage are called in registration order; a component that
    // has been destroyed is skipped and forgotten. Registering the same one twice for a stage is
    // ignored.
    template <class T>
    void AddParticipant(SaveStage stage, T* participant) {
        AddParticipant(stage, static_cast<SaveParticipant*>(participant),
                       Ref<Component>(static_cast<Component*>(participant)));
    }
    void RemoveParticipant(SaveParticipant* participant);
    // The music of the moment, saved and restored at SaveStage::Music. The music manager lives a
    // layer above the store and across every store of the run, so it registers here once, when
    // it wakes, and takes part for as long as it exists. Without it a save records no music and
    // a load leaves the music alone.
    template <class T>
    static void SetMusic(T* music) {
        SetMusic(static_cast<SaveParticipant*>(music),
                 Ref<Component>(static_cast<Component*>(music)));
    }

    // Calls `listener` after every switch change for as long as `owner` exists, in registration
    // order: the map and the open page re-evaluate which of their objects are present.
    void AddSwitchListener(Component* owner, std::function<void()> listener);

    // Whether the story has moved on since the game was last saved into a manual slot or loaded:
    // raised by a switch taking a new state, cleared by a written manual slot, a load and a new
    // game. The automatic save does not clear it: after another slot is loaded, the next
    // automatic save writes over it, so what only it holds is lost all the same.
    bool HasUnsavedProgress() const { return unsavedProgress_; }

private:
    struct SwitchListener {
        Ref<Component> owner;
        std::function<void()> listener;
    };
    struct Participant {
        SaveStage stage;
        SaveParticipant* participant;
        Ref<Component> owner;
    };
    void AddParticipant(SaveStage stage, SaveParticipant* participant, Ref<Component> owner);
    static void SetMusic(SaveParticipant* music, Ref<Component> owner);
    // The registered music manager while it exists, else none.
    static SaveParticipant* Music();
    // The live participants of `stage`, in registration order.
    std::vector<SaveParticipant*> ParticipantsOf(SaveStage stage);

    bool WriteSlot(const std::string& recordName, int index, const std::string& json);
    SlotRead ReadSlot(const std::string& recordName, int index, std::string& json);
    // The same without logging or keeping aside; a fault in `error`.
    static SlotRead ReadSlotText(const std::string& recordName, int index, std::string& json,
                                 std::string& error);
    // Logs the fault, keeps the file aside and marks its slot empty.
    static void SetAside(const std::string& recordName, int index, const std::string& error,
                         KeyValueStore& store);
    // Whether slot `index` holds a game that can be restored; a fault in `error`.
    static SlotRead CheckSlot(int index, std::string& error);

    std::vector<Participant> participants_;
    std::vector<SwitchListener> switchListeners_;
    // Whether gameData holds a game of this run (it has been saved or loaded).
    bool gameDataFilled_ = false;
    // A chapter change waits to be cleared by the save on this map (-1: none waits; 0: any).
    int chapterClearMap_ = -1;
    bool unsavedProgress_ = false;
};

}  // namespace lantern
