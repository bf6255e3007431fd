// The bag: a row of slots that slides in from the screen's edge, holding the collected items. A
// tapped slot selects its item for use on an object; the information box shows the item's name
// and icon and, after a rewarded video, its hint. One panel of the HUD (UIManager::itemPanel).
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "state/SaveParticipant.h"

namespace lantern {

class Button;
class Text;
class Image;
class Toggle;
class FocusScope;
template <class T>
class FieldBinder;

class ItemPanel : public Component, public SaveParticipant {
public:
    Ref<GameObject> bag;
    Ref<Button> bagBtn;
    std::vector<int> itemList;
    // Child i is slot i (a Toggle); the slot's child 1 has the icon image as its child 0.
    Ref<GameObject> itemObjs;
    Ref<Button> itemInfoBtn;
    Ref<GameObject> itemTips;
    Ref<Text> itemName;
    Ref<Image> itemIcon;
    Ref<Button> itemTipsBtn;
    Ref<Text> itemText;
    Ref<Button> closeBtn;
    std::vector<int> itemTipsList;
    int currentItemIndex = 0;
    float posY = 0.0f;

    // The HUD's bag, or none.
    static ItemPanel* Current();

    void GetItem(int itemIndex);
    void LostItem(int itemIndex, bool isCloseItemPanel);
    void OpenItemPanel();
    void CloseItemPanel();
    // Opens the bag if closed, closes it if open (the bag button, Tab).
    void ToggleBag();
    // The bag's key: as ToggleBag, and the opened bag takes Left / Right (the information button
    // and the held slots, from the first slot) and confirm until it closes; the item picked stays
    // in hand.
    void ToggleBagByKey();
    void GetItemInfo(int index);
    void GetItemData(int index, bool value);
    void UnSelectItem();
    void RefreshItemUI();
    bool HasItem(int itemIndex) const;
    // The bag is open or opening (its y is not the closed one).
    bool IsOpen() const;
    // Slot i's toggle, or none.
    Toggle* SlotToggle(int slot) const;
    // Slot i's icon image, or none.
    Image* SlotIcon(int slot) const;

    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;
    void NewGame(SaveStage stage) override;

    static void Bind(FieldBinder<ItemPanel>& b);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ReadPosY();
    void SlideTo(float y);
    void ShowHint(int itemIndex);
    void OnInfoClosed();

    TweenHandle slide_;
    Ref<FocusScope> slotsFocus_;
    // The last slide asked for opens the bag (its keys stay only while it does).
    bool opening_ = false;
    bool posYRead_ = false;
    // The item whose information box is shown (0 when none has been).
    int shownItem_ = 0;
};

}  // namespace lantern
