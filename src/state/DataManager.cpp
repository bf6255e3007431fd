// Switches and the start of a new game.
#include "state/DataManager.h"

#include "platform/storage/KeyValueStore.h"

namespace lantern {

DataManager::DataManager() {
    gameData.switchIntList.clear();
    gameData.switchBoolList.clear();
    _switchList.Clear();
}

void DataManager::SetSwitch(int index, bool value) {
    _switchList.Set(index, value);
    // A change then refreshes every MapItem under the map builder and the open page's picture
    // (MapItem.MapItemActiveChange); those classes come with the world and panel issues.
}

bool DataManager::GetSwitch(int index) {
    if (auto state = _switchList.Find(index)) return *state;
    _switchList.Set(index, false);
    return false;
}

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

void DataManager::SetSwitchByDic(const SwitchChanges& tempDic) {
    for (const auto& [index, value] : tempDic) SetSwitch(index, value);
}

void DataManager::InitGame() {
    // The first map (SetMapData), the story hint (hint panel), the tutorial's first step
    // (GuidePanel) and the light colours (global white, player black) belong to classes of later
    // issues and are reset by them.
    KeyValueStore::Get().SetInt("SaveGame", 0);  // no game to resume
    gameData.UnableToUnlockAchievement7 = false;
    _switchList.Clear();
    SetSwitch(1, true);
}

}  // namespace lantern
