// Puzzle 13, the fifteen fish: every twelfth counted tap compares the taps per fish with the
// pattern; only the right pattern with the clue known opens the way; quick taps cut the blink
// short and go uncounted; the ad skip solves it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame13.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Plays the fish puzzle with taps and game time and reads its two counts: `array` rises for a fish
// at the tap itself, `clickCount` only when a blink reaches its check. The twelfth check compares
// `array` with `answer`. A match with switch 337 on turns 213 off and 236 on, shows dialog 116 and
// closes the puzzle after it; otherwise dialog 196 comes up and both counts start from nothing.
// TapFish waits out each blink, while the tests of quick tapping use TapObject directly to cut it
// short.
class MiniGame13Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(116, "鱼群散开了。");
        AddDialogGroup(196, "什么也没发生。");
    }
    MiniGame13* Pond() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame13>() : nullptr;
    }
    GameObject* Fish(int k) { return Piece("Fish/Fish" + std::to_string(k)); }
    // A tap, then long enough for the blink to reach its check.
    void TapFish(int k) {
        TapObject(Fish(k));
        // With a shorter wait the next tap could cut the blink off: the fish would gain its tap
        // but `clickCount` would not, and the twelfth check would come late.
        Seconds(0.2f);
    }
    // The taps of a pattern, fish by fish.
    void TapPattern(const std::array<int, MiniGame13::kFish>& pattern) {
        // The pattern holds twelve taps in all, so the comparison falls on its very last tap, when
        // each fish has its full count.
        for (int k = 0; k < MiniGame13::kFish; ++k)
            for (int t = 0; t < pattern[k]; ++t) TapFish(k);
    }
    static std::array<int, MiniGame13::kFish> WrongPattern() {
        std::array<int, MiniGame13::kFish> p = MiniGame13::answer;
        // Needs at least one tap on fish 13 in the answer. From 0 it would become -1, which taps
        // nothing, and the extra tap on fish 14 would make thirteen.
        p[13] -= 1;  // one tap moved from fish 13 to fish 14: still twelve taps
        p[14] += 1;
        return p;
    }
    // This name hides the fixture's Alpha, so the call has to be qualified; unqualified it would
    // find only this int version, which takes no object.
    float Alpha(int k) { return PuzzleBFixture::Alpha(Fish(k)); }
};

TEST_F(MiniGame13Test, ElevenChecksNeverCompareAndTheTwelfthDoes) {
    SetSwitches({{337, true}, {213, true}});
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    // Spreads the taps over fish 0, 1 and 2 as 4, 4 and 3; the twelfth tap below makes it 5, 4, 3.
    for (int i = 0; i < 11; ++i) TapFish(i % 3);
    EXPECT_EQ(Pond()->clickCount, 11);
    EXPECT_FALSE(events().isRunEvent) << "no comparison yet";
    TapFish(0);
    EXPECT_EQ(DialogShown(), 196) << "the wrong pattern's dialog";
    EXPECT_EQ(Pond()->clickCount, 0) << "the count starts again";
    // The outer parentheses keep the comma between the template arguments from splitting the
    // macro's own arguments.
    EXPECT_EQ(Pond()->array, (std::array<int, MiniGame13::kFish>{})) << "every fish's count too";
    EXPECT_TRUE(SwitchOn(213));
    EXPECT_EQ(Sounds("效果音15"), 12);
}

struct Puzzle13Attempt {
    const char* name;
    bool clueKnown;  // switch 337
    bool rightPattern;
    bool opens;
    friend void PrintTo(const Puzzle13Attempt& a, std::ostream* os) { *os << a.name; }
};

class MiniGame13Attempt : public MiniGame13Test,
                          public ::testing::WithParamInterface<Puzzle13Attempt> {};

TEST_P(MiniGame13Attempt, OnlyTheRightPatternWithTheClueOpensTheWay) {
    const Puzzle13Attempt& a = GetParam();
    // 213 and 236 start opposite to their solved state, so both changes can be seen.
    SetSwitches({{337, a.clueKnown}, {213, true}, {236, false}});
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    TapPattern(a.rightPattern ? MiniGame13::answer : WrongPattern());
    EXPECT_EQ(DialogShown(), a.opens ? 116 : 196);
    EXPECT_EQ(SwitchOn(213), !a.opens);
    EXPECT_EQ(SwitchOn(236), a.opens);
    // Read before the dialog is finished, since a solved puzzle then leaves the host and Pond()
    // returns null. Success leaves the count at 12; only a failed comparison sets it back.
    EXPECT_EQ(Pond()->clickCount, a.opens ? 12 : 0);
    FinishDialog();
    EXPECT_EQ(Puzzle() == nullptr, a.opens) << "the open way closes the puzzle after its dialog";
    EXPECT_EQ(HostShown(), !a.opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame13Attempt,
                         ::testing::Values(Puzzle13Attempt{"right_with_clue", true, true, true},
                                           Puzzle13Attempt{"right_without_clue", false, true,
                                                           false},
                                           Puzzle13Attempt{"wrong_with_clue", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame13Test, AfterAFailedComparisonTheNextTwelveTapsCountAfresh) {
    SetSwitches({{337, true}, {213, true}});
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    TapPattern(WrongPattern());
    FinishDialog();
    EXPECT_TRUE(SwitchOn(213));
    // If counts of the wrong round were left over, each fish's total would be the sum of both
    // rounds and would not match.
    TapPattern(MiniGame13::answer);
    EXPECT_FALSE(SwitchOn(213));
    EXPECT_TRUE(SwitchOn(236));
}

TEST_F(MiniGame13Test, ATapDuringTheBlinkCountsOnItsFishButGetsNoCheck) {
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    TapObject(Fish(2));
    TapObject(Fish(2));  // two frames later: well within the first blink
    Seconds(0.2f);
    // Both taps are on the fish, but only the second blink lived to its check, hence 2 against 1.
    EXPECT_EQ(Pond()->array[2], 2);
    EXPECT_EQ(Pond()->clickCount, 1);

    // Four taps are made in this test, yet the count ends at 2: the first tap on fish 2 and the
    // one on fish 5 lose their blinks to the tap that follows.
    TapObject(Fish(5));
    Frame(2);
    EXPECT_LT(Alpha(5), 1.0f) << "fish 5 is blinking";
    TapObject(Fish(6));
    EXPECT_FLOAT_EQ(Alpha(5), 1.0f) << "a cut-short blink leaves its fish whole";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(6), 1.0f);
    EXPECT_EQ(Pond()->clickCount, 2);
}

TEST_F(MiniGame13Test, TwelveQuickDoubleTapsCompareOnlyAfterTwentyFourTaps) {
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    for (int i = 0; i < 12; ++i) {
        TapObject(Fish(0));
        TapObject(Fish(0));
        Seconds(0.2f);
        // The last double tap is left out because it brings the twelfth check and with it the
        // dialog.
        if (i < 11) {
            ASSERT_FALSE(events().isRunEvent) << "after double tap " << i;
        }
    }
    EXPECT_EQ(DialogShown(), 196) << "the comparison came with the twelfth check";
}

struct SkipOffer {
    bool clueKnown;  // 337
    bool blocking;   // 213
    friend void PrintTo(const SkipOffer& s, std::ostream* os) {
        *os << "337=" << s.clueKnown << " 213=" << s.blocking;
    }
};

class MiniGame13Skip : public MiniGame13Test, public ::testing::WithParamInterface<SkipOffer> {};

TEST_P(MiniGame13Skip, TheSkipButtonIsOfferedOnlyWhileTheClueIsKnownAndTheFishBlock) {
    SetSwitches({{337, GetParam().clueKnown}, {213, GetParam().blocking}});
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    // Both switches are needed; the four cases run through each combination of them.
    EXPECT_EQ(Piece("SkipBtn")->activeSelf(), GetParam().clueKnown && GetParam().blocking);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame13Skip,
                         ::testing::Values(SkipOffer{true, true}, SkipOffer{true, false},
                                           SkipOffer{false, true}, SkipOffer{false, false}));

TEST_F(MiniGame13Test, TheAdSkipOpensTheWayOnlyAfterAWatchedVideo) {
    SetSwitches({{337, true}, {213, true}});
    ASSERT_NE(OpenAs<MiniGame13>(13), nullptr);
    TapPiece("SkipBtn");
    // A video closed early must leave everything as it was, including the button, so that the skip
    // can be tried again below.
    CloseVideoEarly();
    EXPECT_TRUE(SwitchOn(213));
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(SlotZeroWritten());
    EXPECT_EQ(Reported("showAds_skip"), 0);

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_FALSE(SwitchOn(213));
    EXPECT_TRUE(SwitchOn(236));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // The skip writes save slot 0, which neither the opening nor the abandoned video did.
    EXPECT_TRUE(SlotZeroWritten());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_EQ(DialogShown(), 116);
    FinishDialog();
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
}

}  // namespace
}  // namespace lantern::test
