// Puzzle 21, the shift disc: levers swing through their three positions, the plate turns a quarter
// turn at a time and not while it turns, the chart's positions open it only upright and once the
// chart is known, the revealed seating table holds the player until he takes it, and the ad skip
// opens it without moving a lever and without a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/MiniGame21.h"
#include "minigames/PuzzleBFixture.h"
#include "platform/input/DragRotation.h"

namespace lantern::test {
namespace {

// Plays the disc puzzle through taps and simulated time, then reads the outcome from the game
// component, the scene pieces, the switches, the bag, the sounds and the dialogs. The fixture
// registers items and dialog text first; OpenReady then sets the chart switch, hands over the key,
// opens the puzzle and taps the backdrop to bring the disc up. TapLever and TurnPlate act on that
// open puzzle, so they come after it. A solved run continues with FinishDialog, which uncovers the
// seating table, and with CloseItemInfo once the table has been tapped.
constexpr int kShiftChart = 726;
constexpr int kDiscKey = 42;
constexpr int kSeatingTable = 43;
constexpr int kPlateOpened = 303;

// The template's levers show 0, 1, 2, 1 and the plate stands upside down: two turns of the plate
// and these taps on each lever give the chart's 2, 2, 1, 0.
const std::vector<int> kLeverTaps{2, 1, 1, 3};

class MiniGame21Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kDiscKey, "圆盘钥匙");
        AddItem(kSeatingTable, "座次表");
        AddDialogGroup(kPlateOpened, "圆盘咔哒一声弹开了。");
        // Both start on because ExpectSolvedSwitches checks that opening the plate turns them off;
        // if they started off, that check would pass without any change.
        SetSwitches({{681, true}, {677, true}});
    }
    // Looks the component up afresh on each call and gives null when there is no puzzle root, so
    // it stays usable across a close and reopen within one test.
    MiniGame21* Game() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame21>() : nullptr;
    }
    // Opened with what the player has when the story sends him here, the close-up shown.
    MiniGame21* OpenReady(bool chart = true, bool key = true) {
        // Written even when false, so a looped case overrides what the previous one left, and
        // before opening, so the puzzle starts with it.
        SetSwitches({{kShiftChart, chart}});
        // Passing false for the key only withholds it; a key already in the bag from an earlier
        // case stays there.
        if (key && !Holds(kDiscKey)) Give(kDiscKey);
        MiniGame21* game = OpenAs<MiniGame21>(21);
        if (game) TapPiece("Background");
        return game;
    }
    // Needs an open puzzle, since Game() is dereferenced unchecked. The piece name is rebuilt for
    // each tap because the shown position changes: two taps on a lever at 0 go to Position0 and
    // then Position1.
    void TapLever(int i, int times = 1) {
        for (int k = 0; k < times; ++k)
            TapPiece("Disc/Plate/Lever" + std::to_string(i) + "/Position" +
                     std::to_string(Game()->Shown(i)));
    }
    void TurnPlate(int times = 1) {
        for (int k = 0; k < times; ++k) {
            TapPiece("Disc/Plate");
            // Outlasts the turn, as a tap made while the plate still moves would be ignored and
            // the count of quarter turns would fall short.
            Seconds(MiniGame21::kTurnSeconds + 0.1f);
        }
    }
    float PlateZ() { return Piece("Disc/Plate")->localEulerZ(); }
    void ExpectSolvedSwitches() {
        EXPECT_TRUE(SwitchOn(689));
        EXPECT_FALSE(SwitchOn(681));
        EXPECT_FALSE(SwitchOn(677));
        EXPECT_TRUE(SwitchOn(691));
    }
};

// From the middle a lever leaves for 2 the first time and for 0 the next, whichever end it came
// from. Lever 2 shows this: it starts at 2, goes to 1, back to 2, to 1 again and only then to 0.
TEST_F(MiniGame21Test, ALeverSwingsFromTheMiddleToOneEndThenTheOther) {
    MiniGame21* game = OpenReady();
    ASSERT_NE(game, nullptr);
    struct Case {
        int lever;
        std::vector<int> shown;  // after each tap, from the template's position
    };
    int taps = 0;
    for (const Case& c :
         {Case{1, {2, 1, 0, 1, 2, 1}}, Case{0, {1, 2, 1, 0, 1}}, Case{2, {1, 2, 1, 0}}}) {
        SCOPED_TRACE(c.lever);
        for (int expected : c.shown) {
            TapLever(c.lever);
            ++taps;
            EXPECT_EQ(game->Shown(c.lever), expected);
        }
    }
    // One sound per tap over all three levers: 6 + 5 + 4 = 15.
    EXPECT_EQ(Sounds("效果音15"), taps);
}

TEST_F(MiniGame21Test, TheChartsPositionsUprightOpenThePlateOnTheSeatingTable) {
    MiniGame21* game = OpenReady();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Piece("Disc")->activeSelf());
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(game->DiscUpright()) << "the plate hangs upside down";
    TurnPlate(2);
    ASSERT_TRUE(game->DiscUpright());
    // Lever 3 needs three taps to get from 1 to 0, because its first swing from the middle goes to
    // 2: 1, 2, 1, 0.
    for (int i = 0; i < MiniGame21::kLevers; ++i) TapLever(i, kLeverTaps[i]);
    for (int i = 0; i < MiniGame21::kLevers; ++i) EXPECT_EQ(game->Shown(i), game->password[i]);
    EXPECT_EQ(Sounds("拉链"), 1);
    EXPECT_EQ(DialogShown(), kPlateOpened);
    ExpectSolvedSwitches();
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    FinishDialog();

    EXPECT_FALSE(Piece("Disc/Plate")->activeSelf());
    EXPECT_TRUE(Piece("Disc/SeatingTable")->activeSelf());
    // This flag is on while the table waits and goes off once it is taken, matching the exit
    // button's refusal and later success.
    EXPECT_TRUE(events().isAutoPlot);
    TapPiece("ExitBtn");
    EXPECT_TRUE(HostShown()) << "he stays until he has taken the table";

    TapPiece("Disc/SeatingTable");
    CloseItemInfo();
    EXPECT_TRUE(Holds(kSeatingTable));
    EXPECT_FALSE(Holds(kDiscKey));
    EXPECT_TRUE(SwitchOn(2013));
    EXPECT_FALSE(events().isAutoPlot);
    EXPECT_FALSE(Piece("Disc")->activeSelf());
    TapPiece("ExitBtn");
    EXPECT_FALSE(HostShown());
}

TEST_F(MiniGame21Test, TheRightLeversCountOnlyUprightWithTheChartKnownAndOnALeverTap) {
    struct Case {
        const char* what;
        bool chart;
        int turnsBefore;  // quarter turns of the plate before the levers are set
        int turnsAfter;   // and after
    };
    // Each case spoils a single condition. The last one ends upright with the levers right and
    // still stays shut, since a plate turn does not check the solution.
    for (const Case& c : {Case{"chart unknown", false, 2, 0}, Case{"plate on its side", true, 1, 0},
                          Case{"plate upside down", true, 0, 0},
                          Case{"turned upright after the last lever", true, 1, 1}}) {
        SCOPED_TRACE(c.what);
        MiniGame21* game = OpenReady(c.chart);
        ASSERT_NE(game, nullptr);
        // Drops the sounds of earlier cases, so the count below is this case's own 2 + 1 + 1 + 3 =
        // 7 lever taps.
        sounds->Clear();
        TurnPlate(c.turnsBefore);
        for (int i = 0; i < MiniGame21::kLevers; ++i) TapLever(i, kLeverTaps[i]);
        TurnPlate(c.turnsAfter);
        EXPECT_EQ(Sounds("效果音15"), 7) << "every lever tap is heard";
        EXPECT_EQ(DialogShown(), 0);
        EXPECT_FALSE(SwitchOn(689));
        EXPECT_TRUE(Piece("Disc/Plate")->activeSelf());
        TapPiece("ExitBtn");
        ASSERT_FALSE(HostShown());
    }
}

TEST_F(MiniGame21Test, TapsOnThePlateWhileItTurnsAreIgnored) {
    MiniGame21* game = OpenReady();
    ASSERT_NE(game, nullptr);
    TapPiece("Disc/Plate");
    Seconds(0.2f);
    EXPECT_FALSE(game->DiscAtRest());
    TapPiece("Disc/Plate");
    Seconds(1.0f);
    EXPECT_TRUE(game->DiscAtRest());
    // A second accepted turn would move the plate off 90. The 0.01 stands on both sides and
    // cancels out.
    EXPECT_NEAR(DragRotation::Wrap360(PlateZ() + 0.01f), 90.01f, 0.05f) << "one quarter turn";
}

TEST_F(MiniGame21Test, AfterTheSolutionLeversAndTheWallPictureDoNothing) {
    MiniGame21* game = OpenReady();
    TurnPlate(2);
    for (int i = 0; i < MiniGame21::kLevers; ++i) TapLever(i, kLeverTaps[i]);
    const int heard = Sounds("效果音15");
    // Position0 is the piece to tap because the solution leaves lever 3 at 0.
    GameObject* lever = Piece("Disc/Plate/Lever3/Position0");
    FinishDialog();
    // The plate shown again over the table, to reach a lever.
    Piece("Disc/SeatingTable")->SetActive(false);
    Piece("Disc/Plate")->SetActive(true);
    TapObject(lever);
    Piece("Disc/Plate")->SetActive(false);
    Piece("Disc/SeatingTable")->SetActive(true);
    // A live lever would have swung from 0 to 1.
    EXPECT_EQ(game->Shown(3), 0);
    EXPECT_EQ(Sounds("效果音15"), heard);
    TapPiece("Disc/SeatingTable");
    CloseItemInfo();
    TapPiece("Background");
    EXPECT_FALSE(Piece("Disc")->activeSelf());
}

TEST_F(MiniGame21Test, ReopenedTheDiscStaysShutOrTheTableStillWaits) {
    struct Case {
        const char* what;
        bool taken;
    };
    // The taken case runs first and never hands out the table, so finding it in the bag in the
    // second case proves that tap gave it.
    for (const Case& c : {Case{"table taken", true}, Case{"left before taking it", false}}) {
        SCOPED_TRACE(c.what);
        SetSwitches({{kShiftChart, true}, {689, true}, {2013, c.taken}});
        if (!Holds(kDiscKey)) Give(kDiscKey);
        MiniGame21* game = OpenAs<MiniGame21>(21);
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
        if (c.taken) TapPiece("Background");
        // With the table still waiting the disc is up without a backdrop tap; once it is taken,
        // even that tap does not show it.
        EXPECT_EQ(Piece("Disc")->activeSelf(), !c.taken);
        EXPECT_EQ(events().isAutoPlot, !c.taken);
        if (!c.taken) {
            TapPiece("Disc/SeatingTable");
            CloseItemInfo();
            EXPECT_TRUE(Holds(kSeatingTable));
            EXPECT_TRUE(SwitchOn(2013));
        }
        TapPiece("ExitBtn");
        ASSERT_FALSE(HostShown());
    }
}

TEST_F(MiniGame21Test, TheSkipShowsWithTheKeyAndTheChart) {
    struct Case {
        bool chart, key, shown;
    };
    // Without the key first: the bag only fills.
    for (const Case& c :
         {Case{true, false, false}, Case{true, true, true}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "chart " << c.chart << ", key " << c.key);
        SetSwitches({{kShiftChart, c.chart}});
        if (c.key && !Holds(kDiscKey)) Give(kDiscKey);
        ASSERT_NE(Open(21), nullptr);
        // Read straight after opening, before any backdrop tap.
        EXPECT_EQ(Piece("SkipBtn")->activeSelf(), c.shown);
        TapPiece("ExitBtn");
        ASSERT_FALSE(HostShown());
    }
}

TEST_F(MiniGame21Test, TheAdSkipOpensThePlateWithoutMovingALeverOrAReport) {
    MiniGame21* game = OpenReady();
    ASSERT_NE(game, nullptr);
    TapPiece("SkipBtn");
    EXPECT_FALSE(SwitchOn(689)) << "nothing before the video has been watched";
    WatchVideo();
    EXPECT_EQ(Sounds("拉链"), 1);
    EXPECT_EQ(DialogShown(), kPlateOpened);
    ExpectSolvedSwitches();
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // The template's own positions; a skip that laid out the chart would show 2, 2, 1, 0 instead.
    const std::vector<int> start{0, 1, 2, 1};
    for (int i = 0; i < MiniGame21::kLevers; ++i) EXPECT_EQ(game->Shown(i), start[i]);
    FinishDialog();
    EXPECT_TRUE(Piece("Disc/SeatingTable")->activeSelf());
    TapPiece("Disc/SeatingTable");
    CloseItemInfo();
    EXPECT_TRUE(Holds(kSeatingTable));
    EXPECT_EQ(Reported("showAds_skip"), 0);
}

}  // namespace
}  // namespace lantern::test
