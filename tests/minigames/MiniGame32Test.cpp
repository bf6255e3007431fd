// Puzzle 32, sliding blocks and a turntable: item 56 brings the blocks, swipes slide them into
// empty neighbours and turn the turntable with the blocks on its edge, a lamp lights for every
// block at home and upright, four lamps solve it and lock it, and the reset and the skip put the
// blocks back in the bottom row or at home.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/MiniGame32.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

constexpr int kBlockItem = 56;
constexpr int kBlocksShown = 1030;
constexpr int kBlocksSolved = 999;
using GridCell = MiniGame32::CellPos;

// Block 4 home, then 3, then 2, then 1 ("3U": block 3 up one cell; CW, CCW: the turntable).
const char* const kTurntableSolution =
    "4U 4U 4L CCW 4L CCW 4U 4L 4L 4L 4D 4D 4R CCW 4R CW 4U 4L 4L 4L 4D 4D 4D 4D "
    "3R 3U 3U 3L CW 3L CCW 3U 3L 3L 3L 3D 3D 3R CCW 3R CW 3U 3L 3L 3L 3D 3D 3D "
    "CW CW 1U 2L CCW 1R CW 2U CW 2L 2L 2U 2U 2R 2R 2R CW 2D CCW 2L 2L "
    "1R 1D 1D 1L 1L 1L 2R 2R CW 2U CW CW 1U CW 1L 1L 1U CW 2D CCW 2L 2L";

// Splits at white space, so an empty text gives no moves. In kTurntableSolution each piece but the
// last ends in a space; without it the joined text would hold "4D3R" as one move.
std::vector<std::string> Moves(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> moves;
    for (std::string m; in >> m;) moves.push_back(m);
    return moves;
}

class MiniGame32Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kBlockItem, "木块");
        for (int group : {412, 436, 422}) AddDialogGroup(group);
    }
    MiniGame32* Blocks() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame32>() : nullptr;
    }
    MiniGame32* OpenWithBlocks() {
        SetSwitches({{kBlocksShown, true}});
        return OpenAs<MiniGame32>(32);
    }
    // A swipe on block k towards `direction` (U, D, L or R), played to its end.
    void Swipe(int k, char direction) {
        // The ASSERT ends only this helper, not the test. The step starts from where the block
        // stands now and does not follow its rotation, so U means up even for a turned block. The
        // wait runs its full length for a refused swipe too.
        GameObject* b = Blocks()->Block(k);
        ASSERT_NE(b, nullptr);
        const glm::vec2 at(b->position());
        const glm::vec2 step = direction == 'R'   ? glm::vec2(1.2f, 0.0f)
                               : direction == 'L' ? glm::vec2(-1.2f, 0.0f)
                               : direction == 'U' ? glm::vec2(0.0f, 1.2f)
                                                  : glm::vec2(0.0f, -1.2f);
        DragObject(b, at + step);
        Seconds(MiniGame32::kSlideSeconds + 0.05f);
    }
    // A swipe round the turntable from its top-left corner: along the top is clockwise, down the
    // left side counterclockwise; played to its end unless told otherwise.
    void Turn(bool clockwise, bool toItsEnd = true) {
        GameObject* disc = Piece("Disc");
        const glm::vec2 centre(disc->position());
        // The corner is measured from the centre alone, so a swipe starts at the same place
        // however far the disc has turned. Clockwise it ends at (-1.8 + 1.5, 1.8) = (-0.3, 1.8)
        // from the centre, otherwise at (-1.8, 0.3).
        const glm::vec2 corner = centre + glm::vec2(-1.8f, 1.8f);
        const glm::vec2 to = corner + (clockwise ? glm::vec2(1.5f, 0.0f) : glm::vec2(0.0f, -1.5f));
        Drag(camera->WorldToScreenPoint(glm::vec3(corner, 0.0f)),
             camera->WorldToScreenPoint(glm::vec3(to, 0.0f)));
        if (toItsEnd) Seconds(MiniGame32::kTurnSeconds + 0.05f);
    }
    void Play(const std::string& moves) {
        for (const std::string& m : Moves(moves)) {
            // The turns are matched first, because the other branch takes the first character for
            // a digit and the second for a direction: "4U" gives '4' - '0' = 4 and U.
            if (m == "CW" || m == "CCW")
                Turn(m == "CW");
            else
                Swipe(m[0] - '0', m[1]);
        }
    }
    GridCell At(int k) { return Blocks()->CellOf(k).value_or(GridCell{-1, -1}); }
    // A tap on the backdrop's top-left cell, away from the turntable over its middle.
    void TapBackdrop() {
        const glm::vec3 cell = Piece("Block")->position();
        Tap(camera->WorldToScreenPoint(cell));
    }
    // Block k belongs at {k, 0}, so lamp, row and block share the number 1 to 4.
    bool Lit(int row) { return Piece("Lights/Lamp" + std::to_string(row) + "/Glow")->activeSelf(); }
};

TEST_F(MiniGame32Test, FourBlocksAtHomeUprightLightTheLampsAndLockThePuzzle) {
    ASSERT_NE(OpenWithBlocks(), nullptr);
    // Both are switched on beforehand so that finding them off below shows that solving clears
    // them.
    SetSwitches({{993, true}, {995, true}});
    const std::vector<std::string> all = Moves(kTurntableSolution);
    // The last move, 2L, is held back. Just before it blocks 1, 3 and 4 are at home and upright,
    // so three lamps burn and nothing is solved yet.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) Play(all[i]);
    EXPECT_FALSE(SwitchOn(kBlocksSolved));
    EXPECT_EQ(Blocks()->lightUpTempNum, 3);
    Play(all.back());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(At(k), (GridCell{k, 0})) << "block " << k;
        EXPECT_EQ(Blocks()->QuarterTurns(k), 0) << "block " << k;
        EXPECT_TRUE(Lit(k)) << "lamp " << k;
    }
    EXPECT_EQ(Sounds("电流"), 1);
    EXPECT_TRUE(SwitchOn(kBlocksSolved));
    EXPECT_FALSE(SwitchOn(993));
    EXPECT_FALSE(SwitchOn(995));
    EXPECT_TRUE(SwitchOn(998));
    EXPECT_TRUE(SwitchOn(2045));
    EXPECT_EQ(DialogShown(), 422);
    FinishDialog();

    // Locked: swipes, turns and the reset do nothing.
    const float discAt = Piece("Disc")->localEulerZ();
    Swipe(1, 'U');
    Turn(true);
    TapPiece("ResetBtn");
    Frame();
    EXPECT_EQ(At(1), (GridCell{1, 0}));
    EXPECT_EQ(Sounds("效果音5"), 0);
    EXPECT_FLOAT_EQ(Piece("Disc")->localEulerZ(), discAt);
}

TEST_F(MiniGame32Test, TheTurntableCarriesABlockAndTurnsIt) {
    ASSERT_NE(OpenWithBlocks(), nullptr);
    Swipe(1, 'U');
    EXPECT_EQ(At(1), (GridCell{3, 3})) << "into the turntable's opening";
    // Clockwise the bottom of the turntable goes to the left, the left to the top, the top to the
    // right and the right to the bottom, and a block on the edge goes with it.
    Turn(true);
    EXPECT_EQ(At(1), (GridCell{2, 2}));
    // QuarterTurns counts counterclockwise from 0 to 3, so one turn clockwise gives 3, drawn as 3
    // × 90 = 270 degrees.
    EXPECT_EQ(Blocks()->QuarterTurns(1), 3) << "a quarter turn clockwise";
    EXPECT_EQ(Blocks()->Block(1)->parent(), Piece("Block")) << "given back to the grid";
    // Adding 360 before the remainder brings -90 and 270 to the same 270.
    EXPECT_NEAR(std::fmod(Blocks()->Block(1)->localEulerZ() + 360.0f, 360.0f), 270.0f, 1e-3f);
    const MiniGame32::Grid& g = Blocks()->array;
    // Block 1 is stored in the grid as 2. The opening has gone from the bottom to the left with
    // it, so the other three edge cells are walls now.
    EXPECT_EQ(g[2][2], 2);
    EXPECT_EQ(g[2][4], MiniGame32::kFixed) << "the top wall went round to the right";
    EXPECT_EQ(g[1][3], MiniGame32::kFixed);
    EXPECT_EQ(g[3][3], MiniGame32::kFixed);

    // Three more quarter turns the same way: back at the bottom and upright.
    Turn(true);
    // The block goes by {1, 3} and {2, 4} to {3, 3} while its count falls from 3 to 0.
    Turn(true);
    Turn(true);
    EXPECT_EQ(At(1), (GridCell{3, 3}));
    EXPECT_EQ(Blocks()->QuarterTurns(1), 0);
    Turn(false);
    EXPECT_EQ(At(1), (GridCell{2, 4})) << "counterclockwise the bottom goes to the right";
    EXPECT_EQ(Blocks()->QuarterTurns(1), 1);
}

TEST_F(MiniGame32Test, ABlockAtHomeButTurnedLightsNoLamp) {
    ASSERT_NE(OpenWithBlocks(), nullptr);
    // Block 1 goes up to {3, 3}, rides to {2, 2}, then slides to {2, 1}, {2, 0} and {1, 0}. It is
    // at home after a single ride on the turntable, which leaves it three quarters round, and that
    // is not enough for the lamp.
    Play("1U CW 1L 1L 1U");
    EXPECT_EQ(At(1), (GridCell{1, 0}));
    EXPECT_EQ(Blocks()->QuarterTurns(1), 3);
    EXPECT_FALSE(Lit(1));
    EXPECT_EQ(Blocks()->lightUpTempNum, 0);
    EXPECT_EQ(Sounds("效果音8"), 0);
}

TEST_F(MiniGame32Test, ANewLampBlipsTwiceAndALostOneIsSilent) {
    ASSERT_NE(OpenWithBlocks(), nullptr);
    // Block 4 rides the turntable twice, because the first ride, from right to top, turns it once
    // counterclockwise. It comes back from {2, 0}, enters on the left and rides clockwise to the
    // top, which sets it upright. These moves leave it at {3, 0}, one cell above home.
    Play("4U 4U 4L CCW 4L CCW 4U 4L 4L 4L 4D 4D 4R CCW 4R CW 4U 4L 4L 4L 4D 4D 4D");
    EXPECT_EQ(Sounds("效果音8"), 0);
    Play("4D");
    EXPECT_TRUE(Lit(4));
    // The second blip comes kBlipGap after the first, so both are counted only once that time has
    // passed.
    Seconds(MiniGame32::kBlipGap + 0.05f);
    EXPECT_EQ(Sounds("效果音8"), 2);
    Play("4U");
    EXPECT_FALSE(Lit(4));
    EXPECT_EQ(Blocks()->lightUpTempNum, 0);
    Seconds(0.5f);
    EXPECT_EQ(Sounds("效果音8"), 2);
}

struct Refused {
    const char* name;
    std::string moves;  // played first
    int block;
    char direction;
    friend void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }
};

class MiniGame32Refused : public MiniGame32Test, public ::testing::WithParamInterface<Refused> {};

TEST_P(MiniGame32Refused, ASwipeWithNowhereToGoDoesNothing) {
    const Refused& r = GetParam();
    ASSERT_NE(OpenWithBlocks(), nullptr);
    Play(r.moves);
    // This has to be a copy; a reference would compare the grid with itself.
    const MiniGame32::Grid before = Blocks()->array;
    const GridCell at = At(r.block);
    Swipe(r.block, r.direction);
    EXPECT_EQ(Blocks()->array, before);
    EXPECT_EQ(At(r.block), at);
    EXPECT_FALSE(Blocks()->isRun);
}

// Block k starts at {4, k + 2}, in a grid whose last row is 4 and last column 6. So block 1 has
// block 2 on its right at {4, 4}, block 3 has no row below it and block 4 no column to its right.
// After 1U block 1 stands at {3, 3}, and the cell above it belongs to the turntable.
INSTANTIATE_TEST_SUITE_P(Cases, MiniGame32Refused,
                         ::testing::Values(Refused{"into_the_frame", "", 2, 'U'},
                                           Refused{"into_another_block", "", 1, 'R'},
                                           Refused{"off_the_right_edge", "", 4, 'R'},
                                           Refused{"off_the_bottom_edge", "", 3, 'D'},
                                           Refused{"into_a_turntable_wall", "1U", 1, 'U'},
                                           Refused{"off_the_top_edge", "4U 4U", 4, 'R'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame32Test, TheBlocksComeOnlyWithItem56) {
    AddItem(10, "别的");
    ASSERT_NE(OpenAs<MiniGame32>(32), nullptr);
    EXPECT_FALSE(Piece("Block")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapBackdrop();
    EXPECT_EQ(DialogShown(), 412);
    FinishDialog();
    Hold(10);
    TapBackdrop();
    EXPECT_EQ(DialogShown(), 412);
    FinishDialog();
    EXPECT_FALSE(SwitchOn(kBlocksShown));

    Hold(kBlockItem);
    TapBackdrop();
    EXPECT_EQ(DialogShown(), 436);
    FinishDialog();
    EXPECT_TRUE(SwitchOn(kBlocksShown));
    EXPECT_FALSE(Holds(kBlockItem));
    EXPECT_TRUE(Piece("Block")->activeSelf());
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    TapBackdrop();
    EXPECT_EQ(DialogShown(), 0) << "the backdrop asks for nothing more";
    Swipe(1, 'U');
    EXPECT_EQ(At(1), (GridCell{3, 3}));
}

TEST_F(MiniGame32Test, TheResetPutsEveryBlockBackInTheBottomRow) {
    ASSERT_NE(OpenWithBlocks(), nullptr);
    Play("1U CW 1L 1L 1U 2L 2U CCW");
    TapPiece("ResetBtn");
    Frame();
    EXPECT_EQ(Sounds("效果音5"), 1);
    EXPECT_EQ(Blocks()->array, MiniGame32::resetArray);
    EXPECT_FLOAT_EQ(Piece("Disc")->localEulerZ(), 0.0f);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(At(k), (GridCell{4, k + 2})) << "block " << k;
        EXPECT_EQ(Blocks()->QuarterTurns(k), 0) << "block " << k;
        EXPECT_FLOAT_EQ(Blocks()->Block(k)->localEulerZ(), 0.0f) << "block " << k;
    }
    // This works only with the turntable's opening at the bottom again and block 1 beneath it at
    // {4, 3}.
    Swipe(1, 'U');
    Turn(true);
    EXPECT_EQ(At(1), (GridCell{2, 2})) << "the board plays on from the start";

    // Not while a block is on the move.
    DragObject(Blocks()->Block(1), glm::vec2(Blocks()->Block(1)->position()) - glm::vec2(1.2f, 0));
    ASSERT_TRUE(Blocks()->isRun);
    TapPiece("ResetBtn");
    EXPECT_EQ(Sounds("效果音5"), 1);
}

TEST_F(MiniGame32Test, TheSkipPutsTheBlocksHomeAndSolves) {
    ASSERT_NE(OpenWithBlocks(), nullptr);
    Play("1U");
    // Not while the turntable turns: it would hand block 1 back off its home.
    Turn(true, false);
    ASSERT_TRUE(Blocks()->isRun);
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 0);
    Seconds(MiniGame32::kTurnSeconds + 0.05f);

    TapPiece("SkipBtn");
    ASSERT_EQ(video.shown, 1);
    WatchVideo();
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(At(k), (GridCell{k, 0})) << "block " << k;
        EXPECT_EQ(Blocks()->QuarterTurns(k), 0) << "block " << k;
        EXPECT_TRUE(Lit(k)) << "lamp " << k;
    }
    // The turn before the skip left the disc a quarter round, so 0 here shows that the skip set it
    // back together with the grid.
    EXPECT_FLOAT_EQ(Piece("Disc")->localEulerZ(), 0.0f)
        << "the turntable is drawn as the grid says";
    EXPECT_EQ(Sounds("电流"), 1);
    EXPECT_TRUE(SwitchOn(kBlocksSolved));
    EXPECT_TRUE(SwitchOn(2045));
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_EQ(DialogShown(), 422);
}

TEST_F(MiniGame32Test, ASolvedPuzzleOpensLockedFromTheTemplate) {
    SetSwitches({{kBlocksSolved, true}});
    ASSERT_NE(OpenWithBlocks(), nullptr);
    EXPECT_TRUE(Piece("Block")->activeSelf());
    // The blocks stand in the start row, not at home, although the puzzle is solved; the switch
    // locks them where they are.
    EXPECT_EQ(At(1), (GridCell{4, 3}));
    Swipe(1, 'U');
    TapPiece("ResetBtn");
    Frame();
    EXPECT_EQ(At(1), (GridCell{4, 3}));
    EXPECT_EQ(Sounds("效果音5"), 0);
}

}  // namespace
}  // namespace lantern::test
