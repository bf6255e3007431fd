// Switches, new games, and saving and loading the save slots.
#include "state/DataManager.h"

#include <algorithm>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Nrbf.h"

namespace lantern {

DataManager::DataManager() {
    gameData.switchIntList.clear();
    gameData.switchBoolList.clear();
    _switchList.Clear();
}

void DataManager::SetSwitch(int index, bool value) {
    _switchList.Set(index, value);
    std::erase_if(switchListeners_, [](const SwitchListener& l) { return !l.owner; });
    // A listener may add listeners (a page opened by a refresh); they hear the next change.
    const std::vector<SwitchListener> listeners = switchListeners_;
    for (const SwitchListener& l : listeners)
        if (l.owner) l.listener();
}

void DataManager::AddSwitchListener(Component* owner, std::function<void()> listener) {
    if (owner) switchListeners_.push_back({Ref<Component>(owner), std::move(listener)});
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
    KeyValueStore::Get().SetInt("SaveGame", 0);  // no game to resume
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
}

// Saving and loading.

std::string DataManager::SaveDirectory() {
    return DataDirectory::Path() + "/game_SaveData";
}

std::string DataManager::SlotPath(const std::string& recordName, int index) {
    return SaveDirectory() + "/" + recordName + std::to_string(index) + ".txt";
}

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

DataManager::SlotRead DataManager::ReadSlot(const std::string& recordName, int index,
                                            std::string& json) {
    if (index < 0) return SlotRead::Absent;
    std::string path = SlotPath(recordName, index);
    if (!DataDirectory::Exists(path)) return SlotRead::Absent;
    auto bytes = DataDirectory::ReadFile(path);
    if (!bytes) {
        LogDamaged(path, "the file cannot be read");
        return SlotRead::Damaged;
    }
    std::string error;
    if (!Nrbf::ReadString(*bytes, json, error)) {
        LogDamaged(path, error);
        return SlotRead::Damaged;
    }
    return SlotRead::Loaded;
}

void DataManager::LogDamaged(const std::string& path, const std::string& error) {
    Log::Line("存档文件无法读取，读档中止：", path, "：", error);
}

bool DataManager::SaveGame(int index) {
    for (SaveStage stage : {SaveStage::GuideStep, SaveStage::CurrentMap, SaveStage::StoryHint,
                            SaveStage::Player, SaveStage::Bag, SaveStage::PuzzleHints})
        for (SaveParticipant* p : ParticipantsOf(stage)) p->Save(stage, gameData);

    gameData.switchIntList.clear();
    gameData.switchBoolList.clear();
    for (const auto& [number, state] : _switchList) {
        gameData.switchIntList.push_back(number);
        gameData.switchBoolList.push_back(state);
    }

    AudioManager* audio = AudioManager::Instance();
    gameData.bgm = audio ? audio->CurrentBGMName() : "";

    for (SaveParticipant* p : ParticipantsOf(SaveStage::Lights))
        p->Save(SaveStage::Lights, gameData);
    gameDataFilled_ = true;

    if (!SaveData(gameData, index)) return false;
    KeyValueStore::Get().SetInt("SaveGame", 1);
    return true;
}

bool DataManager::LoadGame(int index) {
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

    _switchList.Clear();
    for (std::size_t k = 0; k < gameData.switchIntList.size(); ++k)
        SetSwitch(gameData.switchIntList[k], gameData.switchBoolList[k]);

    if (AudioManager* audio = AudioManager::Instance()) {
        if (!gameData.bgm.empty())
            audio->PlayBGM(gameData.bgm, true);
        else
            audio->StopBGM();
    }

    for (SaveStage stage : {SaveStage::Lights, SaveStage::MapEntry})
        for (SaveParticipant* p : ParticipantsOf(stage)) p->Restore(stage, gameData);
    return true;
}

// Participants.

void DataManager::AddParticipant(SaveStage stage, SaveParticipant* participant,
                                 Ref<Component> owner) {
    if (participant == nullptr) return;
    for (const Participant& p : participants_)
        if (p.stage == stage && p.participant == participant && p.owner.get() != nullptr) return;
    participants_.push_back({stage, participant, std::move(owner)});
}

void DataManager::RemoveParticipant(SaveParticipant* participant) {
    std::erase_if(participants_,
                  [&](const Participant& p) { return p.participant == participant; });
}

std::vector<SaveParticipant*> DataManager::ParticipantsOf(SaveStage stage) {
    std::erase_if(participants_, [](const Participant& p) { return p.owner.get() == nullptr; });
    std::vector<SaveParticipant*> live;
    for (const Participant& p : participants_)
        if (p.stage == stage) live.push_back(p.participant);
    return live;
}

}  // namespace lantern
