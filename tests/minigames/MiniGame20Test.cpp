// Puzzle 20, the rusted combination lock: the oil frees the rust and nothing else does; the exit
// closes the close-up first and waits out the fades; the wheels at 3, 4, 5 open the lock only once
// the light board is solved; the photo is traded for item 37; and a visit brings back the rust, the
// open lock and the taken photo from their switches.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame20.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Takes the rusted lock through its stages, each recorded by a switch: 708 for the rust gone, 710
// for the lock open, 713 for the photo taken, with 707 coming from the light board. Tapping the
// rust leads to the close-up of the wheels, the right turn there brings up the bag, and tapping
// the photo in it starts the trade. During the two fades isAutoPlot is on and taps go unanswered,
// so tests wait them out before the next step.
constexpr int kLockPrize = 37;
constexpr int kLockPhoto = 38;
constexpr int kLockOil = 39;

class MiniGame20Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        // Group 298 answers a tap on the rust without the oil, 299 follows once the rust has faded
        // and 300 plays when the photo is tapped.
        for (int group : {298, 299, 300}) AddDialogGroup(group);
        AddItem(kLockPrize, "道具");
        AddItem(kLockPhoto, "照片");
        AddItem(kLockOil, "松锈油");
    }
    // Null once the puzzle has closed. The wheel helpers below use the result unchecked, so they
    // need the lock open.
    MiniGame20* Lock() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame20>() : nullptr;
    }
    GameObject* Wheel(int i) { return Piece("LockHead/Wheel" + std::to_string(i)); }
    // Asks for the state in the hierarchy, so a photo whose bag is hidden counts as not shown even
    // if it is active itself. The path must exist.
    bool Shown(const std::string& path) { return Piece(path)->activeInHierarchy(); }
    // Taps wheel i on until it shows `digit`; the taps it took.
    int TurnTo(int i, int digit) {
        int taps = 0;
        // A wheel turns one way through ten digits, so nine taps are the most a working one needs,
        // as from 4 round to 3. The limit of 20 ends the loop if a wheel is stuck.
        while (Lock()->Shown(i) != digit && taps < 20) {
            TapObject(Wheel(i));
            Frame();
            ++taps;
        }
        return taps;
    }
    // Turns the wheels one after another, starting with wheel 0, and the lock may be tested at
    // each digit passed on the way, not just at the final ones.
    void TurnAll(const std::array<int, MiniGame20::kWheels>& digits) {
        for (int i = 0; i < MiniGame20::kWheels; ++i) TurnTo(i, digits[i]);
    }
    // Opened past the rust, with the close-up shown.
    MiniGame20* OpenAtTheWheels(bool boardSolved) {
        // With switch 708 on, a tap on the rust goes straight to the close-up and no oil is
        // needed.
        SetSwitches({{708, true}, {707, boardSolved}});
        MiniGame20* lock = OpenAs<MiniGame20>(20);
        if (!lock) return nullptr;
        TapPiece("Rust");
        Frame();
        return lock;
    }
    bool AutoPlot() { return events().isAutoPlot; }
};

TEST_F(MiniGame20Test, TheWheelsStartAwayFromTheCombinationAndTurnThroughTenDigits) {
    ASSERT_NE(OpenAtTheWheels(false), nullptr);
    ASSERT_TRUE(Shown("LockHead"));
    int away = 0;
    for (int i = 0; i < MiniGame20::kWheels; ++i) {
        ASSERT_GE(Lock()->Shown(i), 0) << "wheel " << i;
        away += Lock()->Shown(i) != MiniGame20::password[i] ? 1 : 0;
    }
    // No wheel may start on its right digit, so setting the combination takes at least one tap on
    // every wheel.
    EXPECT_EQ(away, MiniGame20::kWheels);
    const int start = Lock()->Shown(0);
    for (int t = 1; t <= 10; ++t) {
        TapObject(Wheel(0));
        Frame();
        // The digit wraps from 9 to 0, and the tenth tap brings the wheel back to where it
        // started.
        EXPECT_EQ(Lock()->Shown(0), (start + t) % 10) << "tap " << t;
    }
    EXPECT_EQ(Sounds("效果音15"), 10);
}

struct RustTap {
    const char* name;
    int selected;  // 0: nothing selected
    bool rustOff;  // switch 708
    int dialog;
    bool closeUp;
    friend void PrintTo(const RustTap& r, std::ostream* os) { *os << r.name; }
};

class MiniGame20Rust : public MiniGame20Test, public ::testing::WithParamInterface<RustTap> {};

// The oil is not used in any case here, so switch 708 must stay as it was set and the sound of the
// rust dissolving must not play.
TEST_P(MiniGame20Rust, ATapOnTheRustWithoutTheOilTellsOfItOrOpensTheCloseUpOnceItIsGone) {
    const RustTap& r = GetParam();
    SetSwitches({{708, r.rustOff}});
    ASSERT_NE(OpenAs<MiniGame20>(20), nullptr);
    if (r.selected) Hold(r.selected);
    TapPiece("Rust");
    Frame();
    EXPECT_EQ(DialogShown(), r.dialog);
    EXPECT_EQ(Shown("LockHead"), r.closeUp);
    EXPECT_EQ(SwitchOn(708), r.rustOff);
    EXPECT_EQ(Sounds("滋滋"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame20Rust,
                         ::testing::Values(RustTap{"bare_hand", 0, false, 298, false},
                                           RustTap{"another_item", kLockPrize, false, 298, false},
                                           RustTap{"rust_gone", 0, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame20Test, TheOilDissolvesTheRustWhileTheExitWaits) {
    ASSERT_NE(OpenAs<MiniGame20>(20), nullptr);
    Hold(kLockOil);
    TapPiece("Rust");
    Frame();
    EXPECT_EQ(Sounds("滋滋"), 1);
    // The oil is used up and switch 708 set at the tap itself, ahead of the fade, while dialog 299
    // comes after it.
    EXPECT_FALSE(Holds(kLockOil));
    EXPECT_TRUE(SwitchOn(708));
    EXPECT_TRUE(AutoPlot());
    // Tapped during the fade, the exit is ignored, not postponed: the puzzle is still open at the
    // end of the test.
    TapPiece("ExitBtn");
    Seconds(MiniGame20::kRustSeconds / 2);
    EXPECT_NE(Puzzle(), nullptr) << "the exit waits for the fade";
    EXPECT_GT(Alpha(Piece("Rust")), 0.0f);
    EXPECT_LT(Alpha(Piece("Rust")), 1.0f);
    EXPECT_EQ(DialogShown(), 0);
    // The second half plus 0.1 s takes the clock just past the end of the fade.
    Seconds(MiniGame20::kRustSeconds / 2 + 0.1f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Rust")), 0.0f);
    EXPECT_EQ(DialogShown(), 299);
    EXPECT_FALSE(AutoPlot());
    FinishDialog();
    // The rust is now fully transparent but still takes the tap; it is what leads to the close-up
    // from here on.
    TapPiece("Rust");
    Frame();
    EXPECT_TRUE(Shown("LockHead")) << "the freed lock opens its close-up";
}

TEST_F(MiniGame20Test, TheExitClosesTheCloseUpFirstAndThenLeavesThroughTheHost) {
    ASSERT_NE(OpenAtTheWheels(false), nullptr);
    ASSERT_TRUE(Shown("LockHead"));
    // Hidden by hand so that the last check can tell that leaving through the host brings the main
    // panel back.
    hud->mainPanel->SetActive(false);
    TapPiece("ExitBtn");
    Frame();
    EXPECT_FALSE(Shown("LockHead"));
    EXPECT_NE(Puzzle(), nullptr);
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
    EXPECT_TRUE(hud->mainPanel->activeSelf());
}

struct LockCombination {
    const char* name;
    bool boardSolved;  // switch 707
    std::array<int, MiniGame20::kWheels> digits;
    bool opens;
    friend void PrintTo(const LockCombination& c, std::ostream* os) { *os << c.name; }
};

class MiniGame20Wheels : public MiniGame20Test,
                         public ::testing::WithParamInterface<LockCombination> {};

// Opening swaps the views: the close-up goes and the bag appears, with switches 710 and 2004 set
// together. A refused combination leaves the close-up up and plays no dialog.
TEST_P(MiniGame20Wheels, OnlyThreeFourFiveWithTheBoardSolvedOpensTheLock) {
    const LockCombination& c = GetParam();
    ASSERT_NE(OpenAtTheWheels(c.boardSolved), nullptr);
    TurnAll(c.digits);
    EXPECT_EQ(SwitchOn(710), c.opens);
    EXPECT_EQ(SwitchOn(2004), c.opens);
    EXPECT_EQ(Shown("LockHead"), !c.opens);
    EXPECT_EQ(Shown("Bag"), c.opens);
    EXPECT_EQ(DialogShown(), 0);
}

// In last_wheel_wrong the first two wheels already stand at 3 and 4 while the third turns, so it
// must reach 2 without passing 5 on the way, or the lock would open. That depends on the digit it
// starts from: 3 or 4 would lead through 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame20Wheels,
    ::testing::Values(LockCombination{"right_board_solved", true, {3, 4, 5}, true},
                      LockCombination{"right_board_unsolved", false, {3, 4, 5}, false},
                      LockCombination{"last_wheel_wrong", true, {3, 4, 2}, false},
                      LockCombination{"wheels_swapped", true, {5, 4, 3}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame20Test, TheLockOpensOnlyOnATurnMadeOnceTheBoardIsSolved) {
    ASSERT_NE(OpenAtTheWheels(false), nullptr);
    TurnAll(MiniGame20::password);
    ASSERT_FALSE(SwitchOn(710));
    // The wheels already stand at the right digits when the board becomes solved, and a frame
    // passing is not enough to open the lock, because the combination is tested on a turn.
    SetSwitches({{707, true}});
    Frame();
    EXPECT_FALSE(SwitchOn(710)) << "nothing happens without a turn";
    // Nine taps take wheel 1 from 4 round to 3, through nine wrong digits; the tenth brings it
    // back to 4 and opens the lock.
    for (int t = 0; t < 9; ++t) {
        TapObject(Wheel(1));
        Frame();
    }
    EXPECT_FALSE(SwitchOn(710));
    TapObject(Wheel(1));
    Frame();
    EXPECT_TRUE(SwitchOn(710)) << "the wheel turned round to 4 again";
}

TEST_F(MiniGame20Test, TheBagAndPhotoFadeInAndNeitherPhotoNorExitAnswersMeanwhile) {
    ASSERT_NE(OpenAtTheWheels(true), nullptr);
    TurnAll(MiniGame20::password);
    ASSERT_TRUE(Shown("Bag/Photo"));
    EXPECT_TRUE(AutoPlot());
    Seconds(MiniGame20::kOpenSeconds / 2);
    EXPECT_GT(Alpha(Piece("Bag")), 0.0f);
    EXPECT_LT(Alpha(Piece("Bag/Photo")), 1.0f);
    // Both taps come halfway through the fade and must be lost: no dialog 300 and no closing.
    TapPiece("Bag/Photo");
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_NE(Puzzle(), nullptr);
    Seconds(MiniGame20::kOpenSeconds / 2 + 0.1f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Bag")), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Bag/Photo")), 1.0f);
    EXPECT_FALSE(AutoPlot());
}

TEST_F(MiniGame20Test, ThePhotoIsTradedForItemThirtySevenWhenItsDialogEnds) {
    // Item 37 is what the photo is traded for, so it has to be held beforehand to be seen leaving.
    Give(kLockPrize);
    ASSERT_NE(OpenAtTheWheels(true), nullptr);
    TurnAll(MiniGame20::password);
    Seconds(MiniGame20::kOpenSeconds + 0.1f);
    TapPiece("Bag/Photo");
    Frame();
    EXPECT_EQ(DialogShown(), 300);
    // The photo stays in the bag while dialog 300 runs; hiding it, the trade and switch 713 all
    // come at its end.
    EXPECT_TRUE(Shown("Bag/Photo"));
    FinishDialog();
    EXPECT_FALSE(Shown("Bag/Photo"));
    EXPECT_TRUE(Holds(kLockPhoto));
    EXPECT_FALSE(Holds(kLockPrize));
    EXPECT_TRUE(SwitchOn(713));
}

TEST_F(MiniGame20Test, LeavingBeforeThePhotoDialogEndsStillTradesThePhoto) {
    Give(kLockPrize);
    // Starting from an open lock shows the bag at once, so the photo can be tapped without turning
    // wheels or waiting for a fade.
    SetSwitches({{708, true}, {710, true}});
    ASSERT_NE(OpenAs<MiniGame20>(20), nullptr);
    TapPiece("Bag/Photo");
    Frame();
    ASSERT_EQ(DialogShown(), 300);
    // The puzzle is destroyed with dialog 300 still showing, so the trade has to complete without
    // the lock's component.
    host()->CloseAndDiscard();
    Frame(2);
    ASSERT_EQ(Puzzle(), nullptr);
    FinishDialog();
    EXPECT_TRUE(Holds(kLockPhoto));
    EXPECT_FALSE(Holds(kLockPrize));
    EXPECT_TRUE(SwitchOn(713));
}

struct LockVisit {
    const char* name;
    bool rustOff, lockOpen, photoTaken;  // 708, 710, 713
    friend void PrintTo(const LockVisit& v, std::ostream* os) { *os << v.name; }
};

class MiniGame20Visit : public MiniGame20Test, public ::testing::WithParamInterface<LockVisit> {};

TEST_P(MiniGame20Visit, AVisitBringsBackWhatItsSwitchesRecord) {
    const LockVisit& v = GetParam();
    SetSwitches({{708, v.rustOff}, {710, v.lockOpen}, {713, v.photoTaken}});
    ASSERT_NE(OpenAs<MiniGame20>(20), nullptr);
    // A restored state is drawn at its end value straight after opening, with no fade: alpha 0 for
    // rust already dissolved, 1 for rust still there.
    EXPECT_FLOAT_EQ(Alpha(Piece("Rust")), v.rustOff ? 0.0f : 1.0f);
    // The close-up is not part of what is recorded, so it starts hidden in all four cases, even
    // with the rust gone.
    EXPECT_FALSE(Shown("LockHead"));
    EXPECT_EQ(Shown("Bag"), v.lockOpen);
    EXPECT_EQ(Shown("Bag/Photo"), v.lockOpen && !v.photoTaken);
    if (v.lockOpen && !v.photoTaken) {
        TapPiece("Bag/Photo");
        Frame();
        EXPECT_EQ(DialogShown(), 300) << "a photo left in the box can still be taken";
    }
}

// The stages build on each other: each case keeps the switches of the one before and adds the
// next, from 708 to 710 to 713.
INSTANTIATE_TEST_SUITE_P(Cases, MiniGame20Visit,
                         ::testing::Values(LockVisit{"untouched", false, false, false},
                                           LockVisit{"rust_gone", true, false, false},
                                           LockVisit{"lock_open", true, true, false},
                                           LockVisit{"photo_taken", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::test
