// Puzzle 27, the sliding bars and digit slots: the screwdriver head uncovers the casing, each tap
// pushes a bar one notch and turns the window it drives, the right windows with the bars at their
// notches give the crystal once, a solved cabinet is redrawn open, and the ad skip opens it.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "minigames/MiniGame27.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"

namespace lantern::test {
namespace {

// Opens the cabinet in a chosen state, taps bars and reads back each bar's x and the picture in
// each window. A tap has two effects: it shifts the bar, which runs back and forth over five
// notches 3.3 apart, and on four of the bars it also feeds a rule that sets the digit of one
// window. The lock needs both to be right, so the parameterized cases upset them separately.
// Switch 902 stands for the plate being off and 903 for the opened lock; setting 902 before
// opening skips the plate.
constexpr int kScrewdriverHead = 47;
constexpr int kCrystal = 49;
// Taps on bars 0 to 4 from a fresh visit that open the lock.
constexpr std::array<int, MiniGame27::kBars> kCabinetSolution{4, 3, 6, 2, 3};

class MiniGame27Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kScrewdriverHead, "螺丝刀头");
        AddItem(kCrystal, "晶体");
        for (int group : {378, 501}) AddDialogGroup(group);
    }
    MiniGame27* Cabinet() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame27>() : nullptr;
    }
    MiniGame27* OpenUncovered() {
        SetSwitches({{902, true}});
        return OpenAs<MiniGame27>(27);
    }
    GameObject* Bar(int k) { return Piece("Wood/Bar" + std::to_string(k)); }
    float BarX(int k) { return Bar(k)->localPosition().x; }
    std::string Window(int s) {
        return puzzle::SpriteName(Piece("Slots/Slot" + std::to_string(s) + "/Digit"));
    }
    void TapBar(int k, int times = 1) {
        for (int i = 0; i < times; ++i) TapObject(Bar(k));
    }
    // Bar 4 first and bar 0 last, so that a lock set right before the last bar's taps end shows.
    void TapAll(const std::array<int, MiniGame27::kBars>& taps) {
        for (int k = MiniGame27::kBars - 1; k >= 0; --k) TapBar(k, taps[k]);
    }
    void ExpectOpenLayout() {
        // In the order of the windows: bar 0 gives 4 / 4 = 1, bar 2 gives 6 x 4 = 24 and so 4, bar
        // 3 gives (2 / 2) x 3 = 3, and bar 1 gives (3 / 3) x 2 = 2.
        const char* digits[] = {"1", "4", "3", "2"};
        for (int s = 0; s < MiniGame27::kSlots; ++s) EXPECT_EQ(Window(s), digits[s]) << s;
        // Bar 2 starts at 0 and its six taps take it right to 6.6 and then back to the left end at
        // -6.6; bar 4 starts at 6.6 and its three taps bring it to -3.3.
        const float x[] = {0.0f, 0.0f, -6.6f, 3.3f, -3.3f};
        for (int k = 0; k < MiniGame27::kBars; ++k) EXPECT_FLOAT_EQ(BarX(k), x[k]) << k;
    }
};

// The divisions drop the remainder and only the last digit shows: bar 0 turns its window once in
// four taps, so 43 taps make 10 and show 0, and bar 3 adds 3 on each second tap, so 8 taps make 12
// and show 2. Bar 4 drives no window, hence -1 for slot and digit.
TEST(MiniGame27Rules, EachBarTurnsItsWindowByItsOwnRule) {
    struct Case {
        int bar, taps, slot, digit;
    } cases[] = {{0, 3, 0, 0},  {0, 4, 0, 1}, {0, 43, 0, 0}, {1, 2, 3, 0}, {1, 3, 3, 2},
                 {1, 15, 3, 0}, {2, 1, 1, 4}, {2, 6, 1, 4},  {2, 5, 1, 0}, {3, 2, 2, 3},
                 {3, 7, 2, 9},  {3, 8, 2, 2}, {4, 3, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MiniGame27::SlotOf(c.bar), c.slot) << "bar " << c.bar;
        EXPECT_EQ(MiniGame27::DigitAfter(c.bar, c.taps), c.digit)
            << "bar " << c.bar << " after " << c.taps;
    }
}

TEST_F(MiniGame27Test, BeforeThePlateIsOffEveryTapOnlyHints) {
    ASSERT_NE(OpenAs<MiniGame27>(27), nullptr);
    EXPECT_FALSE(Piece("Casing")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapBar(0);
    EXPECT_EQ(DialogShown(), 378);
    FinishDialog();
    TapPiece("Bg");
    EXPECT_EQ(DialogShown(), 378);
    FinishDialog();
    // A selected item that does not fit is treated like none at all: the hint comes again and the
    // bars stay put.
    Select(kCrystal);
    TapBar(1);
    EXPECT_EQ(DialogShown(), 378) << "the wrong item";
    FinishDialog();
    EXPECT_EQ(Cabinet()->array, MiniGame27::kStartCounters);
    EXPECT_FLOAT_EQ(BarX(0), 0.0f);
    EXPECT_EQ(Sounds("效果音5"), 0);
    EXPECT_FALSE(SwitchOn(902));
}

TEST_F(MiniGame27Test, TheScrewdriverHeadTakesThePlateOffAndTheSlipOpensAndCloses) {
    ASSERT_NE(OpenAs<MiniGame27>(27), nullptr);
    Hold(kScrewdriverHead);
    TapBar(2);
    EXPECT_EQ(Sounds("效果音18"), 1);
    EXPECT_TRUE(SwitchOn(902));
    EXPECT_FALSE(Holds(kScrewdriverHead));
    EXPECT_EQ(DialogShown(), 501);
    EXPECT_TRUE(Piece("Casing")->activeSelf());
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FLOAT_EQ(BarX(2), 0.0f) << "the tap took the plate off and moved no bar";
    FinishDialog();
    TapPiece("Casing");
    EXPECT_TRUE(Piece("CasingInfo")->activeSelf());
    TapPiece("CasingInfo");
    EXPECT_FALSE(Piece("CasingInfo")->activeSelf());
}

TEST_F(MiniGame27Test, TheBarsStartAtTheirCountersAndGoBackAndForth) {
    ASSERT_NE(OpenUncovered(), nullptr);
    const float start[] = {0.0f, 3.3f, 0.0f, -3.3f, 6.6f};
    for (int k = 0; k < MiniGame27::kBars; ++k) EXPECT_FLOAT_EQ(BarX(k), start[k]) << k;
    // Bar 3 to the left end first, then five taps on from there.
    Cabinet()->array[3] = 0;
    // WoodMove places the bar from its counter alone: no tap is counted and no sound played, which
    // the five sounds and the 6 in the window below rely on.
    Cabinet()->WoodMove(3);
    EXPECT_FLOAT_EQ(BarX(3), -6.6f);
    const float path[] = {-3.3f, 0.0f, 3.3f, 6.6f, 3.3f};
    for (float x : path) {
        TapBar(3);
        EXPECT_FLOAT_EQ(BarX(3), x);
    }
    EXPECT_EQ(Sounds("效果音5"), 5);
    EXPECT_EQ(Window(2), "6") << "five taps on bar 3: (5 / 2) x 3";
}

TEST_F(MiniGame27Test, ATapBesideTheBarsDoesNothing) {
    ASSERT_NE(OpenUncovered(), nullptr);
    TapPiece("Bg");
    EXPECT_EQ(Sounds("效果音5"), 0);
    EXPECT_EQ(Cabinet()->digitalArray, (std::array<int, MiniGame27::kBars>{}));
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_EQ(Window(0), "0") << "a window keeps its picture until its bar is tapped";
}

struct TapsCase {
    const char* name;
    std::array<int, MiniGame27::kBars> taps;
    bool opens;
    friend void PrintTo(const TapsCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame27Taps : public MiniGame27Test, public ::testing::WithParamInterface<TapsCase> {};

TEST_P(MiniGame27Taps, OnlyTheRightWindowsWithTheBarsInPlaceOpenIt) {
    ASSERT_NE(OpenUncovered(), nullptr);
    const TapsCase& c = GetParam();
    TapAll(c.taps);
    EXPECT_EQ(SwitchOn(903), c.opens);
    EXPECT_EQ(SwitchOn(2035), c.opens);
    EXPECT_EQ(Holds(kCrystal), c.opens);
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf()) << "the skip stays until the cabinet is left";
    if (c.opens) ExpectOpenLayout();
}

// Bar 4 reaches -3.3 after three taps and again after five, touching the left end at four. One tap
// on bar 2 already shows 4 but leaves the bar at 3.3; ten taps on bar 3 bring it back to 3.3 but
// show 5 instead of 3.
INSTANTIATE_TEST_SUITE_P(
    Taps, MiniGame27Taps,
    ::testing::Values(TapsCase{"the_solution", {4, 3, 6, 2, 3}, true},
                      TapsCase{"bar_4_five_times", {4, 3, 6, 2, 5}, true},
                      TapsCase{"bar_4_once_more", {4, 3, 6, 2, 4}, false},
                      TapsCase{"windows_right_bar_2_off", {4, 3, 1, 2, 3}, false},
                      TapsCase{"bars_in_place_window_2_wrong", {4, 3, 6, 10, 3}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame27Test, OpenedTheBarsStopAndTheCrystalComesOnce) {
    ASSERT_NE(OpenUncovered(), nullptr);
    TapAll(kCabinetSolution);
    ASSERT_TRUE(Holds(kCrystal));
    CloseItemInfo();
    Frame();
    const int sounds = Sounds("效果音5");
    TapBar(0);
    TapBar(4);
    EXPECT_EQ(Sounds("效果音5"), sounds);
    ExpectOpenLayout();
    std::size_t crystals = 0;
    // Adds up the comparisons, true being 1, because Holds alone could not tell one crystal from
    // two.
    for (int item : bag()->itemList) crystals += item == kCrystal;
    EXPECT_EQ(crystals, 1u);

    TapPiece("ExitBtn");
    Frame();
    ASSERT_NE(OpenAs<MiniGame27>(27), nullptr);
    ExpectOpenLayout();
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapBar(1);
    // 0 is where the open layout puts bar 1; on a fresh visit it would start at 3.3.
    EXPECT_FLOAT_EQ(BarX(1), 0.0f);
    EXPECT_EQ(Sounds("效果音5"), sounds);
}

TEST_F(MiniGame27Test, AHalfSetLockStartsOverOnTheNextVisit) {
    ASSERT_NE(OpenUncovered(), nullptr);
    // Both bars are left as the solution wants them, window 0 at 1 and bar 2 at the left end, so
    // anything carried over to the next visit would show.
    TapBar(0, 4);
    TapBar(2, 6);
    EXPECT_EQ(Window(0), "1");
    TapPiece("ExitBtn");
    Frame();
    ASSERT_NE(OpenAs<MiniGame27>(27), nullptr);
    EXPECT_EQ(Window(0), "0");
    EXPECT_FLOAT_EQ(BarX(2), 0.0f);
    EXPECT_EQ(Cabinet()->array, MiniGame27::kStartCounters);
    EXPECT_TRUE(Piece("Casing")->activeSelf()) << "the plate stays off";
}

TEST_F(MiniGame27Test, TheSkipOpensTheCabinet) {
    ASSERT_NE(OpenUncovered(), nullptr);
    EXPECT_FALSE(Piece("SkipBtn/Veil")->activeSelf());
    // Moves bar 3 off its start to 0, so the skip has to set it to 3.3 from a place other than the
    // template's.
    TapBar(3);
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 1);
    EXPECT_FALSE(SwitchOn(903)) << "nothing before the video is watched";
    WatchVideo();
    ExpectOpenLayout();
    EXPECT_TRUE(SwitchOn(903));
    EXPECT_TRUE(SwitchOn(2035));
    EXPECT_TRUE(Holds(kCrystal));
    // Here the button goes at once, while after solving by hand it stays until the cabinet is
    // left.
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
}

}  // namespace
}  // namespace lantern::test
