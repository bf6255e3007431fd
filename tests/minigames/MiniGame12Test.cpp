// Puzzle 12, the three-dial padlock: dials turn and wrap, the combination opens the lock only once
// the story has told it, the creatures the boy names open it, and the dials start afresh on every
// visit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame12.h"
#include "minigames/PuzzleBFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Plays the padlock as a player would: a test sets the story's switches, opens puzzle 12 in the
// fixture's host, taps symbols, then reads the dials, switches, bag and dialog. Switch 336 says
// the combination is told; 224 starts on in the opening tests and must be off once the lock has
// opened. The told combination is symbols 4, 4 and 1, counted from 0. The tap that completes it
// starts dialog 116 at once, and the puzzle leaves the host only after that dialog.
class MiniGame12Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(116, "锁开了。");
        AddItem(14, "药材");
    }
    // Looked up afresh on each call, so it follows a puzzle that was closed and opened again. Null
    // when the host is empty, and callers that use the result directly need an open puzzle.
    MiniGame12* Lock() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame12>() : nullptr;
    }
    // Taps the symbol dial `d` shows now.
    void TurnDial(int d, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Read again before each tap, because the tap itself makes another symbol the one
            // shown and so moves the target.
            const int shown = Lock()->Shown(d);
            // A fatal assertion here leaves only this helper; the calling test goes on with its
            // next line.
            ASSERT_GE(shown, 0);
            TapPiece("Padlock/Dial" + std::to_string(d) + "/Symbol" + std::to_string(shown));
        }
    }
};

TEST_F(MiniGame12Test, EachTapTurnsTheDialToItsNextSymbolAndTheLastWrapsToTheFirst) {
    ASSERT_NE(OpenAs<MiniGame12>(12), nullptr);
    const int symbols = Piece("Padlock/Dial1")->childCount();
    ASSERT_GE(symbols, 5);
    const int start = Lock()->Shown(1);
    std::vector<int> seen;
    for (int i = 0; i < symbols; ++i) {
        TurnDial(1);
        seen.push_back(Lock()->Shown(1));
    }
    // From symbol 0 with five symbols the taps give 1, 2, 3, 4 and then 0.
    for (int i = 0; i < symbols; ++i) EXPECT_EQ(seen[i], (start + i + 1) % symbols) << "tap " << i;
    EXPECT_EQ(Sounds("效果音15"), symbols);
    int shownCount = 0;
    // Counting the active symbols catches a dial that shows the next one without hiding the last.
    for (const auto& symbol : Piece("Padlock/Dial1")->children())
        shownCount += symbol->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(Lock()->Shown(0), 0) << "the other dials stay";
    EXPECT_EQ(Lock()->Shown(2), 0);
}

struct Combination {
    const char* name;
    bool told;    // switch 336
    int taps[3];  // taps on each dial from the start
    bool opens;
    friend void PrintTo(const Combination& c, std::ostream* os) { *os << c.name; }
};

class MiniGame12Combination : public MiniGame12Test,
                              public ::testing::WithParamInterface<Combination> {};

TEST_P(MiniGame12Combination, OpensOnlyOnTheToldCombination) {
    const Combination& c = GetParam();
    // 224 starts on in every case, so a lock that stays shut can be told from one that opened and
    // turned it off.
    SetSwitches({{336, c.told}, {224, true}});
    ASSERT_NE(OpenAs<MiniGame12>(12), nullptr);
    // The dials are turned in order, so the combination can first be met on the single tap of dial
    // 2. The 14 taps of one case are two full turns of five and 4 more, which ends on the same
    // symbol as 4 taps.
    for (int d = 0; d < 3; ++d) TurnDial(d, c.taps[d]);
    if (!c.opens) {
        EXPECT_FALSE(events().isRunEvent) << "no dialog";
        EXPECT_TRUE(SwitchOn(224));
        EXPECT_FALSE(Holds(14));
        EXPECT_NE(Puzzle(), nullptr);
        // A shut lock has no dialog to finish, so the rest applies only to the cases that open.
        return;
    }
    EXPECT_EQ(DialogShown(), 116) << "the opened lock's dialog";
    EXPECT_NE(Puzzle(), nullptr) << "the puzzle waits for the dialog";
    FinishDialog();
    EXPECT_FALSE(SwitchOn(224));
    // The item and the switch are read after the dialog is finished, when the whole opening has
    // run its course.
    EXPECT_TRUE(Holds(14));
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame12Combination,
    ::testing::Values(Combination{"told_441", true, {4, 4, 1}, true},
                      Combination{"untold_441", false, {4, 4, 1}, false},
                      Combination{"told_431", true, {4, 3, 1}, false},
                      Combination{"told_144", true, {1, 4, 4}, false},
                      Combination{"told_441_after_a_full_turn", true, {4, 14, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame12Test, ACombinationSetWhileTheStoryIsHeldCanBeSetAgainForTheItem) {
    SetSwitches({{336, true}, {224, true}});
    ASSERT_NE(OpenAs<MiniGame12>(12), nullptr);
    TurnDial(0, 4);
    TurnDial(1, 4);
    {
        // The lease occupies the story while the last dial completes the combination, so the
        // dialog cannot start. The inner braces end it before the dials are turned again.
        Lease held = events().Take(LeaseKind::RunEvent, "人物移动");
        TurnDial(2, 1);
    }
    // The lease is over by now, so a running event here could only be a dialog that was queued
    // instead of refused.
    EXPECT_FALSE(events().isRunEvent) << "the opened lock's dialog was refused";
    EXPECT_FALSE(Holds(14));
    // The dials still turn: a full round of the last one sets the combination again.
    const int symbols = Piece("Padlock/Dial2")->childCount();
    // Dial 2 stands at 1, and a full round takes it through 2, 3, 4 and 0 back to 1. Only the last
    // of these taps meets the combination again.
    TurnDial(2, symbols);
    EXPECT_EQ(DialogShown(), 116);
    FinishDialog();
    EXPECT_TRUE(Holds(14));
    EXPECT_FALSE(SwitchOn(224));
    EXPECT_EQ(Puzzle(), nullptr);
}

// The picture a dial shows now, as its sprite's name.
std::string PictureOf(GameObject* symbol) {
    auto* picture = symbol ? symbol->GetComponent<SpriteRenderer>() : nullptr;
    // A missing symbol, renderer or sprite and a placeholder picture all give an empty name, which
    // matches no creature, so absent art fails the comparison.
    return picture && picture->sprite && !picture->sprite->placeholder ? picture->sprite->name : "";
}

// 小川 saw his grandmother turn up two toads and a scorpion, and the hint gives the turning order;
// a player must find exactly those creatures on the dials, in that order, and they must open it.
TEST_F(MiniGame12Test, EveryDialCarriesTheFiveCreaturesAndTheBoysThreeOpenTheLock) {
    SetSwitches({{336, true}, {224, true}});
    ASSERT_NE(OpenAs<MiniGame12>(12), nullptr);
    // The position in this list is the number that Shown returns: Toad is 4 and Scorpion is 1, so
    // the boy's creatures come to 4, 4, 1.
    const std::vector<std::string> order = {"MiniGame12/Snake", "MiniGame12/Scorpion",
                                            "MiniGame12/Centipede", "MiniGame12/Gecko",
                                            "MiniGame12/Toad"};
    for (int d = 0; d < 3; ++d) {
        GameObject* dial = Piece("Padlock/Dial" + std::to_string(d));
        ASSERT_NE(dial, nullptr);
        // Checked before the loop, which would otherwise read past the end of `order` on a dial
        // with more symbols.
        ASSERT_EQ(dial->childCount(), static_cast<int>(order.size())) << "dial " << d;
        for (int s = 0; s < dial->childCount(); ++s)
            EXPECT_EQ(PictureOf(dial->GetChild(s)), order[s]) << "dial " << d << " symbol " << s;
    }
    const char* told[] = {"MiniGame12/Toad", "MiniGame12/Toad", "MiniGame12/Scorpion"};
    for (int d = 0; d < 3; ++d) {
        GameObject* dial = Piece("Padlock/Dial" + std::to_string(d));
        for (int turns = 0; PictureOf(dial->GetChild(Lock()->Shown(d))) != told[d]; ++turns) {
            // Ends the search after one full round; without it a creature missing from the dial
            // would keep the loop turning for good.
            ASSERT_LT(turns, dial->childCount()) << "dial " << d << " never shows " << told[d];
            TurnDial(d);
        }
    }
    EXPECT_EQ(DialogShown(), 116);
    FinishDialog();
    EXPECT_FALSE(SwitchOn(224));
    EXPECT_TRUE(Holds(14));
}

TEST_F(MiniGame12Test, LeavingAndComingBackStartsTheDialsAgain) {
    // With the combination told, only the position of the dials can keep the lock shut at the end
    // of this test.
    SetSwitches({{336, true}});
    ASSERT_NE(OpenAs<MiniGame12>(12), nullptr);
    std::vector<int> start;
    for (int d = 0; d < 3; ++d) start.push_back(Lock()->Shown(d));
    TurnDial(0, 4);
    TurnDial(1, 4);
    TapPiece("ExitBtn");
    // The tap on the exit is given a frame to take effect before the host is checked.
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
    ASSERT_NE(OpenAs<MiniGame12>(12), nullptr);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(Lock()->Shown(d), start[d]) << "dial " << d;
    // Had the dials been kept at 4 and 4, this one tap would complete 4, 4, 1 and start the
    // dialog.
    TurnDial(2, 1);
    EXPECT_FALSE(events().isRunEvent) << "the first two dials were not remembered";
}

}  // namespace
}  // namespace lantern::test
