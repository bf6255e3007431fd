// The game-state store: the switch store and the game-state record. A plain object
// created and owned by GameManager for the whole run. Main thread only.
//
// Save slots (SaveGame, LoadGame, SaveData, LoadData) come with the save-slot issue; the
// record's JSON text is in state/GameData.h.
#pragma once

#include "content/OrderedMap.h"
#include "state/GameData.h"
#include "state/SwitchStore.h"

namespace lantern {

class DataManager {
public:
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

    // Prepares a new game: nothing to resume, switch 1 the only switch on (see DataManager.cpp).
    void InitGame();
};

}  // namespace lantern
