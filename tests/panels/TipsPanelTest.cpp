// The hint panel: which hint the button shows (the open puzzle's first, the empty-condition rule,
// the story hint otherwise), one video per story hint and one per puzzle, and the unlocked hints
// in the save slots.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "content/ResManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/TipsPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/DataManager.h"

namespace lantern::test {
namespace {

// Sets up a small table of story and puzzle hints, builds the HUD over it and presses the hint
// button under different switches and open puzzles. View() reduces the window to one word and
// Picture() names the hint behind it, so a test reads as ask, then compare. A new hint appears as
// an offer, and a watched video turns it into the hint itself. What has been paid for is kept in
// the panel's tipIndex for the story and its miniGameTipsList for puzzles, and both pass through
// the save slots.
class TipsPanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // A story row is id, picture number, conditions; a puzzle row has the puzzle's number
        // after the id. So {2, 12, 202, ...} is the second hint of puzzle 12 and shows
        // MiniGameTips/202.
        ResManager& res = *gm->resManager;
        // Story hints along the story: 3 has no condition, 4 is done when switch 40 is on, 5 when
        // 50 is on.
        res.tipsList = {{3, 103, {}}, {4, 104, {{40, true}}}, {5, 105, {{50, true}}}};
        // Puzzle 12 has two hints, puzzle 9 one without a condition.
        res.miniGameTipsList = {
            {1, 12, 201, {{120, true}}}, {2, 12, 202, {{121, true}}}, {3, 9, 203, {}}};
        hud = MakeHud();
        tips = hud->tipsPanel.get();
        Frame();
    }
    void OpenPuzzle(int index) {
        // The index is set before the panel is activated, so it comes up with its puzzle already
        // chosen.
        hud->miniGamePanel->miniGameIndex = index;
        hud->miniGamePanel->gameObject()->SetActive(true);
    }
    void Switch(int index, bool on) { gm->dataManager->SetSwitch(index, on); }
    // What the window shows now: "offer", "hint", "none", or "closed".
    std::string View() const {
        // Asked through the hierarchy, so a window under a hidden HUD also reads as closed.
        if (!tips->tips->activeInHierarchy()) return "closed";
        // Each flag adds 0 or 1. A sum other than 1 returns a text that no test expects, and the
        // failure then prints the count.
        int shown = int(tips->isShowAds->activeSelf()) + int(tips->showTips->activeSelf()) +
                    int(tips->noTips->activeSelf());
        if (shown != 1) return "views shown: " + std::to_string(shown);
        if (tips->isShowAds->activeSelf()) return "offer";
        return tips->showTips->activeSelf() ? "hint" : "none";
    }
    // The sprite is already set in the offer view, so a test can tell which hint is being offered
    // before it is paid for.
    std::string Picture() const { return tips->tipsImage->sprite->name; }
    void Ask() { tips->tipsPanelBtn->Press(); }

    UIManager* hud = nullptr;
    TipsPanel* tips = nullptr;
};

TEST_F(TipsPanelTest, TheButtonPicksTheCurrentHint) {
    struct Case {
        const char* what;
        int puzzle;  // 0: no puzzle open
        std::vector<std::pair<int, bool>> switches;
        std::string picture;  // "" : the no-hint view
    } cases[] = {
        {"the story's first unfinished hint; one without a condition is skipped",
         0,
         {},
         "Tips/104"},
        {"a finished story hint gives way to the next", 0, {{40, true}}, "Tips/105"},
        {"every story hint done", 0, {{40, true}, {50, true}}, ""},
        {"the open puzzle's hint comes first", 12, {}, "MiniGameTips/201"},
        {"the puzzle's next unfinished hint", 12, {{120, true}}, "MiniGameTips/202"},
        {"a puzzle whose hints are done falls back to the story",
         12,
         {{120, true}, {121, true}, {40, true}},
         "Tips/105"},
        {"a puzzle hint without a condition counts as done", 9, {}, "Tips/104"},
        {"the hints of other puzzles are not offered", 30, {}, "Tips/104"},
    };
    // Switches, puzzle and window outlive a round, so each case puts them back first. With 120,
    // 121 and 40 on, both hints of puzzle 12 are done, story hint 3 has no condition and 4 is
    // done, which leaves 5 and its picture Tips/105.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->dataManager->_switchList.Clear();
        for (auto [index, on] : c.switches) Switch(index, on);
        hud->miniGamePanel->gameObject()->SetActive(false);
        if (c.puzzle != 0) OpenPuzzle(c.puzzle);
        tips->tips->SetActive(false);
        Ask();
        if (c.picture.empty()) {
            EXPECT_EQ(View(), "none");
        } else {
            EXPECT_EQ(View(), "offer");
            EXPECT_EQ(Picture(), c.picture);
        }
    }
}

// A scene that puts the HUD away (the catch at the end of the night) closes a hint window left
// open, so it does not come back by itself on the next map.
TEST_F(TipsPanelTest, AWindowPutAwayWithTheHudIsClosed) {
    Ask();
    ASSERT_NE(View(), "closed");
    hud->mainPanel->SetActive(false);
    Frame();
    // The HUD must be visible again before View() is read; while it is hidden the answer would be
    // "closed" whatever the window's own state.
    hud->mainPanel->SetActive(true);
    Frame();
    EXPECT_EQ(View(), "closed");
    Ask();
    EXPECT_NE(View(), "closed") << "it opens again when asked";
}

TEST_F(TipsPanelTest, NothingOpensWhileTheStoryIsBusy) {
    for (LeaseKind kind : {LeaseKind::RunAutoEvent, LeaseKind::RunEvent}) {
        // The lease ends with the loop body, so the second kind is tried alone and the Ask() after
        // the loop finds none held.
        Lease held = events->Take(kind, "测试");
        Ask();
        EXPECT_EQ(View(), "closed");
    }
    Ask();
    EXPECT_EQ(View(), "offer");
}

TEST_F(TipsPanelTest, TheHintWindowClosesByEachBackKeyOverAPuzzleToo) {
    OpenPuzzle(12);
    // The window is opened anew for each key while the puzzle stays open from the first round to
    // the last.
    for (Key back : {Key::Escape, Key::Backspace, Key::PadB}) {
        SCOPED_TRACE(int(back));
        Ask();
        ASSERT_EQ(View(), "offer");
        PressKey(back);
        EXPECT_EQ(View(), "closed");
        EXPECT_TRUE(hud->IsMiniGameShown()) << "only the window closes, the puzzle stays";
    }
}

TEST_F(TipsPanelTest, EachStoryHintCostsItsOwnVideo) {
    Ask();
    ASSERT_EQ(View(), "offer");
    tips->showTipBtn->Press();
    EXPECT_EQ(View(), "offer") << "nothing before the video has played";
    WatchVideo();
    // What is kept is the hint's id, 4, not its picture number 104.
    EXPECT_EQ(tips->tipIndex, 4);
    EXPECT_EQ(View(), "hint");
    EXPECT_EQ(AnalyticsEvents("showAds_tips"), 1);

    tips->closeBtn->Press();
    EXPECT_EQ(View(), "closed");
    Ask();
    EXPECT_EQ(View(), "hint") << "the paid hint shows at once while it is current";
    EXPECT_EQ(Picture(), "Tips/104");

    // Switch 40 finishes hint 4, so 5 becomes current and the paid id no longer matches. The
    // window is still open here; asking again works out its content afresh.
    Switch(40, true);
    Ask();
    EXPECT_EQ(View(), "offer") << "the story moved on to hint 5";
    EXPECT_EQ(Picture(), "Tips/105");
}

TEST_F(TipsPanelTest, OneVideoUnlocksEveryHintOfThatPuzzle) {
    OpenPuzzle(12);
    Ask();
    ASSERT_EQ(Picture(), "MiniGameTips/201");
    tips->showTipBtn->Press();
    WatchVideo();
    EXPECT_EQ(View(), "hint");
    // The unlock is kept under the puzzle's number rather than the hint's id, which is why hint
    // 202 below costs nothing.
    EXPECT_EQ(tips->miniGameTipsList, std::vector<int>{12});
    EXPECT_EQ(AnalyticsEvents("showAds_tips"), 1);

    Switch(120, true);
    Ask();
    EXPECT_EQ(Picture(), "MiniGameTips/202");
    EXPECT_EQ(View(), "hint") << "a later hint of the same puzzle needs no video";

    // Puzzle 13 has no row in the set-up, so it gets one here; without it the panel would fall
    // back to the story.
    gm->resManager->miniGameTipsList.push_back({4, 13, 204, {{130, true}}});
    OpenPuzzle(13);
    Ask();
    EXPECT_EQ(View(), "offer") << "another puzzle is paid for on its own";
}

TEST_F(TipsPanelTest, UnlockedHintsTravelWithTheSaveSlots) {
    tips->tipIndex = 4;
    tips->miniGameTipsList = {12, 30};
    ASSERT_TRUE(gm->dataManager->SaveGame(1));
    EXPECT_EQ(gm->dataManager->gameData.tipIndex, 4);
    EXPECT_EQ(gm->dataManager->gameData.miniGameTipsList, (std::vector<int>{12, 30}));

    // Emptied so that the values found after loading can only come from slot 1.
    tips->tipIndex = 0;
    tips->miniGameTipsList.clear();
    ASSERT_TRUE(gm->dataManager->LoadGame(1));
    EXPECT_EQ(tips->tipIndex, 4);
    EXPECT_EQ(tips->miniGameTipsList, (std::vector<int>{12, 30}));

    gm->dataManager->InitGame();
    EXPECT_EQ(tips->tipIndex, 0) << "a new game has no paid story hint";
}

}  // namespace
}  // namespace lantern::test
