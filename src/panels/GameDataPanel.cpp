// The save-slot panel: captions, the slot actions, and a new game from an empty slot.
#include "panels/GameDataPanel.h"

#include <chrono>
#include <cstdio>

#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/ItemPanel.h"
#include "panels/PagePanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Text.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// Leads the player from the slot list to the actions for one slot and, where progress would be
// lost, to a question. No member holds the chosen slot: ChooseSlot and LoadGameData bind its
// number into the button listeners. The key-value store says whether a slot is used and when it
// was saved, which decides its caption, whether it can be cleared, and whether loading reads a
// file or starts a new game. DataManager does the actual saving and loading. Saving, clearing and
// a failed load all return through ShowSlots, which reads the captions afresh.
constexpr int kOpeningPuzzle = 6;

// Slot 2 gives "SaveGame2". The value is 1 for a used slot; 0 or a missing key means empty.
std::string UsedKey(int index) {
    return "SaveGame" + std::to_string(index);
}

std::string TimeKey(int index) {
    return "SaveGameTime" + std::to_string(index);
}

std::string NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return DataManager::SlotDateText(local);
}

// Gives null for a missing group, a child out of range or a child without a Button, so callers can
// wire up whatever the template provides.
Button* ButtonAt(const Ref<GameObject>& group, int child) {
    if (!group || child < 0 || child >= group->childCount()) return nullptr;
    return group->GetChild(child)->GetComponent<Button>();
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Reads only the store, not the save file. The time text is ignored while the used flag is 0.
std::string GameDataPanel::Caption(int index) {
    KeyValueStore& store = KeyValueStore::Get();
    if (store.GetInt(UsedKey(index), 0) == 0) return "空";
    return "存档" + std::to_string(index) + "\n" + store.GetString(TimeKey(index));
}

// Wires what does not depend on a slot. The save, load, clear and confirm listeners need a slot
// number and are set when one is chosen.
void GameDataPanel::Start() {
    RefreshCaptions();
    for (int n = 1; n <= kSlots; ++n)
        if (Button* slot = ButtonAt(dataPanel, n - 1))
            slot->onClick.SetListener([this, n] { ChooseSlot(n); });
    if (Button* title = ButtonAt(dataPanel, kSlots))
        title->onClick.SetListener([] {
            if (EventManager* events = EventManager::Current()) events->isFirst = true;
            // The time scale belongs to the engine, so it is set to 1 before the scene changes and
            // the title does not depend on the scale in force here.
            Engine::Get().time().SetTimeScale(1.0f);
            Engine::Get().scenes().LoadScene(0);
        });
    if (Button* back = ButtonAt(selectPanel, 3)) back->onClick.SetListener([this] { ShowSlots(); });
    if (Button* no = ButtonAt(confirmPanel, 2))
        no->onClick.SetListener([this] { BackToActions(); });
    if (closeBtn)
        closeBtn->onClick.SetListener([this] {
            if (onClose) onClose();
        });
    // Each of the three scopes pairs its buttons with a back action that goes one level up:
    // question to actions, actions to slot list, slot list to onClose.
    FocusScope::Add(
        dataPanel.get(),
        [this] {
            return std::vector<Selectable*>{ButtonAt(dataPanel, 0), ButtonAt(dataPanel, 1),
                                            ButtonAt(dataPanel, 2), ButtonAt(dataPanel, kSlots),
                                            closeBtn.get()};
        },
        [this] {
            if (onClose) onClose();
        });
    FocusScope::Add(
        selectPanel.get(),
        [this] {
            return std::vector<Selectable*>{ButtonAt(selectPanel, 0), ButtonAt(selectPanel, 1),
                                            ButtonAt(selectPanel, 2), ButtonAt(selectPanel, 3)};
        },
        [this] { ShowSlots(); });
    FocusScope::Add(
        confirmPanel.get(),
        [this] {
            return std::vector<Selectable*>{ButtonAt(confirmPanel, 1), ButtonAt(confirmPanel, 2)};
        },
        [this] { BackToActions(); });
}

void GameDataPanel::RefreshCaptions() {
    if (!dataPanel) return;
    // Stops at the smaller of kSlots and the children present. Slot n is child n - 1, and the
    // title button after the slots is not touched.
    for (int n = 1; n <= kSlots && n - 1 < dataPanel->childCount(); ++n) {
        GameObject* slot = dataPanel->GetChild(n - 1);
        if (slot->childCount() == 0) continue;
        if (Text* caption = slot->GetChild(0)->GetComponent<Text>()) caption->text = Caption(n);
    }
}

void GameDataPanel::ShowSlots() {
    RefreshCaptions();
    SetShown(dataPanel, true);
    SetShown(selectPanel, false);
    SetShown(confirmPanel, false);
}

void GameDataPanel::BackToActions() {
    SetShown(confirmPanel, false);
    SetShown(selectPanel, true);
}

// Must run for each choice of slot: the action buttons are shared, and their listeners carry the
// number of the slot last chosen.
void GameDataPanel::ChooseSlot(int index) {
    SetShown(dataPanel, false);
    SetShown(selectPanel, true);
    if (Button* save = ButtonAt(selectPanel, 0))
        save->onClick.SetListener([this, index] { SaveGameData(index); });
    // Stays usable for an empty slot, where loading starts a new game.
    if (Button* load = ButtonAt(selectPanel, 1))
        load->onClick.SetListener([this, index] { LoadGameData(index); });
    if (Button* clear = ButtonAt(selectPanel, 2)) {
        clear->onClick.SetListener([this, index] { ClearGameData(index); });
        // An empty slot has nothing to clear: the button shows it cannot act.
        clear->interactable = KeyValueStore::Get().GetInt(UsedKey(index), 0) != 0;
    }
}

void GameDataPanel::SaveGameData(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->dataManager) return;
    const std::string time = NowText();
    // Number 0 lies outside the manual slots 1 to 3, so this save gets no caption and no keys
    // here. The result that decides the slot's keys is that of the second save.
    gm->dataManager->SaveGame(0);
    // The slot is offered only once its file has really been written, and its key and time are
    // written together, so a stop in between leaves neither (the file gives them back at start).
    KeyValueStore::Changes slotKeys;
    slotKeys.ints.push_back({UsedKey(index), 1});
    slotKeys.strings.push_back({TimeKey(index), time});
    if (!gm->dataManager->SaveGame(index, slotKeys)) {
        Log::Line("存档", index, "未能写入，存档位保持原样");
    }
    // Reached after a failed write as well; the caption then shows what the store already held.
    ShowSlots();
}

void GameDataPanel::LoadGameData(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->dataManager) return;
    // Asked for an empty slot too, since a new game also replaces the one in play. Without a
    // confirm panel the load goes ahead unasked.
    if (gm->dataManager->HasUnsavedProgress() && confirmPanel) {
        // The question is shared by all slots, so its listener is set again with this slot's
        // number each time before it is shown.
        if (Button* yes = ButtonAt(confirmPanel, 1))
            yes->onClick.SetListener([this, index] { Load(index); });
        SetShown(selectPanel, false);
        SetShown(confirmPanel, true);
        return;
    }
    Load(index);
}

// Reached directly or from the question's button at a later moment, hence the manager is looked up
// and checked again.
void GameDataPanel::Load(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->dataManager) return;
    if (KeyValueStore::Get().GetInt(UsedKey(index), 0) == 1) {
        // A slot whose file is gone or damaged changes nothing: the game in play goes on.
        if (!gm->dataManager->LoadGame(index)) {
            Log::Line("读取存档", index, "失败，游戏保持原样");
            ShowSlots();
            return;
        }
    } else {
        StartNewGame();
    }
    SetShown(dataPanel, false);
    SetShown(selectPanel, false);
    SetShown(confirmPanel, false);
    // Called after a successful load and after a new game. A failed load returns earlier, so the
    // menu stays open on the slot list.
    if (onGameLoaded) onGameLoaded();
}

// Expects a valid data manager, which Load has checked. The order matters: the old game's bag,
// switches, page and puzzle are put away first, then InitGame sets the starting state, and the
// opening puzzle comes last.
void GameDataPanel::StartNewGame() {
    GameManager* gm = GameManager::Instance();
    // This key has no slot number and is none of those UsedKey builds, so the manual slots keep
    // their state.
    KeyValueStore::Get().SetInt("SaveGame", 0);
    if (ItemPanel* bag = ItemPanel::Current()) {
        // 0 marks an empty place in the bag; the redraw follows once all places are cleared.
        for (int& slot : bag->itemList) slot = 0;
        bag->RefreshItemUI();
    }
    gm->dataManager->_switchList.Clear();
    EventManager* events = EventManager::Current();
    if (events) events->isFirst = true;
    if (PagePanel* page = PagePanel::Current()) page->gameObject()->SetActive(false);
    if (MiniGamePanel* host = MiniGamePanel::Current()) host->CloseAndDiscard();
    gm->dataManager->InitGame();
    // An item held in the hand is gone with the bag's contents; after InitGame the tutorial no
    // longer holds the selection.
    if (ItemPanel* bag = ItemPanel::Current()) bag->UnSelectItem();
    // Only after CloseAndDiscard and InitGame: opened earlier, the puzzle would meet the clearing
    // meant for the old game.
    if (events) events->ShowMiniGamePanel(kOpeningPuzzle);
}

// Resets the used flag alone. That is enough for the caption to read "空" and for loading to start
// a new game; the stored time stays but is no longer read.
void GameDataPanel::ClearGameData(int index) {
    KeyValueStore::Get().SetInt(UsedKey(index), 0);
    ShowSlots();
}

// onClose and onGameLoaded are not bound, as the menu holding the panel sets them in code.
void GameDataPanel::Bind(FieldBinder<GameDataPanel>& b) {
    b.Field("dataPanel", &GameDataPanel::dataPanel);
    b.Field("selectPanel", &GameDataPanel::selectPanel);
    b.Field("confirmPanel", &GameDataPanel::confirmPanel);
    b.Field("closeBtn", &GameDataPanel::closeBtn);
}

LANTERN_COMPONENT(GameDataPanel)

}  // namespace lantern
