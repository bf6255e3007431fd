// Dialogs started by the event engine (panel, speech bubble, sound cue) and how the sequences wait
// for them; map-object uses that open dialogs; the close-up page's part in object moves, in the
// sequence after a switch change and in opening a puzzle.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "events/EventFixture.h"
#include "minigames/MiniGamePanel.h"
#include "panels/DialogItem.h"
#include "panels/DialogPanel.h"
#include "panels/PagePanel.h"
#include "panels/UIManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Prefab.h"
#include "world/MapItem.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

// Depth-first search for a component. Objects due for destruction are skipped with all their
// children, so something closed in this frame no longer counts as found.
template <class T>
T* FindLive(GameObject* object) {
    if (!object || object->IsDestroyPending()) return nullptr;
    if (T* found = object->GetComponent<T>()) return found;
    for (const auto& child : object->children())
        if (T* found = FindLive<T>(child.get())) return found;
    return nullptr;
}

class DialogAndPageTest : public EventFixture {
protected:
    template <class T>
    T* Find() {
        // The search starts from the roots of the active scene, so it finds a panel whether it
        // hangs under the HUD or stands alone.
        for (const auto& root : engine->scenes().active().roots())
            if (T* found = FindLive<T>(root.get())) return found;
        return nullptr;
    }
    DialogPanel* Panel() { return Find<DialogPanel>(); }
    // Shows the rest of the one line at once, then closes the panel with the next tap.
    void CloseDialog() {
        DialogPanel* panel = Panel();
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on to
        // its own checks.
        ASSERT_NE(panel, nullptr);
        panel->ShowText();
        panel->ShowText();
        // A wait ends in the frame after the panel has closed, so callers can check what follows
        // the dialog as soon as this returns.
        Frame();
        ASSERT_EQ(Panel(), nullptr);
    }
    void AddBubble(int group, glm::vec2 pos) {
        AddPanelDialog(group);
        // A position is what turns the group just added, the last in the list, into a speech
        // bubble.
        res().dialogGroupList.back().pos = pos;
    }
    void AddCue(int group, const std::string& sound) {
        AddPanelDialog(group);
        // With a sound name the group becomes a cue, which plays and opens no panel.
        res().dialogGroupList.back().audio = sound;
    }
    UIManager* AddHud() { return GameObject::Create("HUD")->AddComponent<UIManager>(); }
    static MapData Map(int index, std::vector<int> autoEvent = {}, std::vector<int> objects = {}) {
        MapData m;
        m.index = index;
        m.autoEvent = std::move(autoEvent);
        m.normalEvent = std::move(objects);
        m.playerScale = {1.0f, 1.0f};
        return m;
    }
    static MapEventData Object(int index, glm::vec2 pos = {0.0f, 0.0f}) {
        MapEventData m;
        m.index = index;
        m.btnIconIndex = 1;
        m.pos = pos;
        return m;
    }
};

TEST_F(DialogAndPageTest, APanelDialogBlocksUntilItClosesThenRunsTheEndAction) {
    AddPanelDialog(12);
    int ended = 0;
    // The end action counts its calls, so the test notices a second run as well as a missing one.
    events->SetDialogGroup(12, [&] { ++ended; });
    DialogPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->dialogGroup.index, 12);
    EXPECT_EQ(panel->gameObject()->parent(), nullptr) << "no HUD: a root of the scene";
    EXPECT_TRUE(events->isRunEvent);
    Seconds(2.0f);
    EXPECT_TRUE(events->isRunEvent) << "until the player closes it";
    EXPECT_EQ(ended, 0);
    CloseDialog();
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_EQ(ended, 1);
}

TEST_F(DialogAndPageTest, ThePanelIsCreatedUnderTheHud) {
    // The HUD has to exist before the dialog is opened, since the panel's parent is settled when
    // it is created.
    UIManager* hud = AddHud();
    AddPanelDialog(12);
    events->SetDialogGroup(12);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->gameObject()->parent(), hud->gameObject());
}

TEST_F(DialogAndPageTest, ABubbleBlocksNothingAndNeverRunsTheEndAction) {
    // The bubble is placed under the map object, so the map is brought up before the dialog
    // starts.
    Prefab::Instantiate("World/Map");
    Frame();
    AddBubble(13, {3.0f, 1.0f});
    int ended = 0;
    events->SetDialogGroup(13, [&] { ++ended; });
    EXPECT_FALSE(events->isRunEvent);
    auto* bubble = Find<DialogItem>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->gameObject()->parent(), SetMapData::Instance()->gameObject())
        << "removed with the map";
    EXPECT_EQ(bubble->gameObject()->position(), glm::vec3(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(Panel(), nullptr);
    // Ample time for the end action to run by mistake once the bubble has been up for a while.
    Seconds(3.0f);
    EXPECT_EQ(ended, 0);
}

TEST_F(DialogAndPageTest, ASoundCueOnlyPlaysItsSoundEvenWhileSomethingBlocks) {
    ASSERT_NE(Prefab::Instantiate("Audio/AudioManager"), nullptr);
    AddCue(14, "远处的钟");
    int ended = 0;
    // The cue is asked for once with the flag held and once with it free. In both cases it has to
    // leave the flag as it found it.
    Lease walk = events->Take(LeaseKind::RunEvent, "人物移动");
    events->SetDialogGroup(14, [&] { ++ended; });
    EXPECT_EQ(LinesWith("远处的钟 音效不存在").size(), 1u) << "the sound was asked for";
    EXPECT_TRUE(LinesWith("对话被终止").empty()) << "a cue is never refused";
    EXPECT_TRUE(events->isRunEvent) << "nor does it touch the flag";
    walk.Release();
    events->SetDialogGroup(14, [&] { ++ended; });
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_EQ(Panel(), nullptr);
    // Each request logs the missing sound once, so the second brings the count to two.
    EXPECT_EQ(LinesWith("远处的钟 音效不存在").size(), 2u);
    Seconds(1.0f);
    EXPECT_EQ(ended, 0);
}

TEST_F(DialogAndPageTest, AnEventWithADialogAndAMapChangeOnlyShowsTheDialog) {
    AddPanelDialog(12);
    Add(Map(2));
    // Switch 20 belongs to the second group of actions, so it shows when the sequence gets past
    // the dialog.
    AutoEventData both = Auto(1, {}, {{20, true}});
    both.dialogGroupIndex = 12;
    both.switchMap = {{2, {0.0f, 0.0f}}};
    Add(both);

    events->RunAutoEvent({1});
    Seconds(0.2f);
    ASSERT_NE(Panel(), nullptr);
    // The dialog opens first and takes the flag. The map change of the same event then finds it
    // held and is dropped, not queued.
    EXPECT_TRUE(Logged("切换地图事件被终止，下一个地图id为2，占用者：对话框（对话组12）"));
    Seconds(1.0f);
    EXPECT_FALSE(data().GetSwitch(20)) << "the second group waits for the dialog";
    CloseDialog();
    EXPECT_TRUE(data().GetSwitch(20));
    // Time for a map change that had only been put off to show itself. isFirst would no longer be
    // true after one.
    Seconds(2.5f);
    EXPECT_TRUE(events->isFirst) << "no map change ever happened";
    EXPECT_FALSE(events->isRunAutoEvent);
}

// useItem says that the object waits for an item, isUseItem that the player is using one on it.
// The last two fields are the expected results.
struct DialogUseCase {
    const char* name;
    bool useItem;
    bool isUseItem;
    int shownGroup;
    bool changesMade;
};

void PrintTo(const DialogUseCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogUseTest : public DialogAndPageTest,
                      public ::testing::WithParamInterface<DialogUseCase> {};

TEST_P(DialogUseTest, ShowsTheRightRemarkThenMakesTheChanges) {
    const DialogUseCase& c = GetParam();
    AddPanelDialog(21);
    AddPanelDialog(22);
    MapEventData m = Object(30);
    m.useItem = c.useItem;
    m.dialogGroupIndex = 21;
    m.triggerDialogGroupIndex = 22;
    m.changeSwitch = {{300, true}};
    // Group 21 is the object's ordinary remark and 22 the one for an item that works. The case
    // decides which of them may appear.
    events->RunEvent(m, c.isUseItem);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->dialogGroup.index, c.shownGroup);
    Seconds(0.5f);
    EXPECT_FALSE(data().GetSwitch(300)) << "nothing changes while the remark is shown";
    CloseDialog();
    EXPECT_EQ(data().GetSwitch(300), c.changesMade);
}

// An object that waits for no item shows 21 and makes its changes, whether or not an item is used.
// One that waits shows 21 and changes nothing without an item, and shows 22 and makes its changes
// with one.
INSTANTIATE_TEST_SUITE_P(
    Uses, DialogUseTest,
    ::testing::Values(DialogUseCase{"PlainObject", false, false, 21, true},
                      DialogUseCase{"PlainObjectWithAnItem", false, true, 21, true},
                      DialogUseCase{"WaitsForAnItemUsedWithout", true, false, 21, false},
                      DialogUseCase{"WaitsForAnItemUsedWithOne", true, true, 22, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogAndPageTest, AnObjectsMapChangeIsRefusedWhileItsDialogShows) {
    AddPanelDialog(21);
    Add(Map(2));
    MapEventData door = Object(31);
    door.dialogGroupIndex = 21;
    door.switchMap = {{2, {0.0f, 0.0f}}};
    // The dialog and the map change come from the same use. The dialog takes the flag first, so
    // the door is refused and the log names group 21 as the holder.
    events->RunEvent(door, false);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Logged("切换地图事件被终止，下一个地图id为2，占用者：对话框（对话组21）"));
}

TEST_F(DialogAndPageTest, AnObjectWaitingForAnItemNeverChangesTheMap) {
    Add(Map(2));
    MapEventData door = Object(32);
    door.useItem = true;
    door.switchMap = {{2, {0.0f, 0.0f}}};
    // Even with the item in use the map change is left out. No line mentions a map at all, so it
    // was not attempted and refused either.
    events->RunEvent(door, true);
    EXPECT_FALSE(events->isRunEvent);
    Seconds(1.5f);
    EXPECT_TRUE(events->isFirst);
    EXPECT_TRUE(LinesWith("地图").empty());
}

class PageEventTest : public DialogAndPageTest {
protected:
    void SetUp() override {
        DialogAndPageTest::SetUp();
        AddCamera(5.0f);  // the page is laid over the view, so its space is not the world's
        ASSERT_NE(Prefab::Instantiate("World/Map"), nullptr);
        builder = SetMapData::Instance();
        hud = AddHud();
        GameObject* pageObject = Prefab::Instantiate("UI/PagePanel");
        ASSERT_NE(pageObject, nullptr);
        page = pageObject->GetComponent<PagePanel>();
        // The page was instantiated on its own, so the HUD's reference to it is set by hand.
        hud->pagePanel = Ref<PagePanel>(page);
        Frame();  // the scene starts a new game
        // The new game has logged its own lines by now. Clearing them lets a test look for only
        // what it caused.
        log.Clear();
    }
    // Looks at direct children only and passes over those without item data or due for
    // destruction. Returns null if none has the index.
    GameObject* ObjectUnder(GameObject* parent, int index) {
        for (const auto& child : parent->children()) {
            auto* item = child->GetComponent<MapItem>();
            if (!child->IsDestroyPending() && item && item->mapEventData &&
                item->mapEventData->index == index)
                return child.get();
        }
        return nullptr;
    }
    // Objects, opening sequence and exit sequence are three separate lists. The last two default
    // to empty, so a page runs nothing unless a test asks for it.
    void AddPage(int index, std::vector<int> objects, std::vector<int> autoEvent = {},
                 std::vector<int> exitAutoEvent = {}) {
        PageData p;
        p.index = index;
        p.normalEvent = std::move(objects);
        p.autoEvent = std::move(autoEvent);
        p.exitAutoEvent = std::move(exitAutoEvent);
        res().pageList.push_back(std::move(p));
    }

    SetMapData* builder = nullptr;
    UIManager* hud = nullptr;
    PagePanel* page = nullptr;
};

TEST_F(PageEventTest, AnObjectMoveActsOnThePageWhileItIsShown) {
    // Object 41 is listed on both the map and the page, so a move by its number has two candidates
    // and the test can tell which one was taken.
    Add(Object(41, {1.0f, 1.0f}));
    Add(Map(1, {}, {41}));
    AddPage(1, {41});
    builder->SetData({{1, {0.0f, 0.0f}}});
    events->ShowPagePanel(1);
    ASSERT_TRUE(page->IsShown());
    GameObject* onPage = ObjectUnder(page->pageImage->gameObject(), 41);
    GameObject* onMap = ObjectUnder(builder->gameObject(), 41);
    ASSERT_NE(onPage, nullptr);
    ASSERT_NE(onMap, nullptr);
    // A copy taken before the move, so the map's object can be compared with where it stood.
    const glm::vec3 mapBefore = onMap->position();

    events->MapEventMove(ObjectMove{41, {-2.0f, 0.5f}, 1.0f});
    // Slightly more than the move's 1 s, so it has arrived and given the flag back.
    Seconds(1.1f);
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_EQ(onPage->localPosition(), glm::vec3(-2.0f, 0.5f, 0.0f)) << "in the page's own space";
    EXPECT_EQ(onMap->position(), mapBefore);

    // With the page hidden the same number must lead to the map's object, whose target is checked
    // in world space.
    page->gameObject()->SetActive(false);
    events->MapEventMove(ObjectMove{41, {3.0f, 0.0f}, 0.5f});
    Seconds(0.6f);
    EXPECT_EQ(onMap->position(), glm::vec3(3.0f, 0.0f, 0.0f))
        << "the map's once the page is hidden";
}

TEST_F(PageEventTest, ASwitchChangeOnAPageRerunsThePagesSequence) {
    Add(Map(1, {60}));
    Add(Auto(60, {}, {{360, true}}));
    Add(Auto(50, {}, {{350, true}}));
    // Event 51 needs switch 300, which is off when the page opens, so at first only 50 runs and
    // turns 350 on. Using the object turns 300 on, which makes 51 the latest enabled event and the
    // start of the second run.
    Add(Auto(51, {300}, {{351, true}}));
    AddPage(1, {}, {50, 51});
    builder->SetData({{1, {0.0f, 0.0f}}});
    Seconds(0.2f);
    // The map's sequence turned 360 on while the map was loading. Switched off here, it would come
    // on again if the map's sequence were rerun instead of the page's.
    data().SetSwitch(360, false);
    events->ShowPagePanel(1);
    Seconds(0.2f);
    ASSERT_TRUE(data().GetSwitch(350)) << "the page's sequence on opening";
    // The opening run has logged its own lines, so they are cleared before looking for the rerun.
    log.Clear();

    MapEventData m = Object(42);
    m.changeSwitch = {{300, true}};
    events->RunEvent(m, false);
    Seconds(0.3f);
    EXPECT_TRUE(Logged("自动事件从51开始执行"));
    EXPECT_TRUE(data().GetSwitch(351));
    EXPECT_FALSE(data().GetSwitch(360)) << "not the map's sequence";
}

TEST_F(PageEventTest, OpeningAPuzzleHidesThePageFirst) {
    GameObject* hostObject = Prefab::Instantiate("UI/MiniGamePanel");
    ASSERT_NE(hostObject, nullptr);
    // The puzzle host is looked up from the instantiated object downwards, and the assertion below
    // stops the test if it was not found.
    hud->miniGamePanel =
        Ref<MiniGamePanel>(hostObject->GetComponentInChildren<MiniGamePanel>(true));
    ASSERT_TRUE(hud->miniGamePanel);
    Add(Auto(70, {}, {{370, true}}));
    // Event 70 is in the page's exit list only, so switch 370 shows that the page was properly
    // left and not merely hidden.
    AddPage(1, {}, {}, {70});
    events->ShowPagePanel(1);
    ASSERT_TRUE(page->IsShown());

    // There is no puzzle 99, so the host logs that it is missing. That line is enough to show the
    // request got through after the page had gone.
    events->ShowMiniGamePanel(99);
    // Read before any frame has passed, so the page must be hidden within the call itself. Its
    // exit sequence gets its frames just below.
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(Logged("小游戏不存在99")) << "the host was asked for the puzzle";
    Seconds(0.2f);
    EXPECT_TRUE(data().GetSwitch(370)) << "the page's exit sequence ran";
}

}  // namespace
}  // namespace lantern::test
