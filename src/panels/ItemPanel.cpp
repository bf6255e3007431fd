// The bag: its slots and their icons, the slide in and out, selecting an item, the information
// box with its paid hint, and the bag's part of the save slots.
#include "panels/ItemPanel.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "panels/GuidePanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/ADManager.h"
#include "services/UmengManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"

namespace lantern {

namespace {

// Keeps the collected items in itemList, one number per slot with 0 for an empty one, and draws
// the slots from it. GetItem and LostItem change the list and then call RefreshItemUI, while a
// tapped slot goes through GetItemData, which sets currentItemIndex a moment later. The bag moves
// between posY and a lowered place, so ReadPosY must store the closed height before the first
// slide. GetItemInfo fills the information box, and a finished video adds the item to
// itemTipsList, which is saved beside itemList. Several of these steps also move the tutorial on
// through GuidePanel's guideIndex.
constexpr float kSlideTime = 0.3f;
// Subtracted from posY to open: a bag closed at y 80 opens at 80 - 165 = -85.
constexpr float kOpenDrop = 165.0f;
constexpr float kSlotsX = 377.8f;
constexpr float kSelectDelay = 0.1f;
// Until this item is held, closing the information box leaves the tutorial at kStepGetItem.
constexpr int kTutorialItem = 6;

// Tutorial steps the bag takes part in.
constexpr int kStepGetItem = 2;
constexpr int kStepOpenBag = 3;
constexpr int kStepSelect = 4;

// Accepts null, so callers can pass an optional object straight in. It compares the object's own
// flag, not its visibility, so a child of a hidden parent is still switched correctly.
void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Returns the guide only while the tutorial stands at `step`, so one test covers both a scene
// without a guide and a different step.
GuidePanel* GuideAt(int step) {
    GuidePanel* guide = GuidePanel::Instance();
    return guide && guide->guideIndex == step ? guide : nullptr;
}

// Shows the page of step `at` and moves the tutorial on to `next`.
void ShowGuideAndAdvance(int at, int next) {
    // Guide(true) shows page guideIndex, so it has to run before the step changes. From 2 to 3,
    // page 2 appears and the step becomes 3; in the other order page 3 would appear. Afterwards
    // the step is one ahead of the page on screen.
    if (GuidePanel* guide = GuideAt(at)) {
        guide->Guide(true);
        guide->guideIndex = next;
    }
}

}  // namespace

ItemPanel* ItemPanel::Current() {
    UIManager* hud = UIManager::Instance();
    return hud ? hud->itemPanel.get() : nullptr;
}

void ItemPanel::Awake() {
    itemTipsList.clear();
    // The slot count is fixed here from the scene: itemList gets one entry per child and keeps
    // that length, because later code writes entries but never adds or removes any.
    const int slots = itemObjs ? itemObjs->childCount() : 0;
    itemList.assign(slots, 0);
    for (int i = 0; i < slots; ++i)
        if (Toggle* toggle = SlotToggle(i))
            toggle->onValueChanged.SetListener([this, i](bool value) { GetItemData(i, value); });
    if (Button* button = bagBtn.get()) button->onClick.SetListener([this] { ToggleBag(); });
    if (Button* button = itemInfoBtn.get())
        button->onClick.SetListener([this] { GetItemInfo(currentItemIndex); });
    if (Button* button = closeBtn.get()) button->onClick.SetListener([this] { OnInfoClosed(); });
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->AddParticipant(SaveStage::Bag, this);
    if (FocusScope* slots = FocusScope::Add(
            bag.get(),
            [this] {
                // In the order they are drawn: the information button at the left, then the
                // slots that hold an item.
                std::vector<Selectable*> held{itemInfoBtn.get()};
                for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
                    if (itemList[i] != 0) held.push_back(SlotToggle(i));
                return held;
            },
            [this] { ToggleBagByKey(); })) {
        slots->modal = false;
        slots->axis = FocusScope::Axis::Horizontal;
        slotsFocus_ = Ref<FocusScope>(slots);
    }
    if (FocusScope* box = FocusScope::Add(
            itemTips.get(),
            [this] {
                return std::vector<Selectable*>{closeBtn.get(), itemTipsBtn.get()};
            },
            [this] { OnInfoClosed(); }))
        box->takesSpace = false;
    RefreshItemUI();
}

void ItemPanel::Start() {
    ReadPosY();
}

// Reads the closed height once only. A second reading while the bag is lowered would take the open
// place for the closed one. Without a bag the flag stays false, so a later call can still read it.
void ItemPanel::ReadPosY() {
    if (posYRead_ || !bag) return;
    posYRead_ = true;
    // The bag's place in its parent is settled by the layout before it is read.
    if (auto* rect = bag->GetComponent<RectTransform>()) rect->Sync();
    posY = bag->localPosition().y;
}

void ItemPanel::Update() {
    // Any pointer release drops the selection. Choosing by key involves no release, so an item
    // picked that way stays selected.
    if (currentItemIndex != 0 && Engine::Get().input().GetPointerUp()) UnSelectItem();
    // Covers a bag closed by other means than its key, such as the bag button: the slots give up
    // the keys as soon as the last slide asked for is a closing one.
    if (FocusScope* slots = slotsFocus_.get(); slots && slots->entered() && !opening_)
        slots->Leave();
}

Toggle* ItemPanel::SlotToggle(int slot) const {
    GameObject* slots = itemObjs.get();
    if (!slots || slot < 0 || slot >= slots->childCount()) return nullptr;
    return slots->GetChild(slot)->GetComponent<Toggle>();
}

Image* ItemPanel::SlotIcon(int slot) const {
    GameObject* slots = itemObjs.get();
    if (!slots || slot < 0 || slot >= slots->childCount()) return nullptr;
    GameObject* frame = slots->GetChild(slot)->GetChild(1);
    GameObject* icon = frame ? frame->GetChild(0) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

// 0 has to be refused first, since it marks an empty slot and would otherwise be found as if it
// were an item.
bool ItemPanel::HasItem(int itemIndex) const {
    return itemIndex != 0 &&
           std::find(itemList.begin(), itemList.end(), itemIndex) != itemList.end();
}

// Exact comparison works because the closing slide ends on the very posY stored earlier. A bag in
// the middle of a slide differs from it in either direction, so opening_ is what tells which way
// it is going.
bool ItemPanel::IsOpen() const {
    return bag && bag->localPosition().y != posY;
}

void ItemPanel::SlideTo(float y) {
    GameObject* sliding = bag.get();
    if (!sliding) return;
    ReadPosY();
    // A new slide replaces one still under way, so the two never pull against each other.
    if (slide_) slide_->Kill();
    slide_ = Tweens::LocalMoveY(sliding, y, kSlideTime);
}

void ItemPanel::OpenItemPanel() {
    ReadPosY();
    opening_ = true;
    SlideTo(posY - kOpenDrop);
    if (GameObject* slots = itemObjs.get())
        if (auto* rect = slots->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({kSlotsX, rect->anchoredPosition().y});
    // The pages are hidden while the bag moves; page 3 comes up and the step becomes 4 only when
    // the slide completes, with the slots in place.
    if (GuidePanel* guide = GuideAt(kStepOpenBag)) guide->Guide(false);
    if (slide_) slide_->OnComplete([] { ShowGuideAndAdvance(kStepOpenBag, kStepSelect); });
}

void ItemPanel::CloseItemPanel() {
    ReadPosY();
    opening_ = false;
    // Still at the bag step, the opening slide has not completed and never will: the page that
    // asks for the bag comes back, so the next opening takes the tutorial on.
    if (GuidePanel* guide = GuideAt(kStepOpenBag)) guide->ShowPage(kStepGetItem);
    SlideTo(posY);
}

void ItemPanel::ToggleBag() {
    // IsOpen compares with posY, which is 0 until read; a closed bag at y 80 would then count as
    // open.
    ReadPosY();
    if (IsOpen())
        CloseItemPanel();
    else
        OpenItemPanel();
}

void ItemPanel::ToggleBagByKey() {
    ToggleBag();
    if (FocusScope* slots = slotsFocus_.get()) {
        // Asks opening_ rather than IsOpen, because the slide has only just been started and y may
        // still be the closed one.
        if (opening_) {
            slots->Focus(SlotToggle(0));
            slots->Enter();
        } else
            slots->Leave();
    }
}

void ItemPanel::GetItem(int itemIndex) {
    if (itemIndex == 0) return;
    // An item is held at most once: a duplicate is logged and causes no sound, no box and no
    // tutorial step.
    if (HasItem(itemIndex)) {
        Log::Line("已具有", itemIndex, "号道具");
        return;
    }
    auto empty = std::find(itemList.begin(), itemList.end(), 0);
    if (empty != itemList.end())
        *empty = itemIndex;
    else
        Log::Line("道具栏已满，", itemIndex, "号道具没有放入");
    RefreshItemUI();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("道具1");
    GetItemInfo(itemIndex);
    // The next tutorial steps ask the player to open the bag, so it is closed here in case it was
    // already open.
    if (GuideAt(kStepGetItem)) CloseItemPanel();
}

// Removes by item number, not by slot. Losing 3 from {3, 5, 0} gives {0, 5, 0} and then {5, 0, 0}.
// An item that is not held leaves the list's items alone, but the selection is still dropped.
void ItemPanel::LostItem(int itemIndex, bool isCloseItemPanel) {
    auto held =
        itemIndex != 0 ? std::find(itemList.begin(), itemList.end(), itemIndex) : itemList.end();
    if (held != itemList.end()) *held = 0;
    // The items left keep their order and close up towards the first slot.
    std::stable_partition(itemList.begin(), itemList.end(), [](int item) { return item != 0; });
    UnSelectItem();
    RefreshItemUI();
    if (isCloseItemPanel) CloseItemPanel();
}

// An empty slot keeps its old sprite and is merely hidden; the sprite is set anew before the icon
// is shown for another item.
void ItemPanel::RefreshItemUI() {
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i) {
        Image* icon = SlotIcon(i);
        if (!icon) continue;
        const int item = itemList[i];
        if (item != 0) icon->sprite = ResManager::GetSprite("Item", std::to_string(item));
        SetShown(icon->gameObject(), item != 0);
    }
}

// The work waits kSelectDelay, and the slot's item is looked up when the wait ends, so a list
// changed in between is read as it then stands. Selecting an empty slot gives 0, which is no
// selection.
void ItemPanel::GetItemData(int index, bool value) {
    Tweens::DelayedCall(kSelectDelay, [this, index, value]() mutable {
        // At this step even a deselection becomes a selection of slot 0, so the player cannot get
        // past the page without an item in hand. The step itself moves on later, in GetItemInfo.
        if (GuideAt(kStepSelect)) {
            // The tutorial's selection step always takes the first slot.
            value = true;
            index = 0;
            if (Toggle* first = SlotToggle(0)) first->SetIsOn(true);
        }
        const int item =
            index >= 0 && index < static_cast<int>(itemList.size()) ? itemList[index] : 0;
        if (value) {
            currentItemIndex = item;
            if (GuidePanel* guide = GuideAt(kStepSelect)) guide->Guide(true);
        } else {
            // Clears the selection only if it is still this slot's item. When the player goes from
            // item 3 to item 5, a late "off" from the slot of 3 finds 5 selected and leaves it.
            if (currentItemIndex == item) currentItemIndex = 0;
            for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
                if (Toggle* toggle = SlotToggle(i); toggle && toggle->isOn()) return;
        }
        RefreshItemUI();
    })->SetTarget(this);
}

void ItemPanel::UnSelectItem() {
    // During the tutorial's selection step the choice must survive pointer releases, or the
    // information button would have no item to show.
    if (GuideAt(kStepSelect)) return;
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
        if (Toggle* toggle = SlotToggle(i)) toggle->SetIsOn(false);
    // The toggles' own callbacks act only after kSelectDelay, so the selection is cleared here at
    // once.
    currentItemIndex = 0;
}

void ItemPanel::GetItemInfo(int index) {
    if (index == 0) return;
    GameManager* gm = GameManager::Instance();
    const ItemData* found = gm && gm->resManager ? gm->resManager->GetItemData(index) : nullptr;
    // A copy with defaults stands in for an unknown item, so the box then shows the default name
    // and hint rather than those of the item before.
    const ItemData record = found ? *found : ItemData();
    shownItem_ = index;
    if (Text* name = itemName.get()) name->text = record.itemName;
    if (Image* icon = itemIcon.get())
        icon->sprite = ResManager::GetSprite("Item", std::to_string(index));
    SetShown(itemTips.get(), true);
    // The hint button is shown and the text hidden first, because the box is reused and may still
    // have the last item's state; the cases below change only what differs.
    Button* hintButton = itemTipsBtn.get();
    SetShown(hintButton ? hintButton->gameObject() : nullptr, true);
    SetShown(itemText ? itemText->gameObject() : nullptr, false);

    if (record.itemTips.empty()) {
        SetShown(hintButton ? hintButton->gameObject() : nullptr, false);
    } else {
        if (Text* hint = itemText.get()) hint->text = record.itemTips;
        // A hint already paid for appears at once, without another video.
        if (std::find(itemTipsList.begin(), itemTipsList.end(), index) != itemTipsList.end()) {
            ShowHint(index);
        } else if (hintButton) {
            // The video ends long after this call, so the callback holds a Ref and checks it, in
            // case the panel has gone by then.
            Ref<ItemPanel> self(this);
            hintButton->onClick.SetListener([self, index] {
                ADManager::Instance()->ShowRewardAd([self, index] {
                    ItemPanel* bag = self.get();
                    if (!bag) return;
                    if (std::find(bag->itemTipsList.begin(), bag->itemTipsList.end(), index) ==
                        bag->itemTipsList.end())
                        bag->itemTipsList.push_back(index);
                    // The box may show another item by the time the video has ended.
                    if (bag->shownItem_ == index) bag->ShowHint(index);
                    UmengManager::Instance()->Event("showAds_item_tips");
                });
            });
        }
    }
    // Opening the box is what the selection step waits for: the pages are hidden and the step goes
    // from 4 to 5. At other steps nothing happens.
    GuidePanel::Advance(kStepSelect, kStepSelect + 1);
}

// Only switches from button to text. The text must already be that of the item shown, which
// GetItemInfo sees to before either path leads here.
void ItemPanel::ShowHint(int) {
    if (Button* hintButton = itemTipsBtn.get()) SetShown(hintButton->gameObject(), false);
    SetShown(itemText ? itemText->gameObject() : nullptr, true);
}

void ItemPanel::OnInfoClosed() {
    SetShown(itemTips.get(), false);
    // The bag's part of the tutorial begins after the box is closed, so that page 2 does not
    // appear while the player is still reading.
    if (HasItem(kTutorialItem)) ShowGuideAndAdvance(kStepGetItem, kStepOpenBag);
}

void ItemPanel::Save(SaveStage, GameData& data) {
    data.itemList = itemList;
    data.itemTipsList = itemTipsList;
}

void ItemPanel::Restore(SaveStage, const GameData& data) {
    // As many slots as this bag has; a slot the saved list does not reach is empty, so nothing
    // of the game played before the load stays in the bag.
    for (std::size_t i = 0; i < itemList.size(); ++i)
        itemList[i] = i < data.itemList.size() ? data.itemList[i] : 0;
    itemTipsList = data.itemTipsList;
    // A selection is not part of a save.
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
        if (Toggle* toggle = SlotToggle(i)) toggle->SetIsOnWithoutNotify(false);
    currentItemIndex = 0;
    RefreshItemUI();
}

void ItemPanel::NewGame(SaveStage) {
    std::fill(itemList.begin(), itemList.end(), 0);
    itemTipsList.clear();
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
        if (Toggle* toggle = SlotToggle(i)) toggle->SetIsOnWithoutNotify(false);
    currentItemIndex = 0;
    RefreshItemUI();
}

// Binds object references only; the lists and posY get their values at run time from Awake,
// Restore and ReadPosY.
void ItemPanel::Bind(FieldBinder<ItemPanel>& b) {
    b.Field("bag", &ItemPanel::bag);
    b.Field("bagBtn", &ItemPanel::bagBtn);
    b.Field("itemObjs", &ItemPanel::itemObjs);
    b.Field("itemInfoBtn", &ItemPanel::itemInfoBtn);
    b.Field("itemTips", &ItemPanel::itemTips);
    b.Field("itemName", &ItemPanel::itemName);
    b.Field("itemIcon", &ItemPanel::itemIcon);
    b.Field("itemTipsBtn", &ItemPanel::itemTipsBtn);
    b.Field("itemText", &ItemPanel::itemText);
    b.Field("closeBtn", &ItemPanel::closeBtn);
}

LANTERN_COMPONENT(ItemPanel)

}  // namespace lantern
