// Puzzle 31, the marble maze: the marbles go in only as item 50, each tap rolls the marble to the
// next wall, stone or hole, every drop fills its hole for good and brings the next marble, four
// filled holes end the visit through dialog 411, and the skip fills every hole at once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame31.h"
#include "minigames/PuzzleBFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

constexpr int kMazeMarbles = 50;
// This switch records that the marbles are in. OpenWithMarblesIn sets it before the puzzle opens,
// and the item test expects the tap with item 50 to set it.
constexpr int kMazeMarblesIn = 1025;
using MazeCell = MiniGame31::CellPos;

// One marble's way into each hole, in the order the holes fill: top, right, left, bottom.
const std::vector<std::string> kMazeSolution{"RDRULULURU", "RDRULULURULDR", "RDRULULUL",
                                             "RDRULULDRD"};
// Holes and routes pair up by index, and their order matters because a filled hole is a wall for
// later marbles. The second route is the first plus "LDR": the tenth move, up, drops the first
// marble into {0, 7}, while the second marble stops below that filled hole and goes on left, down
// and right to {4, 14}.
const std::vector<MazeCell> kMazeHoles{{0, 7}, {4, 14}, {6, 0}, {14, 10}};

class MiniGame31Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kMazeMarbles, "玻璃珠");
        for (int group : {410, 411}) AddDialogGroup(group);
    }
    MiniGame31* Maze() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame31>() : nullptr;
    }
    MiniGame31* OpenWithMarblesIn() {
        SetSwitches({{kMazeMarblesIn, true}});
        return OpenAs<MiniGame31>(31);
    }
    // A tap on the board half a unit from the marble in the move's direction.
    void TapToward(char move) {
        // The marble's place is read at each call, so the same letter works wherever it has come
        // to rest. Letters other than R, L and U count as down.
        const glm::vec3 at = Maze()->marbles->position();
        const glm::vec2 step = move == 'R'   ? glm::vec2(0.5f, 0.0f)
                               : move == 'L' ? glm::vec2(-0.5f, 0.0f)
                               : move == 'U' ? glm::vec2(0.0f, 0.5f)
                                             : glm::vec2(0.0f, -0.5f);
        Tap(camera->WorldToScreenPoint(at + glm::vec3(step, 0.0f)));
    }
    // Plays the moves, each to its end.
    void Play(const std::string& moves) {
        for (char move : moves) {
            TapToward(move);
            // The longest roll on a board 15 cells wide is 14 cells, so this wait covers every
            // move: (14 × 0.6005 + 2) / 5 is about 2.08 s, plus 0.05 s to spare. A tap that came
            // sooner would be ignored and the rest of the route would go wrong.
            Seconds(MiniGame31::RollSeconds(14 * MiniGame31::kCell) + 0.05f);
        }
    }
    // Without a marble on the board this gives {-1, -1}, which matches no cell, so a comparison
    // fails instead of reading an empty value.
    MazeCell MarbleCell() { return Maze()->MarbleCell().value_or(MazeCell{-1, -1}); }
};

TEST_F(MiniGame31Test, FourMarblesFillTheFourHolesAndTheVisitEnds) {
    ASSERT_NE(OpenWithMarblesIn(), nullptr);
    for (std::size_t m = 0; m < kMazeSolution.size(); ++m) {
        Play(kMazeSolution[m]);
        EXPECT_EQ(Maze()->array[kMazeHoles[m].row][kMazeHoles[m].column], MiniGame31::kWall)
            << "marble " << m << " fills its hole";
        EXPECT_EQ(Maze()->completeNum, static_cast<int>(m) + 1);
        EXPECT_EQ(Sounds("效果音5"), static_cast<int>(m) + 1);
        EXPECT_FALSE(Piece("Heap")->activeSelf()) << "the heap goes with the first drop";
        if (m + 1 < kMazeSolution.size()) {
            EXPECT_EQ(MarbleCell(), MiniGame31::kStart);
        }
    }
    // Child 0 is not a copy, and each marble placed adds a copy of the whole board, 15 × 15 = 225
    // children. Four marbles make 901; a fifth would make 1126.
    EXPECT_EQ(Piece("Block")->childCount(), 1 + 4 * 15 * 15) << "no fifth marble is placed";
    EXPECT_EQ(Sounds("小孩笑"), 1);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(DialogShown(), 411);
    EXPECT_FALSE(SwitchOn(957)) << "the switches wait for the dialog";
    // 532 is switched on by hand so that finding it off afterwards shows that the ending cleared
    // it.
    SetSwitches({{532, true}});
    FinishDialog();
    Frame();
    EXPECT_TRUE(SwitchOn(957));
    EXPECT_FALSE(SwitchOn(532));
    EXPECT_TRUE(SwitchOn(2039));
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
    EXPECT_TRUE(hud->mainPanel->activeSelf()) << "left through the host";
}

struct MazeRoll {
    const char* name;
    std::string moves;
    MazeCell rest;
    friend void PrintTo(const MazeRoll& c, std::ostream* os) { *os << c.name; }
};

class MiniGame31Roll : public MiniGame31Test, public ::testing::WithParamInterface<MazeRoll> {};

TEST_P(MiniGame31Roll, TheMarbleStopsBeforeWhatBlocksIt) {
    const MazeRoll& c = GetParam();
    ASSERT_NE(OpenWithMarblesIn(), nullptr);
    Play(c.moves);
    EXPECT_EQ(MarbleCell(), c.rest);
    // The drawn marble has to agree with the board too. Columns run to the right and rows
    // downwards, hence the minus: at rest in {13, 2}, with cells of 0.6005, it lies at x = 1.201
    // and y = -7.8065.
    const glm::vec3 local = Maze()->marbles->localPosition();
    EXPECT_NEAR(local.x, c.rest.column * MiniGame31::kCell, 1e-4f);
    EXPECT_NEAR(local.y, -c.rest.row * MiniGame31::kCell, 1e-4f);
}

// The longest case runs R to {1, 2}, D to {13, 2}, R along row 13 to {13, 13} and U to {9, 13}.
// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Moves, MiniGame31Roll,
                         ::testing::Values(MazeRoll{"right_to_the_stone", "R", {1, 2}},
                                           MazeRoll{"up_into_the_rim_wall", "U", {1, 0}},
                                           MazeRoll{"left_back_onto_the_start", "RL", {1, 0}},
                                           MazeRoll{"down_to_the_bottom", "RD", {13, 2}},
                                           MazeRoll{"left_from_the_start_leaves", "L", {1, 0}},
                                           MazeRoll{"up_to_a_stone", "RDRU", {9, 13}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame31Test, ARollTakesItsTimeAndTapsMeanwhileAreIgnored) {
    ASSERT_NE(OpenWithMarblesIn(), nullptr);
    TapToward('R');
    Frame();
    ASSERT_TRUE(Maze()->isMove);
    EXPECT_EQ(MarbleCell(), (MazeCell{1, 2})) << "the board changes at once";
    const float spinBefore = Maze()->marbles->localEulerZ();
    // If this tap counted, the marble would end at {13, 2}, as the case down_to_the_bottom shows.
    TapToward('D');
    Seconds(0.3f);
    EXPECT_NE(Maze()->marbles->localEulerZ(), spinBefore) << "it spins while it rolls";
    // The two waits make 0.52 s. The roll of two cells takes (1.201 + 2) / 5 = 0.6402 s, which
    // leaves about 0.12 s for the frames around the taps.
    Seconds(0.22f);
    EXPECT_TRUE(Maze()->isMove) << "(2 × 0.6005 + 2) / 5 s is not yet over";
    Seconds(0.1f);
    EXPECT_FALSE(Maze()->isMove);
    EXPECT_EQ(MarbleCell(), (MazeCell{1, 2})) << "the tap during the roll was ignored";

    // Blocked at once is still a move of (0 + 2) / 5 s.
    TapToward('U');
    // The blocked move lasts 0.4 s, so it still runs after 0.35 s and is over after another 0.1 s.
    Seconds(0.35f);
    EXPECT_TRUE(Maze()->isMove);
    Seconds(0.1f);
    EXPECT_FALSE(Maze()->isMove);
    EXPECT_EQ(MarbleCell(), (MazeCell{1, 2}));
}

TEST_F(MiniGame31Test, AFilledHoleIsAWallForTheNextMarble) {
    const MiniGame31::Board& start = MiniGame31::kStartBoard;
    // Target works on the board it is given, so the same roll can be asked before and after the
    // drop: the open hole takes the marble in at {6, 0}, the filled one stops it a cell short.
    EXPECT_EQ(MiniGame31::Target(start, {6, 5}, MiniGame31::Roll::Left), (MazeCell{6, 0}));
    ASSERT_NE(OpenWithMarblesIn(), nullptr);
    // This route needs no earlier drop: its first eight moves are those of the first route, and
    // the ninth, left, ends in the hole at {6, 0}.
    Play(kMazeSolution[2]);
    EXPECT_EQ(Maze()->array[6][0], MiniGame31::kWall);
    EXPECT_EQ(MiniGame31::Target(Maze()->array, {6, 5}, MiniGame31::Roll::Left), (MazeCell{6, 1}));
    // The marble that dropped stays drawn in its hole, under the new board's copies.
    GameObject* block = Piece("Block");
    ASSERT_EQ(block->childCount(), 1 + 2 * 15 * 15);
    int marblesDrawn = 0;
    // Child 0 is passed over because it is not one of the copies. A hidden copy that has the
    // marble sprite must not count as a drawn marble, hence the checks on the renderer and the
    // object.
    for (int i = 1; i < block->childCount(); ++i) {
        GameObject* copy = block->GetChild(i);
        SpriteRenderer* r = copy->GetComponent<SpriteRenderer>();
        if (r->sprite == Maze()->sprites[0] && r->enabled() && copy->activeSelf()) ++marblesDrawn;
    }
    EXPECT_EQ(marblesDrawn, 2) << "the dropped one and the next";
}

TEST_F(MiniGame31Test, TheMarblesGoInOnlyAsTheMarbles) {
    AddItem(10, "别的");
    ASSERT_NE(OpenAs<MiniGame31>(31), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Maze()->marbles->activeSelf());
    EXPECT_FALSE(Piece("Heap")->activeSelf());

    TapPiece("Bg");
    EXPECT_EQ(DialogShown(), 410) << "nothing selected";
    FinishDialog();
    Hold(10);
    TapPiece("Bg");
    EXPECT_EQ(DialogShown(), 410) << "a wrong item";
    FinishDialog();
    EXPECT_FALSE(SwitchOn(kMazeMarblesIn));
    // The board has its marble at the start even while the marble is hidden, so this shows that
    // neither tap rolled it.
    EXPECT_EQ(MarbleCell(), MiniGame31::kStart) << "no roll while the marbles are out";

    Hold(kMazeMarbles);
    TapPiece("Bg");
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_TRUE(SwitchOn(kMazeMarblesIn));
    EXPECT_FALSE(Holds(kMazeMarbles));
    EXPECT_EQ(Sounds("玻璃珠"), 1);
    EXPECT_TRUE(Maze()->marbles->activeSelf());
    EXPECT_TRUE(Piece("Heap")->activeSelf());
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());

    // From now on a tap on the board rolls instead of asking for an item.
    TapToward('R');
    Seconds(1.0f);
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_EQ(MarbleCell(), (MazeCell{1, 2}));
    EXPECT_EQ(Sounds("玻璃珠"), 1);
}

TEST_F(MiniGame31Test, AReturnStartsTheBoardAgainWithTheMarblesIn) {
    ASSERT_NE(OpenWithMarblesIn(), nullptr);
    Play(kMazeSolution[0]);
    ASSERT_EQ(Maze()->completeNum, 1);
    TapPiece("ExitBtn");
    Frame();
    ASSERT_EQ(Puzzle(), nullptr);
    EXPECT_TRUE(SwitchOn(kMazeMarblesIn)) << "only the marbles' switch outlives the visit";

    ASSERT_NE(OpenAs<MiniGame31>(31), nullptr);
    EXPECT_EQ(Maze()->completeNum, 0);
    EXPECT_EQ(Maze()->array, MiniGame31::kStartBoard);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_TRUE(Piece("Heap")->activeSelf());
    EXPECT_TRUE(Maze()->marbles->activeSelf());
    // The same route works only because {0, 7} is a hole again. Had it stayed filled, the last
    // move would stop below it and the count would remain 0.
    Play(kMazeSolution[0]);
    EXPECT_EQ(Maze()->completeNum, 1);
}

TEST_F(MiniGame31Test, TheSkipFillsEveryHoleAndEndsTheVisit) {
    ASSERT_NE(OpenWithMarblesIn(), nullptr);
    Play(kMazeSolution[0]);
    TapToward('R');
    Frame();
    ASSERT_TRUE(Maze()->isMove);
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 0) << "no skip while a marble rolls";
    Seconds(1.0f);

    TapPiece("SkipBtn");
    ASSERT_EQ(video.shown, 1);
    WatchVideo();
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Piece("Heap")->activeSelf());
    EXPECT_FALSE(Maze()->marbles->activeSelf());
    GameObject* block = Piece("Block");
    // The first hole was filled by play, so the other three are left to the skip. Copies are
    // numbered row by row from child 1: {4, 14} is child 15 × 4 + 14 + 1 = 75, {6, 0} is 91 and
    // {14, 10} is 221, all among the first 225.
    for (const MazeCell& hole : {kMazeHoles[1], kMazeHoles[2], kMazeHoles[3]}) {
        SpriteRenderer* r =
            block->GetChild(15 * hole.row + hole.column + 1)->GetComponent<SpriteRenderer>();
        EXPECT_EQ(r->sprite, Maze()->sprites[0]) << hole.row << ", " << hole.column;
        EXPECT_TRUE(r->enabled()) << hole.row << ", " << hole.column;
    }
    EXPECT_EQ(Sounds("小孩笑"), 1);
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_EQ(DialogShown(), 411);
    FinishDialog();
    Frame();
    EXPECT_TRUE(SwitchOn(957));
    EXPECT_TRUE(SwitchOn(2039));
    EXPECT_EQ(Puzzle(), nullptr);
}

}  // namespace
}  // namespace lantern::test
