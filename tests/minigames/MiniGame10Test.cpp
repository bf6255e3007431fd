// Puzzle 10, the sliding grass tiles: the comb clears the baffle; drags shift a row or a column by
// one cell with wrap-around; the pattern counts only once it is known; the ad skip lays it.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame10.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/ClipRect.h"

namespace lantern::test {
namespace {

using Direction = MiniGame10::Direction;
using Layout = std::array<int, MiniGame10::kCells>;

// The layout the template starts from (reading order, row 0 at the top).
constexpr Layout kStart{1, 2, 1, 1, 2, 1, 2, 2, 1, 1, 2, 2};

// Opens puzzle 10 in the state a test needs and works it through drags and taps. Cells are
// numbered in reading order, four to a row, and a tile's child index is its cell; the helpers
// depend on the puzzle restoring that order after each move, which ExpectTidyGrid checks.
class MiniGame10Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(302, "杂草太密了。");
        AddDialogGroup(182, "草地露出了图案。");
        AddItem(41, "梳子");
        AddItem(19, "钥匙");
    }
    // Null when no puzzle is open or the open one is a different puzzle, so tests call it only
    // after a successful open.
    MiniGame10* Grass() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame10>() : nullptr;
    }
    GameObject* Tile(int cell) { return Piece("Grassland")->GetChild(cell); }
    // The kind of the tile in each cell, by child order.
    Layout Kinds() {
        Layout kinds{};
        // Each sprite is named by its number, so the name converts straight to the kind that the
        // layouts list.
        for (int i = 0; i < MiniGame10::kCells; ++i)
            kinds[i] = std::stoi(puzzle::SpriteName(Tile(i)));
        return kinds;
    }
    // Drags the tile of `cell` 1.5 units the given way, then lets the move finish.
    void DragCell(int cell, Direction d, float settle = 1.2f) {
        glm::vec2 from(Tile(cell)->position());
        glm::vec2 step = d == Direction::Right  ? glm::vec2(1.5f, 0.0f)
                         : d == Direction::Left ? glm::vec2(-1.5f, 0.0f)
                         : d == Direction::Down ? glm::vec2(0.0f, -1.5f)
                                                : glm::vec2(0.0f, 1.5f);
        DragObject(Tile(cell), from + step);
        Seconds(settle);
    }
    // Switch 714 says the baffle is gone, 1195 that the pattern is known, and 207 starts on so
    // that a test can see solving turn it off. They are set before opening because the puzzle
    // arranges its baffle and skip button from them as it opens.
    void OpenCleared(bool patternKnown) {
        SetSwitches({{714, true}, {1195, patternKnown}, {207, true}});
        // In a helper, a failed ASSERT leaves only the helper; the calling test goes on.
        ASSERT_NE(OpenAs<MiniGame10>(10), nullptr);
    }
    // Four moves from the start layout to the pattern (the solution the gallery gives).
    void SolveByHand() {
        // Works only from kStart. The rows go from 1211, 2122, 1122 to 1221 in the last row, then
        // column 0 moves up to give 2211, 1122, 1221, then the middle row becomes 1221, and the
        // last drag turns 2211 into 1221. All three rows then read 1221.
        DragCell(8, Direction::Left);
        DragCell(0, Direction::Up);
        DragCell(4, Direction::Left);
        DragCell(0, Direction::Right);
    }
    // Every tile sits in the cell of its child index and the spare tiles are put away.
    void ExpectTidyGrid() {
        // The puzzle's own cell positions are the reference, so the check catches a tile left
        // between cells as well as one in the wrong place.
        const auto& cells = Grass()->stonePos;
        ASSERT_EQ(cells.size(), std::size_t(MiniGame10::kCells));
        for (int i = 0; i < MiniGame10::kCells; ++i) {
            glm::vec3 p = Tile(i)->localPosition();
            EXPECT_NEAR(p.x, cells[i].x, 1e-4f) << "cell " << i;
            EXPECT_NEAR(p.y, cells[i].y, 1e-4f) << "cell " << i;
        }
        EXPECT_FALSE(Piece("Grassland/Spare1")->activeSelf());
        EXPECT_FALSE(Piece("Grassland/Spare2")->activeSelf());
        EXPECT_FALSE(Grass()->isMove);
    }
};

TEST_F(MiniGame10Test, TheTemplateStartsFromTheKnownLayout) {
    OpenCleared(false);
    EXPECT_EQ(Kinds(), kStart);
    EXPECT_NE(Kinds(), (Layout(MiniGame10::answer)));
}

struct DragCase {
    const char* name;
    glm::vec2 from, to;
    Direction expected;
    // Googletest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame10Direction : public ::testing::TestWithParam<DragCase> {};

// From (0,0) to (2,1) the sideways part is longer, so the move is to the right. From (1,1) to
// (2,2) both parts are 1, and the tie goes to the vertical, here up.
TEST_P(MiniGame10Direction, ADragMovesAlongItsLongerSideAndAnExactDiagonalIsVertical) {
    const DragCase& c = GetParam();
    EXPECT_EQ(MiniGame10::DirectionOf(c.from, c.to), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame10Direction,
    ::testing::Values(DragCase{"right", {0, 0}, {2, 1}, Direction::Right},
                      DragCase{"left", {0, 0}, {-2, -1}, Direction::Left},
                      DragCase{"down", {0, 0}, {1, -2}, Direction::Down},
                      DragCase{"up", {0, 0}, {-1, 2}, Direction::Up},
                      DragCase{"diagonal_up_right", {1, 1}, {2, 2}, Direction::Up},
                      DragCase{"diagonal_down_left", {1, 1}, {0, 0}, Direction::Down}),
    [](const auto& info) { return std::string(info.param.name); });

// `after` lists all twelve cells, so a case also fails if a tile outside the moved row or column
// changes.
struct MoveCase {
    const char* name;
    int cell;
    Direction direction;
    Layout after;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

// While a row slides, the tile entering it starts outside the board; the board clips every tile to
// its twelve cells, so nothing shows past its edges.
TEST_F(MiniGame10Test, TheBoardClipsItsTilesToItsCells) {
    OpenCleared(false);
    glm::vec2 from(Tile(0)->position());
    DragObject(Tile(0), from + glm::vec2(1.5f, 0.0f));
    // Long enough for the move to have begun and far too short for it to end, so the entering tile
    // is still out past the edge.
    Seconds(0.1f);
    ASSERT_TRUE(Grass()->isMove) << "mid-move";
    // Either spare may be the one in use, so the test takes whichever is active.
    GameObject* entering = Piece("Grassland/Spare1")->activeSelf() ? Piece("Grassland/Spare1")
                                                                   : Piece("Grassland/Spare2");
    ASSERT_TRUE(entering->activeSelf());
    const ClipRect* clip = ClipRect::Above(entering);
    ASSERT_NE(clip, nullptr) << "the entering tile is clipped";
    // A row moving right is entered from the left. Taking 1.2, just under half a cell's width,
    // from the tile's centre gives a point near its left side, which must lie outside the clip.
    EXPECT_LT(entering->position().x - 1.2f, clip->WorldRect().x) << "it starts past the edge";
    for (int i = 0; i < MiniGame10::kCells; ++i) EXPECT_EQ(ClipRect::Above(Tile(i)), clip);
    // The rectangle is the twelve cells, 2.5 by 2 each, around the cells' centres.
    const glm::vec4 r = clip->WorldRect();
    // stonePos is local to the board and the clip rectangle is in world units, so the first cell's
    // centre is transformed before the two are compared.
    const glm::vec2 first(Piece("Grassland")->localToWorld() *
                          glm::vec4(Grass()->stonePos.front(), 1.0f));
    EXPECT_NEAR(r.x, first.x - 1.25f, 1e-3f);
    // The rectangle holds left, bottom, width and height, so y plus w is its top edge, half a cell
    // height of 1 above the first row's centres. Four cells of 2.5 make the width 10, and three of
    // 2 make the height 6.
    EXPECT_NEAR(r.y + r.w, first.y + 1.0f, 1e-3f);
    EXPECT_NEAR(r.z, 10.0f, 1e-3f);
    EXPECT_NEAR(r.w, 6.0f, 1e-3f);
    Seconds(1.2f);
    ExpectTidyGrid();
}

// WithParamInterface adds the parameter to a fixture that is already a test class, so the cases
// keep the helpers above.
class MiniGame10Move : public MiniGame10Test, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MiniGame10Move, ADragShiftsItsWholeRowOrColumnOneCellWithWrapAround) {
    const MoveCase& c = GetParam();
    OpenCleared(false);
    DragCell(c.cell, c.direction);
    EXPECT_EQ(Kinds(), c.after);
    ExpectTidyGrid();
    EXPECT_EQ(Sounds("移动"), 1);
}

// In row0_right, 1211 becomes 1121: the last tile comes round to the front. In column0_down, the
// column 1, 2, 1 becomes 1, 1, 2 in cells 0, 4 and 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame10Move,
    ::testing::Values(
        MoveCase{"row0_right", 1, Direction::Right, {1, 1, 2, 1, 2, 1, 2, 2, 1, 1, 2, 2}},
        MoveCase{"row0_left", 3, Direction::Left, {2, 1, 1, 1, 2, 1, 2, 2, 1, 1, 2, 2}},
        MoveCase{"row2_left", 10, Direction::Left, {1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 2, 1}},
        MoveCase{"column0_down", 4, Direction::Down, {1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 2, 2}},
        MoveCase{"column1_up", 9, Direction::Up, {1, 1, 1, 1, 2, 1, 2, 2, 1, 2, 2, 2}},
        MoveCase{"column3_up", 3, Direction::Up, {1, 2, 1, 2, 2, 1, 2, 2, 1, 1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame10Test, FourMovesRightBringARowBackAndADragDuringAMoveDoesNothing) {
    OpenCleared(false);
    for (int i = 0; i < 4; ++i) DragCell(5, Direction::Right);
    EXPECT_EQ(Kinds(), kStart);
    ExpectTidyGrid();

    DragCell(0, Direction::Right, 0.0f);
    ASSERT_TRUE(Grass()->isMove);
    // Had this drag been accepted, column 0 would have moved as well. The expected layout shows
    // only the first row changed, from 1211 to 1121.
    DragCell(8, Direction::Up, 1.2f);
    EXPECT_EQ(Kinds(), (Layout{1, 1, 2, 1, 2, 1, 2, 2, 1, 1, 2, 2})) << "only row 0 moved";
    ExpectTidyGrid();
}

TEST_F(MiniGame10Test, TheBaffleComesAwayOnlyWithTheCombAndTilesStayPutUntilThen) {
    // The pattern is known here, yet the skip button stays hidden: it also needs the baffle gone.
    SetSwitches({{714, false}, {1195, true}});
    ASSERT_NE(OpenAs<MiniGame10>(10), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapPiece("Baffle");
    EXPECT_EQ(DialogShown(), 302) << "the hint that something is missing";
    FinishDialog();
    EXPECT_FALSE(SwitchOn(714));

    // Even uncovered, the tiles do not move before the comb has been used.
    Piece("Baffle")->SetActive(false);
    DragCell(1, Direction::Right);
    EXPECT_EQ(Kinds(), kStart);
    Piece("Baffle")->SetActive(true);

    Hold(41);
    TapPiece("Baffle");
    EXPECT_FALSE(Holds(41));
    // The slide holds the story's running flag, and the exit button does nothing until the flag is
    // released. Switch 714 is checked only after the slide has had time to finish.
    EXPECT_TRUE(events().isRunEvent);
    TapPiece("ExitBtn");
    EXPECT_NE(Puzzle(), nullptr) << "no leaving while the baffle slides";
    Seconds(4.2f);
    EXPECT_TRUE(SwitchOn(714));
    EXPECT_FALSE(events().isRunEvent);
    EXPECT_NEAR(Piece("Baffle")->localPosition().y, -10.0f, 1e-4f);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf()) << "the pattern is known";
    EXPECT_GE(Sounds("移动"), 1);
    DragCell(1, Direction::Right);
    EXPECT_NE(Kinds(), kStart);
}

TEST_F(MiniGame10Test, ReopeningAfterTheCombKeepsTheBaffleAwayAndOffersTheSkipOnlyWithThePattern) {
    for (bool known : {false, true}) {
        SetSwitches({{714, true}, {1195, known}});
        ASSERT_NE(OpenAs<MiniGame10>(10), nullptr);
        EXPECT_FALSE(Piece("Baffle")->activeSelf());
        EXPECT_EQ(Piece("SkipBtn")->activeSelf(), known);
        TapPiece("ExitBtn");
        // The puzzle is looked for a frame after the exit is tapped, and it must be gone before
        // the next pass opens it again.
        Frame();
        ASSERT_EQ(Puzzle(), nullptr);
    }
}

TEST_F(MiniGame10Test, ThePatternGivesTheItemOnlyOnceItIsKnown) {
    OpenCleared(false);
    // This first solve shows that reaching the pattern by chance gives nothing: no dialog starts
    // and the puzzle stays open.
    SolveByHand();
    EXPECT_EQ(Kinds(), (Layout(MiniGame10::answer)));
    EXPECT_FALSE(events().isRunEvent) << "nothing happens without the pattern";
    EXPECT_NE(Puzzle(), nullptr);
    TapPiece("ExitBtn");
    Frame();

    // A new visit starts from the template's layout again; SolveByHand relies on that, as its four
    // moves fit no other start.
    OpenCleared(true);
    SolveByHand();
    EXPECT_EQ(DialogShown(), 182);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    FinishDialog();
    EXPECT_TRUE(Holds(19));
    EXPECT_FALSE(SwitchOn(207));
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
}

TEST_F(MiniGame10Test, APatternMadeWhileTheStoryIsHeldCanBeMadeAgainForTheItem) {
    OpenCleared(true);
    DragCell(8, Direction::Left);
    DragCell(0, Direction::Up);
    DragCell(4, Direction::Left);
    {
        // The lease is taken before the last move, so the story is already busy when the pattern
        // is completed. It ends with the block, and the flag is off afterwards because the closing
        // dialog never took it.
        Lease held = events().Take(LeaseKind::RunEvent, "人物移动");
        DragCell(0, Direction::Right);
        EXPECT_EQ(Kinds(), (Layout(MiniGame10::answer)));
    }
    EXPECT_FALSE(events().isRunEvent) << "the closing dialog was refused";
    EXPECT_FALSE(Holds(19));
    // The tiles still move: out of the pattern and back into it.
    DragCell(0, Direction::Left);
    EXPECT_NE(Kinds(), (Layout(MiniGame10::answer)));
    DragCell(0, Direction::Right);
    EXPECT_EQ(DialogShown(), 182);
    FinishDialog();
    EXPECT_TRUE(Holds(19));
    EXPECT_EQ(Puzzle(), nullptr);
}

TEST_F(MiniGame10Test, TheAdSkipLaysThePatternOnlyAfterAWatchedVideo) {
    OpenCleared(true);
    ASSERT_TRUE(Piece("SkipBtn")->activeSelf());
    TapPiece("SkipBtn");
    // Leaving the video early must change nothing: same tiles, button still there, nothing
    // reported, so the second tap starts from the same state.
    CloseVideoEarly();
    EXPECT_EQ(Kinds(), kStart);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 0);

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_EQ(Kinds(), (Layout(MiniGame10::answer)));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    // The skip ends in the same closing dialog as a solve by hand, and the item and the switch
    // change come once it is finished.
    FinishDialog();
    EXPECT_TRUE(Holds(19));
    EXPECT_FALSE(SwitchOn(207));
    EXPECT_EQ(Puzzle(), nullptr);
}

}  // namespace
}  // namespace lantern::test
