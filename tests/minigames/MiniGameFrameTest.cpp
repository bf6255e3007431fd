// The rules every puzzle shares, shown on puzzles 1 to 5: opening through the event engine, a
// fresh start on every visit except for what switches record, the two ways of leaving, an exit
// that cannot be used while a dialog runs, and the save after a rewarded skip.
#include <functional>

#include "minigames/MiniGame1.h"
#include "minigames/MiniGame2.h"
#include "minigames/MiniGame3.h"
#include "minigames/MiniGame4.h"
#include "minigames/MiniGame5.h"
#include "minigames/PuzzleFixture.h"

namespace lantern::test {
namespace {

// No other record or step in these tests sets this switch, so finding it true means that the map's
// automatic events ran again, and finding it false means that they did not.
constexpr int kStorySwitch = 900;  // set by the map's automatic event

class MiniGameFrameTest : public PuzzleFixture {
public:
    // For the cases of the tables below, which play the puzzles from outside.
    using EngineFixture::Seconds;
    using PuzzleFixture::Holds;
    using PuzzleFixture::Piece;
    using PuzzleFixture::Puzzle;
    using PuzzleFixture::Select;
    using PuzzleFixture::TapPiece;

protected:
    // The base set-up must run first, because it empties the content lists that the records below
    // are written to.
    void SetUp() override {
        PuzzleFixture::SetUp();
        // Puzzle 4's outcome shows group 116 and then gives item 39; both need a record here
        // because the lists start empty.
        AddDialogGroup(116, "锁开了。");
        AddItem(39);
        AutoEventData story;
        story.index = 501;
        story.changeSwitch.Set(kStorySwitch, true);
        res().autoEventList.push_back(story);
        // Lists event 501 on map 7 and points the map builder at that map. The builder is kept
        // disabled, so the story does not run by itself here.
        EnterMap(7, {501});
        // First-visit dialogs of puzzle 1 are over.
        SetSwitches({{133, true}});
    }
    GameObject* MainPanel() { return hud->mainPanel.get(); }
};

TEST_F(MiniGameFrameTest, PuzzleZeroOpensNothing) {
    // A number other than 0 is planted first, so that a request for puzzle 0 that overwrote it
    // would show.
    host()->miniGameIndex = 4;
    hud->pagePanel->gameObject()->SetActive(true);
    events().ShowMiniGamePanel(0);
    Frame();
    EXPECT_FALSE(HostShown());
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_EQ(host()->miniGameIndex, 4);
    EXPECT_TRUE(hud->pagePanel->gameObject()->activeSelf()) << "the page stays open";
}

TEST_F(MiniGameFrameTest, OpeningAPuzzleClosesThePageAndCentresOnTheView) {
    // The view is moved off the origin; a host left at x 0 would fail the 12.5 check below.
    camera->gameObject()->SetPosition({12.5f, 0.0f, -10.0f});
    hud->pagePanel->gameObject()->SetActive(true);
    ASSERT_NE(Open(4), nullptr);
    EXPECT_FALSE(hud->pagePanel->gameObject()->activeSelf());
    EXPECT_TRUE(HostShown());
    EXPECT_EQ(host()->miniGameIndex, 4);
    EXPECT_FLOAT_EQ(hostObject()->position().x, 12.5f);
    EXPECT_EQ(hostObject()->childCount(), 1);
    // TapPiece projects the dial through the moved camera and expects the raycast to reach it, so
    // the sound confirms both the place and the tap.
    TapPiece("Padlock/Dials/Dial0/Moon");
    EXPECT_EQ(Sounds("效果音15"), 1) << "the pieces are where the view is";
}

// One row of the revisit table. Both callbacks get the test rather than a puzzle pointer, because
// the puzzle that play worked on is gone by the time check runs.
struct Visit {
    // Also becomes the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* what;
    int puzzle;
    std::function<void(MiniGameFrameTest&)> play;   // half of the puzzle
    std::function<void(MiniGameFrameTest&)> check;  // on the next visit
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Visit& c, std::ostream* os) {
    *os << c.what;
}

class MiniGameFrameRevisit : public MiniGameFrameTest,
                             public ::testing::WithParamInterface<Visit> {};

// Opens the puzzle, plays half of it, leaves by its own exit button and opens it again within the
// same game state. What differs between the two visits can therefore come only from what was
// recorded outside the puzzle.
TEST_P(MiniGameFrameRevisit, ALeftPuzzleStartsOverButForItsSwitches) {
    const Visit& v = GetParam();
    ASSERT_NE(Open(v.puzzle), nullptr);
    v.play(*this);
    TapPiece("ExitBtn");
    ASSERT_FALSE(HostShown());
    // Puzzle() skips a child that is being destroyed, so check sees the new visit's root and not
    // the remains of the old one.
    ASSERT_NE(Open(v.puzzle), nullptr);
    v.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, MiniGameFrameRevisit,
    ::testing::Values(
        Visit{"buttons_unlit", 1,
              [](MiniGameFrameTest& t) {
                  t.TapPiece("Buttons/Button1");
                  t.TapPiece("Buttons/Button3");
              },
              [](MiniGameFrameTest& t) {
                  auto* game = t.Puzzle()->GetComponent<MiniGame1>();
                  EXPECT_FALSE(game->IsLit(1));
                  EXPECT_FALSE(game->IsLit(3));
              }},
        Visit{"bolts_back_handles_kept", 2,
              [](MiniGameFrameTest& t) {
                  // Using item 8 on the box is the recorded half of this visit (switch 125); the
                  // handle tapped afterwards is the half that must be forgotten.
                  t.Select(8);
                  t.TapPiece("Box");
                  t.TapPiece("Handle/Handle2");
                  t.Seconds(1.05f);
              },
              [](MiniGameFrameTest& t) {
                  auto* game = t.Puzzle()->GetComponent<MiniGame2>();
                  EXPECT_TRUE(t.Piece("Handle")->activeSelf()) << "switch 125 keeps the handles";
                  EXPECT_FALSE(t.Holds(8));
                  EXPECT_FALSE(game->IsWithdrawn(10)) << "bolt 10 starts shut again";
                  // Bolt 8 is out at the start of a visit, so a reset that simply shut all the
                  // bolts would fail here.
                  EXPECT_TRUE(game->IsWithdrawn(8));
              }},
        Visit{"tiles_back", 3, [](MiniGameFrameTest& t) { t.TapPiece("Wires/Wire4"); },
              [](MiniGameFrameTest& t) {
                  auto* game = t.Puzzle()->GetComponent<MiniGame3>();
                  EXPECT_FALSE(game->IsLampLit(0));
                  // Three clockwise turns of {1, 0, 1, 0} is how wire 4 lies when a visit starts;
                  // the tap made in play must not show in it.
                  EXPECT_EQ(game->wiresList[4], MiniGame3::TurnClockwise(MiniGame3::TurnClockwise(
                                                    MiniGame3::TurnClockwise({1, 0, 1, 0}))));
              }},
        Visit{"dials_back", 4, [](MiniGameFrameTest& t) { t.TapPiece("Padlock/Dials/Dial3/Moon"); },
              [](MiniGameFrameTest& t) {
                  // Shown gives the index of the dial's visible child, and dial 3 starts at 0.
                  EXPECT_EQ(t.Puzzle()->GetComponent<MiniGame4>()->Shown(3), 0);
              }},
        Visit{"entry_cleared", 5,
              [](MiniGameFrameTest& t) {
                  t.TapPiece("DigitalBoard/Key1");
                  t.TapPiece("DigitalBoard/Key4");
              },
              [](MiniGameFrameTest& t) {
                  EXPECT_TRUE(t.Puzzle()->GetComponent<MiniGame5>()->tempList.empty());
              }}),
    [](const auto& info) { return std::string(info.param.what); });

// One row of the solved table: the switches that record a finished puzzle, and what must be seen
// as soon as it opens.
struct Solved {
    const char* what;
    int puzzle;
    std::vector<std::pair<int, bool>> switches;
    std::function<void(MiniGameFrameTest&)> check;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Solved& c, std::ostream* os) {
    *os << c.what;
}

class MiniGameFrameSolved : public MiniGameFrameTest,
                            public ::testing::WithParamInterface<Solved> {};

TEST_P(MiniGameFrameSolved, ASolvedPuzzleReopensSolvedWithoutItsSkip) {
    const Solved& s = GetParam();
    // Written before Open, which already runs the puzzle's start-up. SetSwitches takes an
    // initializer list and cannot be given the table's vector, hence the loop.
    for (const auto& [index, value] : s.switches) data().SetSwitch(index, value);
    ASSERT_NE(Open(s.puzzle), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    s.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, MiniGameFrameSolved,
                         ::testing::Values(Solved{"drawer_open",
                                                  1,
                                                  {{89, true}, {124, true}, {51, true}},
                                                  [](MiniGameFrameTest& t) {
                                                      // Only the opening frame has passed, so the drawer
                                                      // has to be placed open at once, not slid there over
                                                      // time.
                                                      EXPECT_FLOAT_EQ(
                                                          t.Piece("Cassette")->localPosition().x,
                                                          MiniGame1::kOpenX);
                                                  }},
                                           Solved{"box_open",
                                                  2,
                                                  {{125, true}, {126, true}},
                                                  [](MiniGameFrameTest& t) {
                                                      auto* game =
                                                          t.Puzzle()->GetComponent<MiniGame2>();
                                                      // Bolts 0 to 11 must all be out, including bolt 10,
                                                      // which starts shut when only switch 125 is set.
                                                      for (int i = 0; i < 12; ++i)
                                                          EXPECT_TRUE(game->IsWithdrawn(i)) << i;
                                                  }},
                                           Solved{"board_dead",
                                                  3,
                                                  {{134, true}},
                                                  [](MiniGameFrameTest& t) {
                                                      auto* game =
                                                          t.Puzzle()->GetComponent<MiniGame3>();
                                                      // This has to be a copy; a reference would follow
                                                      // any change and the comparison would pass whatever
                                                      // the tap did.
                                                      const auto before = game->wiresList;
                                                      t.TapPiece("Wires/Wire0");
                                                      EXPECT_EQ(game->wiresList, before);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MiniGameFrameTest, TheHostExitRerunsTheMapsStoryAndShowsTheHud) {
    Open(4);
    // Hidden first, so that finding it active later shows that the host's exit brought it back.
    MainPanel()->SetActive(false);
    host()->Exit();
    Frame(3);
    EXPECT_FALSE(HostShown());
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_TRUE(MainPanel()->activeSelf());
    EXPECT_TRUE(SwitchOn(kStorySwitch));
}

class MiniGameFrameSelfClose : public MiniGameFrameTest,
                               public ::testing::WithParamInterface<int> {};

// The counterpart of the host's exit: the same hidden HUD and the same three frames, with the
// opposite result. Waiting equally long matters, since a story that was merely late would
// otherwise pass as one that never ran.
TEST_P(MiniGameFrameSelfClose, LeavingByItselfTouchesNeitherTheHudNorTheStory) {
    ASSERT_NE(Open(GetParam()), nullptr);
    MainPanel()->SetActive(false);
    TapPiece("ExitBtn");
    Frame(3);
    EXPECT_FALSE(HostShown());
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(MainPanel()->activeSelf()) << "left as it was";
    EXPECT_FALSE(SwitchOn(kStorySwitch));
    EXPECT_EQ(host()->miniGameIndex, GetParam()) << "the last puzzle's number stays";
}

INSTANTIATE_TEST_SUITE_P(Puzzles, MiniGameFrameSelfClose, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(MiniGameFrameTest, TheExitCannotBeUsedWhileTheOutcomeDialogRuns) {
    SetSwitches({{127, true}});
    auto* game = OpenAs<MiniGame4>(4);
    // Five taps solve the lock: two on dial 0, two on dial 1 and one on dial 3, while dial 2
    // already stands right.
    for (auto [dial, turns] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{3, 1}})
        for (int i = 0; i < turns; ++i) {
            GameObject* d = Piece("Padlock/Dials/Dial" + std::to_string(dial));
            // The visible child changes with each turn, so it is looked up again before each tap;
            // a fixed path would aim at a symbol no longer shown.
            TapObject(d->GetChild(game->Shown(dial)));
        }
    ASSERT_EQ(ShownDialog(), 116);
    // A plain Tap, because TapPiece would report a failure if the open dialog covered the button.
    Tap(ScreenOf(Piece("ExitBtn")));
    EXPECT_TRUE(HostShown());
    EXPECT_NE(Puzzle(), nullptr);
    FinishDialog();
    EXPECT_TRUE(Holds(39));
    EXPECT_FALSE(HostShown()) << "the outcome closes it";
}

struct Skip {
    int puzzle;
    std::vector<std::pair<int, bool>> switches;  // what makes the skip button show
    // The switch that a watched skip must set and a video closed early must leave alone.
    int solvedSwitch;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Skip& c, std::ostream* os) {
    *os << "puzzle " << c.puzzle;
}

class MiniGameFrameSkip : public MiniGameFrameTest, public ::testing::WithParamInterface<Skip> {};

// Runs the skip twice in one visit. The video closed early must change nothing and leave the
// button usable, since the second tap needs it; the one watched to the end must solve, save and
// report.
TEST_P(MiniGameFrameSkip, AWatchedSkipSolvesAndSavesSlotZero) {
    const Skip& s = GetParam();
    for (const auto& [index, value] : s.switches) data().SetSwitch(index, value);
    ASSERT_NE(Open(s.puzzle), nullptr);
    TapPiece("SkipBtn");
    CloseVideoEarly();
    EXPECT_FALSE(SwitchOn(s.solvedSwitch));
    EXPECT_FALSE(SlotZeroWritten());
    EXPECT_EQ(log.Count("存档0"), 0);

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_TRUE(SwitchOn(s.solvedSwitch));
    EXPECT_TRUE(SlotZeroWritten());
    // The file's existence cannot tell one save from two, so the log is counted as well.
    EXPECT_EQ(log.Count("存档0"), 1);
    // The button was tapped twice, but only the video watched to its end is reported.
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
}

// Switches 124, 126 and 134 also stand in the solved table above, so a skip leaves the same mark
// that later opens the puzzle solved. Puzzle 3 shows its skip button without any switch.
INSTANTIATE_TEST_SUITE_P(Puzzles, MiniGameFrameSkip,
                         ::testing::Values(Skip{1, {{89, true}}, 124}, Skip{2, {{125, true}}, 126},
                                           Skip{3, {}, 134}),
                         [](const auto& info) {
                             return "puzzle" + std::to_string(info.param.puzzle);
                         });

}  // namespace
}  // namespace lantern::test
