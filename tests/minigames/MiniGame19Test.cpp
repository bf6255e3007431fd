// Puzzle 19, the light-pattern board: the pattern lit in any order solves it, one lamp more or less
// does not; the dialog's end trades the fuse for item 37, even when the board has gone by then;
// the solved board blinks, answers no more taps and opens blinking; the ad skip solves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame19.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Drives the light board with simulated taps and elapsed time, and judges it by switch 707, the
// items held, the dialog shown and the number of sounds played. Completing the pattern starts
// dialog 297 and the blinking at once, while switch 707 and the trade wait for that dialog to end,
// so several tests look at the stretch in between as a state of its own. The tap lists are built
// from MiniGame19::password and follow a change of the pattern, but lamp 0 must stay dark in it,
// because the tests use it as the stray lamp.
constexpr int kFuse = 36;
constexpr int kBoardPrize = 37;

// The lamps of the pattern, in child order.
std::vector<int> PatternLamps() {
    std::vector<int> lamps;
    for (int i = 0; i < MiniGame19::kCells; ++i)
        if (MiniGame19::password[i] == 1) lamps.push_back(i);
    return lamps;
}

class MiniGame19Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(297, "信号板亮了。");
        AddItem(kFuse, "保险丝");
        AddItem(kBoardPrize, "道具");
    }
    // Looks the component up afresh on each call and gives null once the puzzle has closed, so a
    // test that closes the board must not go on using an earlier pointer.
    MiniGame19* Board() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame19>() : nullptr;
    }
    // Goes through the lamp's own object and then runs a frame. Tests that call Board()->Tap(i)
    // instead reach the component directly, without the object being tapped.
    void TapLamp(int i) {
        TapObject(Piece("Cells/Cell" + std::to_string(i)));
        Frame();
    }
    void TapLamps(const std::vector<int>& lamps) {
        for (int i : lamps) TapLamp(i);
    }
    // The board shows the pattern (or its inverse) on every lamp.
    bool ShowsPattern(bool inverse) {
        // The second != works as an exclusive or: with inverse set, a lamp that is 1 in the
        // pattern must be dark and any other must be lit. The board has to be open, since Board()
        // is used without a null check.
        for (int i = 0; i < MiniGame19::kCells; ++i)
            if (Board()->IsLit(i) != ((MiniGame19::password[i] == 1) != inverse)) return false;
        return true;
    }
    MiniGame19* OpenWithFuse() {
        Give(kFuse);
        return OpenAs<MiniGame19>(19);
    }
    // The full result of the dialog's end: the switch is on and item 36 has become item 37. Call
    // it after FinishDialog, because none of this holds while the dialog runs.
    void ExpectTraded() {
        EXPECT_TRUE(SwitchOn(707));
        EXPECT_FALSE(Holds(kFuse));
        EXPECT_TRUE(Holds(kBoardPrize));
    }
};

// The name serves twice, as the suffix of the test's name and, through PrintTo, as the text gtest
// prints for the parameter.
struct Lighting {
    const char* name;
    std::vector<int> taps;
    friend void PrintTo(const Lighting& l, std::ostream* os) { *os << l.name; }
};

std::vector<int> Reversed(std::vector<int> v) {
    std::reverse(v.begin(), v.end());
    return v;
}
// A dark lamp lit and put out again on the way, and one lamp of the pattern twice more.
std::vector<int> WithDetours() {
    std::vector<int> v = PatternLamps();
    // Both extra pairs toggle a lamp twice and so cancel out. The pair of zeros goes in at index
    // 5, which leaves v[2] the third lamp of the pattern; that lamp is then put out and lit again
    // at index 10. The list grows by four taps and still ends on the pattern's last lamp, which
    // the solve test relies on.
    v.insert(v.begin() + 5, {0, 0});
    v.insert(v.begin() + 10, {v[2], v[2]});
    return v;
}

class MiniGame19Solve : public MiniGame19Test, public ::testing::WithParamInterface<Lighting> {};

TEST_P(MiniGame19Solve, ThePatternLitInAnyOrderPlaysTheDialogAndItsEndTradesTheFuse) {
    const std::vector<int>& taps = GetParam().taps;
    ASSERT_NE(OpenWithFuse(), nullptr);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    // The braces build a vector from the iterator range, leaving out the last tap. In all three
    // orders that tap lights the one missing lamp, so the board is a single step from solved here.
    TapLamps({taps.begin(), taps.end() - 1});
    EXPECT_EQ(DialogShown(), 0) << "one lamp short";
    EXPECT_FALSE(Board()->blinking());
    TapLamp(taps.back());
    // Counts taps, not lit lamps: the order with detours must click four times more than the
    // pattern has lamps.
    EXPECT_EQ(Sounds("效果音5"), static_cast<int>(taps.size())) << "every tap clicks";
    EXPECT_EQ(DialogShown(), 297);
    EXPECT_TRUE(Board()->blinking()) << "the blinking starts with the dialog";
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // The fuse and the switch are checked before FinishDialog to pin down the order: dialog and
    // blinking first, then the switch and the trade.
    EXPECT_FALSE(SwitchOn(707)) << "the board is solved when the dialog ends";
    EXPECT_TRUE(Holds(kFuse));
    FinishDialog();
    ExpectTraded();
    EXPECT_NE(Puzzle(), nullptr) << "the board stays open, blinking";
}

INSTANTIATE_TEST_SUITE_P(Orders, MiniGame19Solve,
                         ::testing::Values(Lighting{"child_order", PatternLamps()},
                                           Lighting{"reversed", Reversed(PatternLamps())},
                                           Lighting{"with_detours", WithDetours()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stray lamp goes on first, so the last lamp of the pattern completes a board with one too
// many. Putting lamp 0 out then solves it, which shows that a tap that darkens a lamp is checked
// against the pattern too.
TEST_F(MiniGame19Test, OneLampMoreKeepsItUnsolvedUntilThatLampIsPutOut) {
    ASSERT_NE(OpenWithFuse(), nullptr);
    TapLamp(0);  // dark in the pattern
    TapLamps(PatternLamps());
    EXPECT_EQ(DialogShown(), 0) << "twenty-five lit";
    EXPECT_FALSE(Board()->blinking());
    TapLamp(0);
    EXPECT_EQ(DialogShown(), 297);
}

TEST_F(MiniGame19Test, ASolvedBoardAnswersNoTapOnceTheDialogHasEnded) {
    ASSERT_NE(OpenWithFuse(), nullptr);
    TapLamps(PatternLamps());
    FinishDialog();
    CloseItemInfo();
    const int clicks = Sounds("效果音5");
    TapLamp(0);
    EXPECT_EQ(Sounds("效果音5"), clicks) << "no click";
    const bool lit = Board()->IsLit(0);
    // This tap bypasses the object, so the refusal has to come from the component itself. No frame
    // runs between the two readings of the lamp, so the blinking cannot change it in between.
    Board()->Tap(0);
    EXPECT_EQ(Board()->IsLit(0), lit) << "and the lamp stays as the blinking has it";
}

// While the dialog still runs the board is not solved yet, so a lamp still answers; the solution is
// taken once, and the next step of the blinking draws the whole pattern again.
TEST_F(MiniGame19Test, ALampTappedDuringTheDialogSolvesNothingTwiceAndTheBlinkingRedrawsIt) {
    ASSERT_NE(OpenWithFuse(), nullptr);
    TapLamps(PatternLamps());
    ASSERT_EQ(DialogShown(), 297);
    const bool lit = Board()->IsLit(0);
    Board()->Tap(0);
    EXPECT_NE(Board()->IsLit(0), lit);
    // The second tap completes the pattern again with the dialog still running, the same condition
    // that solved the board before. The check for no dialog at the end of the test would catch a
    // second one started here.
    Board()->Tap(0);
    EXPECT_EQ(Board()->IsLit(0), lit);
    // The extra 0.05 s carries the clock just past the first blink step. One more whole interval
    // then lands just past the second step, well before the third, so the two checks see the
    // inverse and then the pattern.
    Seconds(MiniGame19::kBlinkSeconds + 0.05f);
    EXPECT_TRUE(ShowsPattern(true));
    Board()->Tap(3);
    Seconds(MiniGame19::kBlinkSeconds);
    EXPECT_TRUE(ShowsPattern(false)) << "the tapped lamp is drawn with the rest";
    FinishDialog();
    ExpectTraded();
    EXPECT_EQ(DialogShown(), 0) << "the dialog played once";
}

TEST_F(MiniGame19Test, LeavingBeforeTheDialogEndsStillTradesTheFuse) {
    ASSERT_NE(OpenWithFuse(), nullptr);
    TapLamps(PatternLamps());
    ASSERT_EQ(DialogShown(), 297);
    // The board is gone before the dialog ends, which the assertion below confirms, so the trade
    // must not depend on the component still being alive.
    host()->CloseAndDiscard();
    Frame(2);
    ASSERT_EQ(Puzzle(), nullptr);
    FinishDialog();
    ExpectTraded();
}

TEST_F(MiniGame19Test, ASolvedBoardOpensBlinkingWithoutTheDialogOrTheTrade) {
    Give(kFuse);
    // Switch 707 is set before opening because the board decides from it at start-up whether to
    // blink straight away.
    SetSwitches({{707, true}});
    ASSERT_NE(OpenAs<MiniGame19>(19), nullptr);
    EXPECT_TRUE(ShowsPattern(false));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_EQ(Sounds("灯开关"), 1);
    // Half an interval puts the readings midway between blink steps, at 1.5, 2.5, 3.5 and 4.5
    // intervals in the loop, so small timing errors do not matter. Odd steps show the inverse and
    // even ones the pattern; the opening plays one sound and each step another, which makes five
    // after step 4.
    Seconds(MiniGame19::kBlinkSeconds / 2);
    EXPECT_TRUE(ShowsPattern(false));
    for (int step = 1; step <= 4; ++step) {
        Seconds(MiniGame19::kBlinkSeconds);
        EXPECT_TRUE(ShowsPattern(step % 2 == 1)) << "step " << step;
        EXPECT_EQ(Sounds("灯开关"), step + 1) << "step " << step;
    }
    EXPECT_TRUE(Holds(kFuse)) << "nothing is traded again";
    EXPECT_FALSE(Holds(kBoardPrize));
}

struct BoardSkipOffer {
    bool fuseHeld;
    bool solved;
    friend void PrintTo(const BoardSkipOffer& s, std::ostream* os) {
        *os << "fuse=" << s.fuseHeld << " solved=" << s.solved;
    }
};

class MiniGame19Skip : public MiniGame19Test,
                       public ::testing::WithParamInterface<BoardSkipOffer> {};

// Of the four combinations, only the fuse held with the board unsolved offers the button.
TEST_P(MiniGame19Skip, TheSkipButtonIsOfferedWhileUnsolvedWithTheFuseHeld) {
    if (GetParam().fuseHeld) Give(kFuse);
    SetSwitches({{707, GetParam().solved}});
    ASSERT_NE(OpenAs<MiniGame19>(19), nullptr);
    EXPECT_EQ(Piece("SkipBtn")->activeSelf(), GetParam().fuseHeld && !GetParam().solved);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame19Skip,
                         ::testing::Values(BoardSkipOffer{true, false},
                                           BoardSkipOffer{false, false}, BoardSkipOffer{true, true},
                                           BoardSkipOffer{false, true}));

TEST_F(MiniGame19Test, TheAdSkipLightsThePatternAndTradesAfterAWatchedVideo) {
    ASSERT_NE(OpenWithFuse(), nullptr);
    // Lamp 0 is lit beforehand so that the skip has to set the whole board to the pattern, not
    // just add the missing lamps.
    TapLamp(0);
    TapPiece("SkipBtn");
    CloseVideoEarly();
    EXPECT_FALSE(Board()->blinking());
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 0);

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_TRUE(ShowsPattern(false)) << "the stray lamp is put out";
    EXPECT_TRUE(Board()->blinking());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(DialogShown(), 297);
    // Read before FinishDialog, so the save and the report belong to the watched video and do not
    // wait for the trade.
    EXPECT_TRUE(SlotZeroWritten());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    FinishDialog();
    ExpectTraded();
}

}  // namespace
}  // namespace lantern::test
