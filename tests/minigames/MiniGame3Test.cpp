// Puzzle 3, the wire board: tracing the current from the top-left tile, quarter turns, the start
// layout, solving by hand and by the ad skip, and where leaving takes the player.
#include "minigames/MiniGame3.h"

#include <cmath>
#include <map>

#include "minigames/PuzzleFixture.h"
#include "minigames/PuzzleKit.h"

namespace lantern::test {
namespace {

using Openings = MiniGame3::Openings;
using Board = std::vector<Openings>;
using Lamps = std::array<bool, MiniGame3::kRows>;

// The four values are left, up, right and down, with 1 for an open side.
constexpr Openings kClosed{0, 0, 0, 0};
constexpr Openings kAcross{1, 0, 1, 0};
constexpr Openings kUpDown{0, 1, 0, 1};

// A board of closed tiles but the ones given.
Board MakeBoard(const std::map<int, Openings>& tiles) {
    // Tiles are numbered row by row, five to a row: 0 to 4 on top, 15 to 19 at the bottom. The
    // index is not checked, so a key has to lie in 0 to kTiles - 1.
    Board board(MiniGame3::kTiles, kClosed);
    for (const auto& [i, o] : tiles) board[i] = o;
    return board;
}

struct Trace {
    const char* what;
    Board board;
    Lamps lit;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Trace& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame3Trace : public ::testing::TestWithParam<Trace> {};

TEST_P(MiniGame3Trace, LampsLightWhereTheCurrentLeavesARow) {
    EXPECT_EQ(MiniGame3::LitRows(GetParam().board), GetParam().lit);
}

// The current starts in tile 0 and passes between neighbours only where both facing sides are
// open. Lamp r lights when it reaches the last tile of row r and that tile is open to the right.
// With tile 4 as {1, 1, 0, 0} it arrives but cannot leave; with {0, 0, 1, 0} it cannot enter from
// tile 3. Tile 0 is the source, so it may be closed on the left.
INSTANTIATE_TEST_SUITE_P(
    Boards, MiniGame3Trace,
    ::testing::Values(
        Trace{"closed_board", MakeBoard({}), {false, false, false, false}},
        Trace{"straight_top_row",
              MakeBoard({{0, kAcross}, {1, kAcross}, {2, kAcross}, {3, kAcross}, {4, kAcross}}),
              {true, false, false, false}},
        Trace{
            "row_reaching_the_edge_closed",
            MakeBoard({{0, kAcross}, {1, kAcross}, {2, kAcross}, {3, kAcross}, {4, {1, 1, 0, 0}}}),
            {false, false, false, false}},
        Trace{
            "only_one_facing_side_open",
            MakeBoard({{0, kAcross}, {1, kAcross}, {2, kAcross}, {3, kAcross}, {4, {0, 0, 1, 0}}}),
            {false, false, false, false}},
        Trace{
            "the_source_needs_no_inlet",
            MakeBoard({{0, {0, 0, 1, 0}}, {1, kAcross}, {2, kAcross}, {3, kAcross}, {4, kAcross}}),
            {true, false, false, false}},
        Trace{"an_open_right_edge_not_reached",
              MakeBoard({{9, kAcross}, {14, kAcross}, {19, kAcross}}),
              {false, false, false, false}},
        Trace{"down_the_left_then_along_the_bottom",
              MakeBoard({{0, {0, 0, 0, 1}},
                         {5, kUpDown},
                         {10, kUpDown},
                         {15, {0, 1, 1, 0}},
                         {16, kAcross},
                         {17, kAcross},
                         {18, kAcross},
                         {19, kAcross}}),
              {false, false, false, true}},
        Trace{"a_branch_lights_two_rows",
              MakeBoard({{0, {0, 0, 1, 1}},
                         {1, kAcross},
                         {2, kAcross},
                         {3, kAcross},
                         {4, kAcross},
                         {5, {0, 1, 1, 0}},
                         {6, kAcross},
                         {7, kAcross},
                         {8, kAcross},
                         {9, kAcross}}),
              {true, true, false, false}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MiniGame3Turn, AQuarterTurnMovesEverySideClockwise) {
    // Each value moves one place on in the order left, up, right, down, and the last comes round
    // to the first, so four turns change nothing.
    EXPECT_EQ(MiniGame3::TurnClockwise({1, 0, 0, 0}), (Openings{0, 1, 0, 0})) << "left to up";
    EXPECT_EQ(MiniGame3::TurnClockwise({0, 1, 0, 0}), (Openings{0, 0, 1, 0})) << "up to right";
    EXPECT_EQ(MiniGame3::TurnClockwise({0, 0, 1, 0}), (Openings{0, 0, 0, 1})) << "right to down";
    EXPECT_EQ(MiniGame3::TurnClockwise({0, 0, 0, 1}), (Openings{1, 0, 0, 0})) << "down to left";
    for (const char* kind : {"1", "2", "3"}) {
        Openings o = MiniGame3::KindOpenings(kind);
        Openings turned = o;
        for (int i = 0; i < 4; ++i) turned = MiniGame3::TurnClockwise(turned);
        EXPECT_EQ(turned, o) << kind;
    }
}

class MiniGame3Test : public PuzzleFixture {
protected:
    std::string Tile(int i) { return "Wires/Wire" + std::to_string(i); }
    // The template's tiles turned by `turns`.
    Board TemplateBoard(const std::array<int, MiniGame3::kTiles>& turns) {
        // The sprite name decides a tile's openings, not its angle, so the result does not depend
        // on how the tiles stand now. A puzzle has to be open, as the tiles are read from it.
        Board board;
        for (int i = 0; i < MiniGame3::kTiles; ++i) {
            Openings o = MiniGame3::KindOpenings(puzzle::SpriteName(Piece(Tile(i))));
            for (int t = 0; t < turns[i]; ++t) o = MiniGame3::TurnClockwise(o);
            board.push_back(o);
        }
        return board;
    }
    Lamps LampsOf(MiniGame3* game) {
        Lamps lit{};
        for (int r = 0; r < MiniGame3::kRows; ++r) lit[r] = game->IsLampLit(r);
        return lit;
    }
    static float Turned(float eulerZ) {
        // Folds equal angles together: 270, -90 and -450 all give -90. The limit is 0.5 and not 0
        // so that a tiny positive rounding error stays near 0 instead of turning into almost -360.
        float a = std::fmod(eulerZ, 360.0f);
        return a > 0.5f ? a - 360.0f : a;
    }
    static constexpr Lamps kAll{true, true, true, true};
    static constexpr Lamps kNone{false, false, false, false};
};

TEST_F(MiniGame3Test, TheBoardStartsFromTheTemplateTurnedByItsConstants) {
    MiniGame3* game = OpenAs<MiniGame3>(3);
    ASSERT_NE(game, nullptr);
    const Board start = TemplateBoard(MiniGame3::wiresRotate);
    EXPECT_EQ(game->wiresList, start);
    // Clockwise is a negative angle. The expected side is not folded, which suits 0 to 3 turns:
    // three give -270, and Turned returns that for 90 as well.
    for (int i = 0; i < MiniGame3::kTiles; ++i)
        EXPECT_NEAR(Turned(Piece(Tile(i))->localEulerZ()), -90.0f * MiniGame3::wiresRotate[i],
                    0.01f)
            << i;
    EXPECT_EQ(MiniGame3::LitRows(start), kNone) << "the board does not start solved";
    EXPECT_EQ(MiniGame3::LitRows(TemplateBoard(MiniGame3::solvedRotate)), kAll)
        << "the skip's layout lights every lamp with these tiles";
    EXPECT_EQ(LampsOf(game), kNone);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
}

TEST_F(MiniGame3Test, FourClicksBringATileBack) {
    MiniGame3* game = OpenAs<MiniGame3>(3);
    const Openings start = game->wiresList[7];
    const float startAngle = Turned(Piece(Tile(7))->localEulerZ());
    TapPiece(Tile(7));
    EXPECT_EQ(game->wiresList[7], MiniGame3::TurnClockwise(start));
    // Folding the difference matters for a tile that starts at -270: another quarter turn makes
    // -360, which has to count as 0.
    EXPECT_NEAR(Turned(Piece(Tile(7))->localEulerZ()), Turned(startAngle - 90.0f), 0.01f);
    TapPieceTimes(Tile(7), 3);
    EXPECT_EQ(game->wiresList[7], start);
    EXPECT_NEAR(Turned(Piece(Tile(7))->localEulerZ()), startAngle, 0.01f);
    EXPECT_EQ(Sounds("效果音15"), 4);
}

TEST_F(MiniGame3Test, EveryClickRetracesTheLamps) {
    MiniGame3* game = OpenAs<MiniGame3>(3);
    // Tile 4 ends the top row. One quarter turn lets the current out to the first lamp, and a
    // second closes the way again. One lamp is not enough to set switch 134.
    TapPiece(Tile(4));
    EXPECT_EQ(LampsOf(game), (Lamps{true, false, false, false}));
    TapPiece(Tile(4));
    EXPECT_EQ(LampsOf(game), kNone) << "a lamp goes out when its path breaks";
    EXPECT_FALSE(SwitchOn(134));
}

TEST_F(MiniGame3Test, TurningTheTilesRightSolvesTheBoard) {
    MiniGame3* game = OpenAs<MiniGame3>(3);
    // A tap turns a tile clockwise, so going from 3 turns to 1 takes (1 - 3 + 4) % 4 = 2 taps, by
    // way of 0. Adding 4 keeps the remainder from going negative; a tile that is already right
    // gets no tap.
    for (int i = 0; i < MiniGame3::kTiles; ++i)
        TapPieceTimes(Tile(i), (MiniGame3::solvedRotate[i] - MiniGame3::wiresRotate[i] + 4) % 4);
    EXPECT_EQ(LampsOf(game), kAll);
    EXPECT_TRUE(SwitchOn(134));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    Seconds(0.7f);
    EXPECT_EQ(Sounds("效果音8"), 3);
    const Board solved = game->wiresList;
    TapPiece(Tile(0));
    EXPECT_EQ(game->wiresList, solved) << "a solved board no longer turns";
}

TEST_F(MiniGame3Test, ReopeningASolvedBoardRebuildsTheStartWithoutSkip) {
    SetSwitches({{134, true}});
    MiniGame3* game = OpenAs<MiniGame3>(3);
    // The tiles stand as at the start although switch 134 is on, and the tap on tile 4, which
    // would turn it on an unsolved board, does nothing.
    EXPECT_EQ(game->wiresList, TemplateBoard(MiniGame3::wiresRotate));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapPiece(Tile(4));
    EXPECT_EQ(game->wiresList, TemplateBoard(MiniGame3::wiresRotate));
}

TEST_F(MiniGame3Test, TheAdSkipShowsTheSolvedLayout) {
    MiniGame3* game = OpenAs<MiniGame3>(3);
    TapPiece("SkipBtn");
    // A video closed early earns nothing, and the button stays for another try.
    CloseVideoEarly();
    EXPECT_FALSE(SwitchOn(134));
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_TRUE(SwitchOn(134));
    EXPECT_EQ(LampsOf(game), kAll);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // Both sides are folded here, so angles a full turn apart count as equal.
    for (int i = 0; i < MiniGame3::kTiles; ++i)
        EXPECT_NEAR(Turned(Piece(Tile(i))->localEulerZ()),
                    Turned(-90.0f * MiniGame3::solvedRotate[i]), 0.01f)
            << i;
    Seconds(0.7f);
    EXPECT_EQ(Sounds("效果音8"), 3);
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
}

struct Leave {
    const char* what;
    bool solved;
    int mapAfter;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Leave& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame3Leave : public MiniGame3Test, public ::testing::WithParamInterface<Leave> {};

TEST_P(MiniGame3Leave, LeavingASolvedBoardGoesToMap13) {
    // Both maps are entered first and the index is then put back to 5, so a 13 after leaving can
    // come only from the exit.
    SetMapData* map = EnterMap(5);
    EnterMap(13);
    map->listIndex = 0;
    map->currentMapIndex = 5;
    // The flag starts as false so that the check after the exit shows that the map change leaves
    // it that way.
    events().isFirst = false;
    // Setting the switch before the puzzle opens makes the board count as solved without a single
    // tap.
    SetSwitches({{134, GetParam().solved}});
    Open(3);
    TapPiece("ExitBtn");
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
    // The index and the save are read only after 1.2 s, so that a change or a write that came late
    // would still be seen.
    Seconds(1.2f);
    EXPECT_EQ(map->currentMapIndex, GetParam().mapAfter);
    EXPECT_FALSE(events().isFirst);
    EXPECT_FALSE(SlotZeroWritten()) << "the change counts as a first one: no fade, no save";
}

INSTANTIATE_TEST_SUITE_P(Exits, MiniGame3Leave,
                         ::testing::Values(Leave{"unsolved_stays", false, 5},
                                           Leave{"solved_moves_on", true, 13}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace lantern::test
