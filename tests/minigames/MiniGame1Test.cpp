// Puzzle 1, the drawer button lock: the six right buttons open the drawer once the code is known,
// six lit buttons of any other kind reset; the screwdriver, reopening and the ad skip.
#include "minigames/MiniGame1.h"

#include <set>

#include "minigames/PuzzleFixture.h"

namespace lantern::test {
namespace {

// Plays the button lock by tapping its pieces and reads the outcome from the lit buttons, the
// drawer's x position and the switches. Switch 133 records the first visit, 89 that the code is
// known, 124 that the drawer is open and 51 that the screwdriver still lies inside. The fixture
// opens the box past its first dialog, so most of the tests start at the buttons. A sixth lit
// button is the moment of decision: the drawer opens or all lamps go out with dialog 111.
class MiniGame1Test : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        AddDialogGroup(115, "抽屉上有一排按钮。");
        AddDialogGroup(111, "没有反应。");
        AddItem(7, "螺丝刀");
    }
    // Opens the box after its first-visit dialog, with the code known or not.
    MiniGame1* OpenBox(bool codeKnown) {
        // Switch 133 on keeps dialog 115 from playing. Tests set further switches, such as 124 or
        // 51, before calling this and rely on them staying as they were.
        SetSwitches({{133, true}, {89, codeKnown}});
        return OpenAs<MiniGame1>(1);
    }
    // Taps in the order given. A button listed twice is lit and then put out again, which the
    // attempts below make use of.
    void Press(const std::vector<int>& buttons) {
        for (int b : buttons) TapPiece("Buttons/Button" + std::to_string(b));
    }
    std::set<int> Lit(MiniGame1* game) {
        std::set<int> lit;
        // Takes the number of buttons from the template rather than from a constant. The result is
        // a set, so tests compare which buttons are lit, whatever order they were pressed in.
        for (int i = 0; i < Piece("Buttons")->childCount(); ++i)
            if (game->IsLit(i)) lit.insert(i);
        return lit;
    }
    // The drawer's slide is read from this one coordinate: 1.3 when shut, 5.0 when fully open.
    float DrawerX() { return Piece("Cassette")->localPosition().x; }
};

TEST_F(MiniGame1Test, TheSixRightButtonsOpenTheDrawerOverTwoSeconds) {
    MiniGame1* game = OpenBox(true);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    const float shut = DrawerX();
    // Five of the six, out of numeric order, must light without opening anything; button 1 then
    // completes the set.
    Press({14, 9, 6, 4, 3});
    EXPECT_FALSE(SwitchOn(124));
    EXPECT_EQ(Lit(game), (std::set<int>{3, 4, 6, 9, 14}));
    Press({1});
    EXPECT_TRUE(SwitchOn(124));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Sounds("效果音15"), 6);
    EXPECT_EQ(Sounds("抽屉"), 1);
    EXPECT_EQ(ShownDialog(), 0);
    // Halfway through the slide the drawer must be strictly between its two ends. The next wait
    // brings the total to 2.1 s, just past the two seconds, where it must rest at exactly 5.
    Seconds(1.0f);
    EXPECT_GT(DrawerX(), shut);
    EXPECT_LT(DrawerX(), 5.0f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(DrawerX(), 5.0f);
    Press({0});
    EXPECT_EQ(Lit(game).count(0), 0u) << "the buttons are dead once the drawer is open";
}

struct Puzzle1Attempt {
    const char* what;
    bool codeKnown;
    std::vector<int> presses;
    std::set<int> litAfter;
    bool refused;  // reset with dialog 111
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Puzzle1Attempt& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame1Attempts : public MiniGame1Test,
                          public ::testing::WithParamInterface<Puzzle1Attempt> {};

// No case in this table opens the drawer, so switch 124 and the drawer sound are checked the same
// way for all of them. They differ in whether the sixth lit button comes at all and, if it does,
// why it is refused.
TEST_P(MiniGame1Attempts, SixLitButtonsOpenOrReset) {
    const Puzzle1Attempt& a = GetParam();
    MiniGame1* game = OpenBox(a.codeKnown);
    Press(a.presses);
    EXPECT_EQ(Lit(game), a.litAfter);
    EXPECT_EQ(ShownDialog(), a.refused ? 111 : 0);
    EXPECT_FALSE(SwitchOn(124));
    EXPECT_EQ(Sounds("抽屉"), 0);
}

// What counts is how many buttons are lit, not how many presses were made. In the last case 2 is
// lit and put out, so the sixth press leaves just 1, 3, 4 and 6 lit and the seventh makes five,
// still one short of a decision. The first case presses the right six and is refused for want of
// the code alone.
INSTANTIATE_TEST_SUITE_P(
    Presses, MiniGame1Attempts,
    ::testing::Values(
        Puzzle1Attempt{"right buttons without the code", false, {1, 3, 4, 6, 9, 14}, {}, true},
        Puzzle1Attempt{"five right and one wrong", true, {1, 3, 4, 6, 9, 2}, {}, true},
        Puzzle1Attempt{"six wrong", true, {0, 2, 5, 7, 8, 10}, {}, true},
        Puzzle1Attempt{
            "five lit wait for a sixth", true, {1, 3, 4, 6, 15}, {1, 3, 4, 6, 15}, false},
        Puzzle1Attempt{"a second press unlights", true, {1, 3, 3, 4}, {1, 4}, false},
        Puzzle1Attempt{
            "unlit again, then right", true, {2, 2, 1, 3, 4, 6, 9}, {1, 3, 4, 6, 9}, false}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in a test name, so spaces and commas
        // are replaced; "unlit again, then right" becomes "unlit_again__then_right".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == ',') c = '_';
        return name;
    });

TEST_F(MiniGame1Test, AResetLeavesTheBoxReadyForANewTry) {
    MiniGame1* game = OpenBox(true);
    Press({1, 3, 4, 6, 9, 2});
    ASSERT_EQ(ShownDialog(), 111);
    // Dialog 111 is finished before the second try, so the new presses meet a box with no dialog
    // showing.
    FinishDialog();
    EXPECT_EQ(ShownDialog(), 0);
    Press({1, 3, 4, 6, 9, 14});
    EXPECT_TRUE(SwitchOn(124));
    EXPECT_EQ(Lit(game).size(), 6u);
}

TEST_F(MiniGame1Test, TheFirstVisitPlaysItsDialogOnce) {
    SetSwitches({{89, true}});
    Open(1);
    // The visit is recorded as soon as the box opens, before its dialog has ended.
    EXPECT_TRUE(SwitchOn(133));
    EXPECT_EQ(ShownDialog(), 115);
    FinishDialog();
    TapPiece("ExitBtn");
    Open(1);
    EXPECT_EQ(ShownDialog(), 0);
}

TEST_F(MiniGame1Test, TheScrewdriverIsOutOfReachUntilTheDrawerOpens) {
    OpenBox(true);
    GameObject* screwdriver = Piece("Cassette/Screwdriver");
    // The cabinet lies in front of the shut drawer and takes the pointer at the screwdriver's
    // place. The tap is aimed at that screen point, so it meets the same obstacle.
    EXPECT_EQ(engine->pointer().Raycast(ScreenOf(screwdriver)), Piece("Cabinet"));
    Tap(ScreenOf(screwdriver));
    EXPECT_FALSE(Holds(7));
    EXPECT_TRUE(screwdriver->activeSelf());
}

TEST_F(MiniGame1Test, TakingTheScrewdriverFromTheOpenDrawer) {
    // Switch 51 must be on for the screwdriver to be there; taking it turns 51 off and 2009 on.
    SetSwitches({{51, true}});
    OpenBox(true);
    Press({1, 3, 4, 6, 9, 14});
    // Waits out the two-second slide, which brings the screwdriver out from behind the cabinet.
    Seconds(2.1f);
    TapPiece("Cassette/Screwdriver");
    EXPECT_TRUE(Holds(7));
    EXPECT_FALSE(SwitchOn(51));
    EXPECT_TRUE(SwitchOn(2009));
    EXPECT_FALSE(Piece("Cassette/Screwdriver")->activeSelf());
}

struct Puzzle1Reopen {
    const char* what;
    bool open, inDrawer, codeKnown;
    float drawerX;
    bool screwdriverShown, skipShown;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Puzzle1Reopen& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame1Reopen : public MiniGame1Test,
                        public ::testing::WithParamInterface<Puzzle1Reopen> {};

TEST_P(MiniGame1Reopen, StartUpDrawsWhatTheSwitchesRecord) {
    const Puzzle1Reopen& r = GetParam();
    SetSwitches({{124, r.open}, {51, r.inDrawer}});
    MiniGame1* game = OpenBox(r.codeKnown);
    EXPECT_FLOAT_EQ(DrawerX(), r.drawerX);
    EXPECT_EQ(Piece("Cassette/Screwdriver")->activeSelf(), r.screwdriverShown);
    EXPECT_EQ(Piece("SkipBtn")->activeSelf(), r.skipShown);
    // Five presses stay below the sixth that would force a decision, so a shut box keeps all five
    // lit even with the code unknown.
    Press({1, 3, 4, 6, 9});
    EXPECT_EQ(Lit(game).size(), r.open ? 0u : 5u) << "the buttons react only while it is shut";
}

// The last case is the odd one: with the screwdriver taken the drawer is drawn at 1.3, its shut
// position, although switch 124 is on, and the buttons stay dead all the same.
INSTANTIATE_TEST_SUITE_P(
    Switches, MiniGame1Reopen,
    ::testing::Values(Puzzle1Reopen{"shut_code_unknown", false, true, false, 1.3f, true, false},
                      Puzzle1Reopen{"shut_code_known", false, true, true, 1.3f, true, true},
                      Puzzle1Reopen{"open_screwdriver_inside", true, true, true, 5.0f, true, false},
                      Puzzle1Reopen{"open_screwdriver_taken", true, false, true, 1.3f, false,
                                    false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MiniGame1Test, TheAdSkipOpensTheDrawerAndIsSaved) {
    MiniGame1* game = OpenBox(true);
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 1);
    WatchVideo();
    EXPECT_TRUE(SwitchOn(124));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_TRUE(Lit(game).empty()) << "the buttons are not lit by the skip";
    EXPECT_EQ(Sounds("抽屉"), 1);
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    // The skip sets the switch at once, but the drawer still takes its usual slide to reach 5.
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(DrawerX(), 5.0f);
}

TEST_F(MiniGame1Test, AVideoClosedEarlyChangesNothing) {
    OpenBox(true);
    TapPiece("SkipBtn");
    CloseVideoEarly();
    // Waits as long as a full slide would take, so a drawer that had wrongly started to move would
    // show.
    Seconds(2.1f);
    EXPECT_FALSE(SwitchOn(124));
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FLOAT_EQ(DrawerX(), 1.3f);
    EXPECT_EQ(Reported("showAds_skip"), 0);
    EXPECT_FALSE(SlotZeroWritten());
}

}  // namespace
}  // namespace lantern::test
