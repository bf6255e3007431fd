// Puzzle 2, the bolted box: fitting the handles with item 8, which bolts each turn slides, the
// slide blocking further turns, opening the box and taking the charm, reopening and the ad skip.
#include "minigames/MiniGame2.h"

#include <set>

#include "minigames/PuzzleFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Taps the handles of the bolted box, waits out each slide and compares the sets of withdrawn
// bolts before and after. A turn toggles a set of bolts chosen by the handle and by how often it
// has been turned, which clickList counts; isMove blocks further turns until the slide ends.
// Switch 125 stands for fitted handles, 126 for the opened box and 53 for the charm still inside.
// Tests set these before opening the puzzle, since its first look depends on them.
constexpr int kBolts = 12;

class MiniGame2Test : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        AddDialogGroup(54, "好像少了什么。");
        AddItem(8, "把手");
        AddItem(3, "符");
        AddItem(5, "别的东西");
    }
    // Starts with switch 125 on, the one that fitting item 8 turns on, so the handles are there
    // without playing that step.
    MiniGame2* OpenFitted() {
        SetSwitches({{125, true}});
        return OpenAs<MiniGame2>(2);
    }
    std::set<int> Withdrawn(MiniGame2* game) {
        std::set<int> out;
        for (int i = 0; i < kBolts; ++i)
            if (game->IsWithdrawn(i)) out.insert(i);
        return out;
    }
    // Turns handle h and waits for its bolts to finish sliding.
    void Turn(int h) {
        TapPiece("Handle/Handle" + std::to_string(h));
        // Slightly longer than a slide, so isMove is false again on return; a tap made earlier
        // would be ignored.
        Seconds(1.05f);
    }
    // Collects the bolts whose state differs, whether drawn or pushed back: {0, 1} before and {0,
    // 4} after give {1, 4}. Expectations can so name what a turn slides without knowing where the
    // bolts began.
    static std::set<int> Toggled(const std::set<int>& before, const std::set<int>& after) {
        std::set<int> changed;
        for (int i = 0; i < kBolts; ++i)
            if (before.count(i) != after.count(i)) changed.insert(i);
        return changed;
    }
    bool BoxTakesClicks() {
        for (Collider2D* c : Piece("Box")->GetComponents<Collider2D>())
            if (c->enabled()) return true;
        return false;
    }
};

TEST_F(MiniGame2Test, Item8FitsTheHandles) {
    MiniGame2* game = OpenAs<MiniGame2>(2);
    EXPECT_FALSE(Piece("Handle")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    Select(8);
    TapPiece("Box");
    EXPECT_TRUE(SwitchOn(125));
    EXPECT_FALSE(Holds(8));
    EXPECT_TRUE(Piece("Handle")->activeSelf());
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(ShownDialog(), 0);
    EXPECT_EQ(game->clickList, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(MiniGame2Test, AnyOtherItemOrNoneIsRefused) {
    // 0 stands for tapping with nothing selected. Each round closes the dialog and leaves, so the
    // next one opens the puzzle afresh.
    for (int item : {5, 0}) {
        SCOPED_TRACE(item);
        Open(2);
        if (item) Select(item);
        TapPiece("Box");
        EXPECT_EQ(ShownDialog(), 54);
        EXPECT_FALSE(SwitchOn(125));
        EXPECT_FALSE(Piece("Handle")->activeSelf());
        if (item) {
            EXPECT_TRUE(Holds(item)) << "the item is kept";
        }
        FinishDialog();
        TapPiece("ExitBtn");
    }
}

// Entry n lists the bolts that turn n + 1 slides. The whole set is compared, so a bolt that moves
// out of place fails as well as one that stays.
struct Turns {
    int handle;
    std::vector<std::set<int>> slidEachTurn;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Turns& c, std::ostream* os) {
    *os << "handle " << c.handle << ", " << c.slidEachTurn.size() << " turns";
}

class MiniGame2Turns : public MiniGame2Test, public ::testing::WithParamInterface<Turns> {};

TEST_P(MiniGame2Turns, EachTurnSlidesTheBoltsOfItsCount) {
    const Turns& t = GetParam();
    MiniGame2* game = OpenFitted();
    for (std::size_t n = 0; n < t.slidEachTurn.size(); ++n) {
        SCOPED_TRACE(n + 1);
        std::set<int> before = Withdrawn(game);
        Turn(t.handle);
        EXPECT_EQ(Toggled(before, Withdrawn(game)), t.slidEachTurn[n]);
        EXPECT_EQ(game->clickList[t.handle], static_cast<int>(n) + 1);
        EXPECT_FALSE(game->isMove);
    }
    EXPECT_EQ(Sounds("效果音9"), static_cast<int>(t.slidEachTurn.size()));
}

// The last turn listed for each handle repeats its first, which shows the pattern coming round: at
// the third turn for handles 0 and 1, at the fourth for 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Handles, MiniGame2Turns,
    ::testing::Values(Turns{0, {{1, 4}, {2, 4, 6}, {1, 4}}}, Turns{1, {{3, 7}, {2, 7}, {3, 7}}},
                      Turns{2, {{8, 9, 10, 11}, {8, 10, 11}, {9}, {8, 9, 10, 11}}},
                      Turns{3, {{8, 9, 10}, {8, 10}, {8, 9, 11}, {8, 9, 10}}}));

TEST_F(MiniGame2Test, TurningFlipsTheHandle) {
    OpenFitted();
    struct Case {
        int handle;
        glm::vec2 scale;
    };
    // Handles 0 and 1 mirror in x, 2 and 3 in y, while flipX toggles on all four. The factors
    // multiply the starting scale, so the handles' size does not matter.
    for (Case c : {Case{0, {-1, 1}}, Case{1, {-1, 1}}, Case{2, {1, -1}}, Case{3, {1, -1}}}) {
        SCOPED_TRACE(c.handle);
        GameObject* h = Piece("Handle/Handle" + std::to_string(c.handle));
        const glm::vec3 start = h->localScale();
        const bool flipped = h->GetComponent<SpriteRenderer>()->flipX;
        Turn(c.handle);
        EXPECT_FLOAT_EQ(h->localScale().x, start.x * c.scale.x);
        EXPECT_FLOAT_EQ(h->localScale().y, start.y * c.scale.y);
        EXPECT_NE(h->GetComponent<SpriteRenderer>()->flipX, flipped);
    }
}

TEST_F(MiniGame2Test, ATurnWhileBoltsSlideIsIgnoredAndNotCounted) {
    MiniGame2* game = OpenFitted();
    const std::set<int> start = Withdrawn(game);
    TapPiece("Handle/Handle0");
    EXPECT_TRUE(game->isMove);
    TapPiece("Handle/Handle0");
    TapPiece("Handle/Handle3");
    Seconds(1.05f);
    EXPECT_EQ(game->clickList, (std::vector<int>{1, 0, 0, 0}));
    // This is the set of handle 0's first turn alone. Had its second tap counted, {2, 4, 6} would
    // have slid too and left {1, 2, 6} changed.
    EXPECT_EQ(Toggled(start, Withdrawn(game)), (std::set<int>{1, 4}));
    EXPECT_EQ(Sounds("效果音9"), 1);
    Turn(0);
    EXPECT_EQ(game->clickList[0], 2) << "the next turn counts again";
}

TEST_F(MiniGame2Test, ABoltOffItsTrackNeverJamsTheHandles) {
    MiniGame2* game = OpenFitted();
    GameObject* bolt = Piece("Wood/Bolt9");
    // Puts the bolt where it can't slide. On the third turn no other bolt moves, so isMove would
    // stay true for good if the puzzle waited for this one to arrive.
    bolt->SetLocalPosition({-4.0f, bolt->localPosition().y, 0.0f});
    Turn(2);
    Turn(2);
    // Cleared so that the message looked for below must come from the third turn.
    log.Clear();
    TapPiece("Handle/Handle2");  // the third turn would slide bolt 9 alone
    EXPECT_FALSE(game->isMove);
    EXPECT_TRUE(log.Contains("插销9"));
    EXPECT_FLOAT_EQ(bolt->localPosition().x, -4.0f);
    Turn(0);
    EXPECT_EQ(game->clickList, (std::vector<int>{1, 0, 3, 0}));
}

TEST_F(MiniGame2Test, TheRightTurnsInAnyOrderOpenTheBoxOnTheCharm) {
    SetSwitches({{53, true}});
    MiniGame2* game = OpenFitted();
    // Only the number of turns per handle matters, as each turn toggles its bolts: one each of 0
    // and 1, two of 2 and four of 3. Bolt 9, for example, is toggled once by handle 2 and three
    // times by handle 3, so it ends where it began. The last turn of 3 slides 8, 9 and 10, which
    // is why nine bolts are withdrawn just before it.
    for (int h : {3, 2, 3, 0, 3, 1, 2}) Turn(h);
    EXPECT_FALSE(SwitchOn(126));
    EXPECT_EQ(Withdrawn(game).size(), 9u);
    Turn(3);
    EXPECT_EQ(Withdrawn(game).size(), 12u);
    EXPECT_TRUE(SwitchOn(126));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(BoxTakesClicks());
    EXPECT_FALSE(Piece("Box/lid")->activeSelf());
    Turn(0);
    EXPECT_EQ(game->clickList[0], 1) << "the handles are dead once it is open";
    TapPiece("Spell");
    EXPECT_TRUE(Holds(3));
    EXPECT_FALSE(SwitchOn(53));
    EXPECT_TRUE(SwitchOn(2006));
    EXPECT_FALSE(Piece("Spell")->activeSelf());
}

TEST_F(MiniGame2Test, LeavingHalfwayStartsTheBoltsOverNextTime) {
    MiniGame2* game = OpenFitted();
    const std::set<int> start = Withdrawn(game);
    Turn(2);
    Turn(0);
    // Without a real change here, finding the starting set again after reopening would prove
    // nothing.
    ASSERT_NE(Withdrawn(game), start);
    TapPiece("ExitBtn");
    EXPECT_FALSE(HostShown());
    game = OpenAs<MiniGame2>(2);
    EXPECT_EQ(Withdrawn(game), start);
    EXPECT_EQ(game->clickList, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(Piece("Handle")->activeSelf()) << "the fitted handles stay";
}

struct Puzzle2Reopen {
    const char* what;
    bool charmInBox;
    bool spellShown;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Puzzle2Reopen& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame2Reopen : public MiniGame2Test,
                        public ::testing::WithParamInterface<Puzzle2Reopen> {};

TEST_P(MiniGame2Reopen, AnOpenBoxShowsEveryBoltWithdrawn) {
    const Puzzle2Reopen& r = GetParam();
    // Both switches must be set before OpenFitted(), because the open box and the charm are shown
    // from them on opening.
    SetSwitches({{126, true}, {53, r.charmInBox}});
    MiniGame2* game = OpenFitted();
    EXPECT_EQ(Withdrawn(game).size(), 12u);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Piece("Box/lid")->activeSelf());
    EXPECT_EQ(Piece("Spell")->activeSelf(), r.spellShown);
    if (r.spellShown) {
        TapPiece("Spell");
        EXPECT_TRUE(Holds(3));
        EXPECT_TRUE(SwitchOn(2006));
    }
}

// The strings become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Switches, MiniGame2Reopen,
                         ::testing::Values(Puzzle2Reopen{"charm_still_inside", true, true},
                                           Puzzle2Reopen{"charm_taken", false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MiniGame2Test, TheAdSkipWithdrawsEveryBoltAtOnce) {
    SetSwitches({{53, true}});
    MiniGame2* game = OpenFitted();
    TapPiece("Handle/Handle1");
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 0) << "no video while bolts slide";
    Seconds(1.05f);
    TapPiece("SkipBtn");
    ASSERT_EQ(video.shown, 1);
    // Closing the video early must give nothing: the box stays shut, the button stays for another
    // try and slot zero is not written.
    CloseVideoEarly();
    EXPECT_FALSE(SwitchOn(126));
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(SlotZeroWritten());

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_EQ(Withdrawn(game).size(), 12u);
    EXPECT_TRUE(SwitchOn(126));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    TapPiece("Spell");
    EXPECT_TRUE(Holds(3));
}

}  // namespace
}  // namespace lantern::test
