// The bag: getting items (duplicates, a full bag), losing them (the gaps close), icons, sliding,
// selecting after a tenth of a second and deselecting on the next release, the information box
// and its hint bought once with a video and kept in the save slots, and the tutorial's steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "events/EventFixture.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/res/Prefab.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/ADManager.h"
#include "services/BuildSettings.h"

namespace lantern::test {
namespace {

// Every test gets its own HUD and bag and drives them with EventFixture's Frame, Seconds, Tap and
// PressKey. The video service, ad manager and build settings are reached through static calls and
// outlast a test, so TearDown has to put them back.
class ItemPanelTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
        ADManager::Instance()->Init();
        hudObject = GameObject::Create("HUD");
        hudObject->AddComponent<Canvas>();
        hud = hudObject->AddComponent<UIManager>();
        // The HUD must exist first: MakeBag hangs the panel under hudObject and stores it in
        // hud->itemPanel.
        bag = MakeBag();
        // Work queued by the set-up is let through before the log is emptied, so a test that reads
        // the log finds only its own lines.
        service().Flush();
        Frame();
        log.Clear();
    }
    // The service is emptied and a frame run while the HUD and bag still exist, so late deliveries
    // find them alive. Dropping rewardCallBack keeps a callback set by one test from being called
    // in the next.
    void TearDown() override {
        service().OnVideoClosed();
        service().SetPresenter(nullptr);
        service().Configure({});
        service().Flush();
        Frame();
        ADManager::Instance()->rewardCallBack = nullptr;
        BuildSettings::SetCurrent(BuildSettings());
        EventFixture::TearDown();
    }
    static RewardedVideoService& service() { return RewardedVideoService::Get(); }

    // Also points the HUD at the new bag, so the reload test can call it again after destroying
    // the first one. If the template cannot be made, both the result and the HUD's reference are
    // null.
    ItemPanel* MakeBag() {
        GameObject* object = Prefab::Instantiate("UI/ItemPanel", hudObject);
        ItemPanel* made = object ? object->GetComponent<ItemPanel>() : nullptr;
        hud->itemPanel = Ref<ItemPanel>(made);
        return made;
    }
    // The video asked for plays to its end and its reward reaches the main thread.
    void WatchVideo() {
        // Asking, finishing and closing each get their own Flush and Frame, so that each step has
        // been handled before the next one begins.
        service().Flush();
        Frame();
        service().OnVideoFinished();
        service().Flush();
        Frame();
        service().OnVideoClosed();
        service().Flush();
        Frame();
    }
    // The record goes into the game's item table, not into the bag: res().itemList holds
    // descriptions, while bag->itemList holds one item number per slot. Left empty, tips makes an
    // item without a hint.
    void AddItem(int index, const std::string& name, const std::string& tips = "") {
        ItemData item;
        item.index = index;
        item.itemName = name;
        item.itemTips = tips;
        res().itemList.push_back(item);
    }
    // Pads the numbers with 0, an empty slot, or cuts them to the bag's size: {3, 5} in a bag of
    // six becomes {3, 5, 0, 0, 0, 0}. The list is written directly, without GetItem, so the icons
    // have to be redrawn by hand.
    void Fill(std::vector<int> items) {
        items.resize(bag->itemList.size(), 0);
        bag->itemList = items;
        bag->RefreshItemUI();
    }
    // The pages are created before the component, so they are there when it is added, and child k
    // is page k. The step is written last so that nothing in the set-up can overwrite it.
    GuidePanel* MakeGuide(int step) {
        GameObject* object = GameObject::Create("Guide", hudObject);
        for (int k = 0; k < 6; ++k) GameObject::Create("Page" + std::to_string(k), object);
        GuidePanel* guide = object->AddComponent<GuidePanel>();
        guide->Guide(false);
        guide->guideIndex = step;
        return guide;
    }
    static bool PageShown(GuidePanel* guide, int page) {
        return guide->gameObject()->GetChild(page)->activeSelf();
    }
    // These helpers read each object's own active flag, so a hidden parent does not change their
    // answer.
    bool InfoShown() const { return bag->itemTips->activeSelf(); }
    bool HintButtonShown() const { return bag->itemTipsBtn->gameObject()->activeSelf(); }
    bool HintTextShown() const { return bag->itemText->gameObject()->activeSelf(); }
    float BagY() const { return bag->bag->localPosition().y; }
    // A tap somewhere with nothing under it (a release of the primary pointer).
    void TapNowhere() { Tap({5.0f, 5.0f}); }
    // If the file does not exist the result is an empty string, so a search in it fails the
    // expectation instead of stopping the test.
    std::string Analytics() const {
        std::ifstream in(dataDir + "/analytics.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Plain pointers to objects that the scene owns. After a test destroys the bag, the bag
    // pointer must be assigned again before any helper uses it.
    GameObject* hudObject = nullptr;
    UIManager* hud = nullptr;
    ItemPanel* bag = nullptr;
};

TEST_F(ItemPanelTest, TheTemplateGivesEverySlotAToggleAndAnIconAndStartsEmptyAndClosed) {
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(ItemPanel::Current(), bag);
    const int slots = bag->itemObjs->childCount();
    // Only a lower bound is fixed; the tests take the real number of slots from the bag, so the
    // template may gain more.
    EXPECT_GE(slots, 6);
    EXPECT_EQ(bag->itemList, std::vector<int>(slots, 0));
    for (int i = 0; i < slots; ++i) {
        EXPECT_NE(bag->SlotToggle(i), nullptr) << i;
        ASSERT_NE(bag->SlotIcon(i), nullptr) << i;
        EXPECT_FALSE(bag->SlotIcon(i)->gameObject()->activeSelf());
    }
    EXPECT_FALSE(bag->IsOpen());
    EXPECT_FALSE(InfoShown());
}

// The first 0 in {3, 0, 8} is slot 1, so item 5 lands between the others and not behind 8. The
// sound is recognised by an object of its name under the audio manager.
TEST_F(ItemPanelTest, AnItemGoesIntoTheFirstEmptySlotWithItsIconSoundAndBox) {
    GameObject* audio = Prefab::Instantiate("Audio/AudioManager");
    ASSERT_NE(audio, nullptr);
    AddItem(5, "铜钥匙");
    Fill({3, 0, 8});
    bag->GetItem(5);
    EXPECT_EQ(bag->itemList[1], 5);
    EXPECT_TRUE(bag->SlotIcon(1)->gameObject()->activeSelf());
    EXPECT_TRUE(bag->SlotIcon(1)->sprite);
    EXPECT_NE(audio->Find("道具1"), nullptr) << "the sound of a new item";
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(bag->itemName->text, "铜钥匙");
    EXPECT_TRUE(bag->HasItem(5));
}

// The audio manager is created although no sound is expected; without it the missing sound would
// prove nothing.
TEST_F(ItemPanelTest, AnItemAlreadyInTheBagIsOnlyLogged) {
    GameObject* audio = Prefab::Instantiate("Audio/AudioManager");
    Fill({3, 5});
    const std::vector<int> before = bag->itemList;
    bag->GetItem(5);
    EXPECT_EQ(bag->itemList, before);
    EXPECT_TRUE(log.Contains("已具有5号道具"));
    EXPECT_EQ(audio->Find("道具1"), nullptr) << "no sound";
    EXPECT_FALSE(InfoShown()) << "no box";
}

// The bag is filled with 1, 2, 3 and so on, leaving no 0 for item 99. The list must stay as it
// was, yet the sound and the box do not depend on a slot being found.
TEST_F(ItemPanelTest, AFullBagDropsTheNewItemButStillSoundsAndShowsIt) {
    GameObject* audio = Prefab::Instantiate("Audio/AudioManager");
    AddItem(99, "怀表");
    std::vector<int> full;
    for (int i = 0; i < static_cast<int>(bag->itemList.size()); ++i) full.push_back(i + 1);
    Fill(full);
    bag->GetItem(99);
    EXPECT_EQ(bag->itemList, full);
    EXPECT_FALSE(bag->HasItem(99));
    EXPECT_NE(audio->Find("道具1"), nullptr);
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(bag->itemName->text, "怀表");
}

// One case of losing an item. Both lists may be shorter than the bag, because the test pads them
// with zeros, and lost is an item number, not a slot.
struct Loss {
    std::vector<int> before;
    int lost;
    std::vector<int> after;
};
// GoogleTest finds this by argument-dependent lookup and names a failing case with it; otherwise
// it would print the struct's raw bytes.
void PrintTo(const Loss& l, std::ostream* os) {
    *os << "losing " << l.lost;
}

class ItemLossTest : public ItemPanelTest, public ::testing::WithParamInterface<Loss> {};

// The icons are compared as well as the numbers, since a list that closed up without a redraw
// would leave an icon over an empty slot.
TEST_P(ItemLossTest, TheGapClosesAndTheOthersKeepTheirOrder) {
    const Loss& l = GetParam();
    Fill(l.before);
    bag->LostItem(l.lost, false);
    std::vector<int> after = l.after;
    after.resize(bag->itemList.size(), 0);
    EXPECT_EQ(bag->itemList, after);
    for (int i = 0; i < static_cast<int>(after.size()); ++i)
        EXPECT_EQ(bag->SlotIcon(i)->gameObject()->activeSelf(), after[i] != 0) << "slot " << i;
}

// The lost item is in the middle, at the front, at the end, or not in the bag at all, which
// changes nothing. In the last case older gaps close too: {3, 0, 8, 0, 2} without 3 becomes {8,
// 2}, not {0, 8, 0, 2}.
INSTANTIATE_TEST_SUITE_P(Bags, ItemLossTest,
                         ::testing::Values(Loss{{3, 5, 8}, 5, {3, 8}}, Loss{{3, 5, 8}, 3, {5, 8}},
                                           Loss{{3, 5, 8}, 8, {3, 5}},
                                           Loss{{3, 5, 8}, 4, {3, 5, 8}},
                                           Loss{{3, 0, 8, 0, 2}, 3, {8, 2}}));

// The second argument of LostItem asks for the slide; 0.4 seconds is long enough for it to finish
// in either direction.
TEST_F(ItemPanelTest, LosingAnItemCanSlideTheBagClosed) {
    Fill({3});
    bag->OpenItemPanel();
    Seconds(0.4f);
    ASSERT_TRUE(bag->IsOpen());
    bag->LostItem(3, true);
    Seconds(0.4f);
    EXPECT_FALSE(bag->IsOpen());
}

// Opening lowers y. After 0.15 seconds the bag must be strictly between its two ends, which shows
// that it slides and does not jump; after 0.35 seconds it must have arrived exactly.
TEST_F(ItemPanelTest, TheBagButtonSlidesTheBag165UnitsDownAndBackUp) {
    const float closed = BagY();
    EXPECT_EQ(bag->posY, closed);
    bag->bagBtn->Press();
    Seconds(0.15f);
    EXPECT_LT(BagY(), closed);
    EXPECT_GT(BagY(), closed - 165.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(BagY(), closed - 165.0f);
    EXPECT_FLOAT_EQ(bag->itemObjs->GetComponent<RectTransform>()->anchoredPosition().x, 377.8f);
    bag->ToggleBag();
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(BagY(), closed);
}

// currentItemIndex holds the item's number, not the slot's: slot 1 contains 5, so it goes from 0
// to 5. The release must clear the number and also turn the toggle off, or the slot would still
// look selected.
TEST_F(ItemPanelTest, ASlotIsSelectedATenthOfASecondAfterItsTapAndDeselectedByTheNextRelease) {
    Fill({3, 5});
    bag->SlotToggle(1)->SetIsOn(true);
    Frame();
    EXPECT_EQ(bag->currentItemIndex, 0) << "not yet";
    Seconds(0.12f);
    EXPECT_EQ(bag->currentItemIndex, 5);
    TapNowhere();
    EXPECT_EQ(bag->currentItemIndex, 0);
    EXPECT_FALSE(bag->SlotToggle(1)->isOn());
}

// SetIsOnWithoutNotify changes a toggle without calling its handler, so each GetItemData call here
// is the only notice the bag receives. Slot 1 holds 5 while 3 is selected, so its going off is
// ignored; slot 0 holds 3, so its going off clears the selection.
TEST_F(ItemPanelTest, TurningASlotOffClearsTheSelectionOfItsItemOnly) {
    Fill({3, 5});
    bag->SlotToggle(0)->SetIsOn(true);
    Seconds(0.12f);
    ASSERT_EQ(bag->currentItemIndex, 3);
    bag->SlotToggle(1)->SetIsOnWithoutNotify(true);
    bag->GetItemData(1, false);  // slot 1 goes off: it is not the selected one
    Seconds(0.12f);
    EXPECT_EQ(bag->currentItemIndex, 3);
    bag->SlotToggle(1)->SetIsOnWithoutNotify(false);
    bag->SlotToggle(0)->SetIsOnWithoutNotify(false);
    bag->GetItemData(0, false);
    Seconds(0.12f);
    EXPECT_EQ(bag->currentItemIndex, 0);
}

TEST_F(ItemPanelTest, TheInformationButtonShowsTheSelectedItem) {
    AddItem(5, "铜钥匙");
    Fill({3, 5});
    // Set directly, which avoids the tenth of a second a slot needs; 0 stands for no selection.
    bag->currentItemIndex = 5;
    bag->itemInfoBtn->Press();
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(bag->itemName->text, "铜钥匙");
    EXPECT_TRUE(bag->itemIcon->sprite);
    bag->closeBtn->Press();
    EXPECT_FALSE(InfoShown());
    bag->currentItemIndex = 0;
    bag->itemInfoBtn->Press();
    EXPECT_FALSE(InfoShown()) << "nothing selected, nothing shown";
}

TEST_F(ItemPanelTest, AnItemWithoutAHintShowsNoHintButton) {
    AddItem(5, "铜钥匙");
    // Item 5 is not in the bag here: the box is filled from the item table, so a record is enough.
    bag->GetItemInfo(5);
    EXPECT_FALSE(HintButtonShown());
    EXPECT_FALSE(HintTextShown());
}

TEST_F(ItemPanelTest, AHintIsBoughtOnceWithAVideoAndKeptAfterReloading) {
    AddItem(5, "铜钥匙", "它能打开楼下的抽屉。");
    AddItem(8, "旧照片", "背面写着日期。");
    Fill({5, 8});
    bag->GetItemInfo(5);
    EXPECT_TRUE(HintButtonShown());
    EXPECT_FALSE(HintTextShown());
    // The text is filled in before the hint is paid for; only the visibility of its object and the
    // entry in itemTipsList change with the purchase.
    EXPECT_EQ(bag->itemText->text, "它能打开楼下的抽屉。");

    bag->itemTipsBtn->Press();
    WatchVideo();
    EXPECT_FALSE(HintButtonShown());
    EXPECT_TRUE(HintTextShown());
    EXPECT_EQ(bag->itemTipsList, std::vector<int>{5});
    EXPECT_NE(Analytics().find("showAds_item_tips"), std::string::npos);

    bag->GetItemInfo(8);
    EXPECT_TRUE(HintButtonShown()) << "each item's hint is bought on its own";
    bag->GetItemInfo(5);
    EXPECT_FALSE(HintButtonShown()) << "no second video";
    EXPECT_TRUE(HintTextShown());

    // The reward saved slot 0; a new scene's bag gets the hint back from it.
    GameObject::Destroy(bag->gameObject());
    // Destroy takes effect later, so a frame has to pass for the old bag to go before the new one
    // is made.
    Frame();
    bag = MakeBag();
    // The new bag must begin without the hint, otherwise the checks after the load could pass
    // without the save slot having kept anything.
    ASSERT_TRUE(bag->itemTipsList.empty());
    ASSERT_TRUE(data().LoadGame(0));
    EXPECT_EQ(bag->itemTipsList, std::vector<int>{5});
    EXPECT_EQ(bag->itemList[0], 5);
    EXPECT_EQ(bag->itemList[1], 8);
    bag->GetItemInfo(5);
    EXPECT_FALSE(HintButtonShown());
    EXPECT_TRUE(HintTextShown());
}

// The bag keeps its number of slots whatever the save holds. {7} must also wipe the old 2, 3 and
// 4, and a list three too long is cut: with six slots 10 to 18 are offered, 10 to 15 stay, and the
// last is 10 + 6 - 1 = 15.
TEST_F(ItemPanelTest, ALoadFillsAsManySlotsAsTheBagHasAndEmptiesTheRest) {
    const int slots = static_cast<int>(bag->itemList.size());
    Fill({1, 2, 3, 4});
    bag->SlotToggle(0)->SetIsOn(true);
    Seconds(0.12f);
    GameData shorter;
    shorter.itemList = {7};
    bag->Restore(SaveStage::Bag, shorter);
    std::vector<int> expected(slots, 0);
    expected[0] = 7;
    EXPECT_EQ(bag->itemList, expected);
    EXPECT_EQ(bag->currentItemIndex, 0) << "a selection is not loaded";
    EXPECT_FALSE(bag->SlotIcon(1)->gameObject()->activeSelf()) << "redrawn";

    GameData longer;
    for (int i = 0; i < slots + 3; ++i) longer.itemList.push_back(10 + i);
    bag->Restore(SaveStage::Bag, longer);
    EXPECT_EQ(static_cast<int>(bag->itemList.size()), slots);
    EXPECT_EQ(bag->itemList.back(), 10 + slots - 1);
}

TEST_F(ItemPanelTest, TheBagWalksTheTutorialFromTheFirstItemToUsingIt) {
    GuidePanel* guide = MakeGuide(2);
    AddItem(6, "钥匙");

    // Step 2: a new item slides the bag closed; closing its box moves on.
    bag->OpenItemPanel();
    Seconds(0.4f);
    bag->GetItem(6);
    Seconds(0.4f);
    EXPECT_FALSE(bag->IsOpen());
    bag->closeBtn->Press();
    // For pages 2 and 3 guideIndex already names the step to come: page 2 is on show while it
    // reads 3, and page 3 while it reads 4.
    EXPECT_TRUE(PageShown(guide, 2));
    EXPECT_EQ(guide->guideIndex, 3);

    // Step 3: opening hides the page; when the slide ends, page 3 shows over the first slot.
    bag->ToggleBag();
    EXPECT_FALSE(PageShown(guide, 2));
    EXPECT_FALSE(PageShown(guide, 3));
    Seconds(0.4f);
    EXPECT_TRUE(PageShown(guide, 3));
    EXPECT_EQ(guide->guideIndex, 4);

    // Step 4: any slot selects slot 0; a release does not deselect.
    bag->SlotToggle(2)->SetIsOn(true);
    Seconds(0.12f);
    // Slot 2 is empty, but the tap is redirected to slot 0, where item 6 lies.
    EXPECT_EQ(bag->currentItemIndex, 6);
    EXPECT_TRUE(bag->SlotToggle(0)->isOn());
    EXPECT_TRUE(PageShown(guide, 4));
    TapNowhere();
    EXPECT_EQ(bag->currentItemIndex, 6);

    // The information box ends step 4.
    bag->itemInfoBtn->Press();
    EXPECT_EQ(guide->guideIndex, 5);
    EXPECT_FALSE(PageShown(guide, 4));
    bag->closeBtn->Press();
    TapNowhere();
    EXPECT_EQ(bag->currentItemIndex, 0) << "deselecting works again";
}

// The second toggle turns the bag round in mid-slide. Page 2 must return at once, and the index
// must stay at 3 so that the next full opening can still show page 3.
TEST_F(ItemPanelTest, ABagClosedBeforeItsOpeningEndsAtStepThreeAsksForTheBagAgain) {
    GuidePanel* guide = MakeGuide(3);
    AddItem(6, "钥匙");
    bag->GetItem(6);
    bag->closeBtn->Press();
    Seconds(0.4f);
    for (float openFor : {0.05f, 0.2f}) {
        SCOPED_TRACE(openFor);
        bag->ToggleBag();
        Seconds(openFor);
        bag->ToggleBag();
        EXPECT_TRUE(PageShown(guide, 2)) << "the bag button's page is back";
        EXPECT_EQ(guide->guideIndex, 3);
        // Waits beyond the moment the interrupted opening would have ended: its ending must not
        // arrive late and show page 3.
        Seconds(0.4f);
        EXPECT_FALSE(bag->IsOpen());
        EXPECT_TRUE(PageShown(guide, 2));
    }
    bag->ToggleBag();
    Seconds(0.4f);
    EXPECT_TRUE(PageShown(guide, 3));
    EXPECT_EQ(guide->guideIndex, 4);
    // Closed later, past the bag step, the bag leaves the tutorial where it is.
    bag->ToggleBag();
    Seconds(0.4f);
    EXPECT_TRUE(PageShown(guide, 3));
    EXPECT_EQ(guide->guideIndex, 4);
}

TEST_F(ItemPanelTest, TheBagsKeyGivesItLeftRightAndConfirmAndThePickedItemStaysInHand) {
    AddItem(11, "火柴");
    AddItem(12, "糖");
    Fill({11, 12});
    // Keyboard mode is shared by all scopes and survives the test, so it is set at the start and
    // again at the end.
    FocusScope::SetKeyboardMode(false);
    // Each key is followed by the settling time, so that the next one meets a focus that is ready
    // for it.
    auto keys = [&](std::initializer_list<Key> pressed) {
        for (Key key : pressed) {
            PressKey(key);
            Seconds(FocusScope::kSettleSeconds);
        }
    };
    // Opened by pointer, the bag leaves the keys to the walk.
    bag->ToggleBag();
    Seconds(0.4f);
    keys({Key::Right, Key::Return});
    EXPECT_EQ(bag->currentItemIndex, 0);
    bag->ToggleBag();
    Seconds(0.4f);

    bag->ToggleBagByKey();
    Seconds(0.4f);
    ASSERT_TRUE(bag->IsOpen());
    keys({Key::Right, Key::Return});
    // Focus starts on the first slot, so one Right reaches slot 1, which holds 12. The same keys
    // chose nothing when the bag had been opened by pointer.
    EXPECT_EQ(bag->currentItemIndex, 12) << "the second slot";
    EXPECT_TRUE(bag->SlotToggle(1)->isOn());
    // Left of the first slot is the information button, which opens the box.
    keys({Key::Left, Key::Left, Key::Return});
    EXPECT_TRUE(bag->itemTips->activeInHierarchy());
    // Space is the dialog's: the box stays; Escape closes it, then the bag.
    keys({Key::Space, Key::Space});
    EXPECT_TRUE(bag->itemTips->activeInHierarchy());
    keys({Key::Escape});
    EXPECT_FALSE(bag->itemTips->activeInHierarchy());
    EXPECT_TRUE(bag->IsOpen());
    keys({Key::Escape});
    Seconds(0.4f);
    EXPECT_FALSE(bag->IsOpen());
    EXPECT_EQ(bag->currentItemIndex, 12) << "still in hand for E at the object";
    EXPECT_EQ(FocusScope::Top(), nullptr) << "closed, the bag takes no more keys";
    FocusScope::SetKeyboardMode(false);
}

// The same steps as in the walk above, but with item 5 in place of 6: closing the box moves step 2
// on only once item 6 has been received.
TEST_F(ItemPanelTest, ClosingTheBoxAtStepTwoWithoutTheKeyItemChangesNothing) {
    GuidePanel* guide = MakeGuide(2);
    AddItem(5, "铜钥匙");
    bag->GetItem(5);
    bag->closeBtn->Press();
    EXPECT_EQ(guide->guideIndex, 2);
    EXPECT_FALSE(PageShown(guide, 2));
}

}  // namespace
}  // namespace lantern::test
