// Puzzle 18, the box-pushing boards: moves by taps beside the player (walks, pushes, refusals that
// still turn him), the taps that do nothing, undo, each board solved by its own moves in order, the
// extra box of the last board, the exit and the closing story that ends the chapter, the skips, the
// exit button's price, and a visit that resumes at the board not yet solved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "audio/AudioManager.h"
#include "minigames/MiniGame18.h"
#include "platform/render/SpriteMask.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"

namespace lantern::test {
namespace {

// Each board's moves (L, D, U, R) from its start layout to every target covered.
constexpr const char* kSolutions[] = {
    "UUURRRRRLUULLRRDDLLLLUUURDRRDULLLDDRRRRDDLURUULULLLDDRRRURDLDRRULURLLULLDLDRRRDRRURLDLLURLDDLR"
    "UULLLDDDRUULURRLDDRRURURLDLDLLUURRR",
    "UULUURLDDRULUUURRDRRRDDLLLLLUUURRDDLRUULLDDDLRURRURRRDDLLLLURULULDRDDLRUULDRDDLLRRDDRRUURULLUL"
    "LDURRDLDDDRRRUULULLDLRUUURRRRDDLLLULLDURRDL",
    "UULLDRDRRRRRUUUUUULULLDDDRRLLUUULLDRLLDDRULURURRRRDRDRDDLDDDLLURDRULLDLLLUURDLDRRRURRDLULLRRRR"
    "UULDRDLLRUURUULDUULULLLLDDDRRRRRLLLUUDDRRRUULLRRDDLURULULLDURRDDDLLLLUUURLDDDRRRRRDRDDLUUULUUR"
    "DRDDLURULULLRRDDLURUL",
};
// From where the last board's moves leave the player to the cell of the opened exit.
constexpr const char* kWalkOut = "DDRDDDDD";

// A place on the board, with rows counted from the top and columns from the left. The default
// comparison lets whole lists of cells be compared, and PrintTo makes a failure read like (7, 3).
struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
    friend void PrintTo(const Cell& c, std::ostream* os) {
        *os << "(" << c.row << ", " << c.column << ")";
    }
};

class MiniGame18Test : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AddDialogGroups({278, 279, 283, 284, 285});
    }
    // The end of the chapter writes this key to a store shared by all tests in the process.
    // Without the reset, a later test that expects 0 would find the 3 left by this one.
    void TearDown() override {
        KeyValueStore::Get().SetInt("Charter", 0);
        SceneFixture::TearDown();
    }

    // Opens the puzzle after the story has been seen, on the first board not yet solved, and reads
    // that board's dialog.
    MiniGame18* OpenBoard(std::initializer_list<std::pair<int, bool>> done = {}) {
        // Marks the opening story as seen, so the puzzle goes straight to a board. The caller's
        // switches come second and can therefore override it.
        SetSwitches({{1158, true}});
        SetSwitches(done);
        MiniGame18* game = OpenAs<MiniGame18>(18);
        // Null is passed on for the test to assert on, since a helper that returns a value cannot
        // use a fatal assertion.
        if (!game) return nullptr;
        // The board's dialog needs a moment to appear before it can be finished, and the board
        // another second before it takes moves.
        Seconds(0.2f);
        FinishDialog();
        Seconds(1.0f);
        return game;
    }

    // Turns a local position into a cell. The centre of cell (0, 0) lies at (-4, 4) and cells are
    // 0.8 apart, so (-3.2, -2.4) gives row 6.4 / 0.8 = 8 and column 0.8 / 0.8 = 1. Rounding, where
    // truncation would drop a cell on a tiny float error, keeps the result stable.
    static Cell CellAt(glm::vec3 local) {
        return {int(std::lround((4.0f - local.y) / 0.8f)),
                int(std::lround((local.x + 4.0f) / 0.8f))};
    }
    // Finds the player by his code, afresh at each call, because a rebuilt board may hold a
    // different object. PlayerCell and TapBeside use the result unchecked, so they need a board
    // with a player on it.
    GameObject* Player(MiniGame18* game) {
        for (int p = 0; p < MiniGame18::kCells; ++p)
            if (game->CodeOf(p) == MiniGame18::kPlayer) return game->Cell(p);
        return nullptr;
    }
    Cell PlayerCell(MiniGame18* game) { return CellAt(Player(game)->localPosition()); }
    // Places are read from the objects' positions and sorted by row, then column, so the result
    // does not depend on the order of the slots. Expected lists must be written in the same order.
    // A box that has become a wall has another code and is not listed.
    std::vector<Cell> Boxes(MiniGame18* game) {
        std::vector<Cell> boxes;
        for (int p = 0; p < MiniGame18::kCells; ++p)
            if (game->CodeOf(p) == MiniGame18::kBox)
                boxes.push_back(CellAt(game->Cell(p)->localPosition()));
        std::sort(boxes.begin(), boxes.end(), [](Cell a, Cell b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        return boxes;
    }
    // An absent object, renderer or sprite gives an empty name, so the comparison fails and
    // nothing is dereferenced through null.
    std::string SpriteOf(GameObject* o) {
        SpriteRenderer* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
        return r && r->sprite ? r->sprite->name : "";
    }

    // A tap at a world point.
    void TapWorld(glm::vec2 world) { Tap(camera->WorldToScreenPoint(glm::vec3(world, 0.0f))); }
    // A tap `offset` away from the player, once the pause between moves has passed.
    void TapBeside(MiniGame18* game, glm::vec2 offset) {
        // A tap made within the pause after a move is ignored, so the wait comes first; the extra
        // 0.02 seconds puts the tap clearly past it.
        Seconds(game->pushCD + 0.02f);
        TapWorld(glm::vec2(Player(game)->position()) + offset);
    }
    // Offsets of 1.6 units lie between the half unit and the ten units at which a press is
    // ignored, and the zero on the other axis keeps the direction clear. Any letter other than L,
    // D or U counts as right.
    static glm::vec2 Toward(char move) {
        switch (move) {
            case 'L':
                return {-1.6f, 0.0f};
            case 'D':
                return {0.0f, -1.6f};
            case 'U':
                return {0.0f, 1.6f};
            default:
                return {1.6f, 0.0f};
        }
    }
    // Makes one tap for each letter without checking that the move went through. A refused move
    // therefore goes unnoticed here and shows only in the state checked afterwards.
    void Play(MiniGame18* game, const std::string& moves) {
        for (char m : moves) TapBeside(game, Toward(m));
    }
    // Looks for the text inside each line logged so far. A test that cares when something was
    // logged has to clear the log first.
    bool Logged(const std::string& text) {
        const auto& lines = log.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Solves the three boards in turn and walks out through the exit.
    void SolveAllAndWalkOut(MiniGame18* game) {
        Play(game, kSolutions[0]);
        Seconds(2.5f);
        FinishDialog();
        Seconds(1.0f);
        Play(game, kSolutions[1]);
        Seconds(2.5f);
        FinishDialog();
        Seconds(2.0f);
        Play(game, kSolutions[2]);
        Seconds(0.5f);
        Play(game, kWalkOut);
    }
    int Charter() { return KeyValueStore::Get().GetInt("Charter"); }
};

// A run of moves on the first board and the state it must end in. `facing` is in degrees: 0 is
// right, 90 up, -90 down and -180 left.
struct Moves {
    const char* name;
    const char* moves;
    Cell player;
    float facing;
    std::vector<Cell> boxes;
    friend void PrintTo(const Moves& m, std::ostream* os) { *os << m.name; }
};

class MiniGame18Moves : public MiniGame18Test, public ::testing::WithParamInterface<Moves> {};

TEST_P(MiniGame18Moves, TheFirstBoardAnswersEachTapBesideThePlayer) {
    const Moves& m = GetParam();
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(PlayerCell(game), (Cell{8, 1}));
    Play(game, m.moves);
    EXPECT_EQ(PlayerCell(game), m.player);
    // The same facing can be written as 180 or -180. The remainder folds the difference into half
    // a turn either way, so 180 - (-180) = 360 becomes 0.
    EXPECT_NEAR(std::remainder(Player(game)->localEulerZ() - m.facing, 360.0f), 0.0f, 0.01f);
    EXPECT_EQ(Boxes(game), m.boxes);
    // None of these runs covers all targets, so the board must not count as solved.
    EXPECT_FALSE(SwitchOn(1159));
}

// The first board's starting boxes in the order Boxes returns them, used wherever no box may have
// moved.
const std::vector<Cell> kFirstBoxes{{3, 3}, {4, 4}, {5, 3}, {6, 4}, {7, 3}};
// From (8, 1), "URRRRR" walks to (7, 2), then pushes the box from (7, 3) to (7, 5) and stands at
// (7, 4); the last two taps are refused by the wall. In the last case he pushes the top box to (3,
// 5), then the one at (4, 4) down to (5, 4), where the box at (6, 4) blocks the second push. Seven
// taps up from row 8 stop at row 2, so the seventh is the one refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame18Moves,
    ::testing::Values(
        Moves{"walks_up", "U", {7, 1}, 90.0f, kFirstBoxes},
        Moves{"walks_right", "R", {8, 2}, 0.0f, kFirstBoxes},
        Moves{"into_a_wall_turns_only", "L", {8, 1}, -180.0f, kFirstBoxes},
        Moves{"into_the_top_wall", "UUUUUUU", {2, 1}, 90.0f, kFirstBoxes},
        Moves{"pushes_a_box", "URR", {7, 3}, 0.0f, {{3, 3}, {4, 4}, {5, 3}, {6, 4}, {7, 4}}},
        Moves{"a_box_into_a_wall_is_refused",
              "URRRRR",
              {7, 4},
              0.0f,
              {{3, 3}, {4, 4}, {5, 3}, {6, 4}, {7, 5}}},
        Moves{"a_box_into_a_box_is_refused_but_he_turns",
              "UUUUURRRDD",
              {4, 4},
              -90.0f,
              {{3, 5}, {5, 3}, {5, 4}, {6, 4}, {7, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// `d` is the press measured from the player; an empty direction means that the press moves
// nothing.
struct Aim {
    const char* name;
    glm::vec2 d;
    std::optional<MiniGame18::Direction> direction;
    friend void PrintTo(const Aim& a, std::ostream* os) { *os << a.name; }
};

class MiniGame18Aim : public ::testing::TestWithParam<Aim> {};

// DirectionOf is static and works on the distances alone, so this needs no scene and no open
// puzzle.
TEST_P(MiniGame18Aim, APressChoosesTheLargerOfItsTwoDistances) {
    EXPECT_EQ(MiniGame18::DirectionOf(GetParam().d), GetParam().direction);
}

using Dir = MiniGame18::Direction;
// The larger distance must be more than 0.5 and less than 10, with both ends excluded: {0.5, 0}
// gives nothing, while {0.5, 0.6} goes up by its 0.6. Equal distances choose no direction, as
// neither is the larger.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame18Aim,
    ::testing::Values(Aim{"right", {2.0f, 1.0f}, Dir::Right}, Aim{"left", {-2.0f, 1.9f}, Dir::Left},
                      Aim{"up", {0.5f, 0.6f}, Dir::Up}, Aim{"down", {-1.0f, -9.0f}, Dir::Down},
                      Aim{"exactly_on_a_diagonal", {1.0f, -1.0f}, std::nullopt},
                      Aim{"half_a_unit_away", {0.5f, 0.0f}, std::nullopt},
                      Aim{"within_half_a_unit", {0.3f, 0.3f}, std::nullopt},
                      Aim{"ten_units_away", {0.0f, 10.0f}, std::nullopt},
                      Aim{"just_under_ten", {9.9f, 0.0f}, Dir::Right}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap that must leave the board as it is. With onUndo set, the tap goes to the button and
// `offset` is not used.
struct IdleTap {
    const char* name;
    glm::vec2 offset;  // from the player, world units
    float after;       // seconds after the previous move
    bool onUndo = false;
    friend void PrintTo(const IdleTap& t, std::ostream* os) { *os << t.name; }
};

class MiniGame18Idle : public MiniGame18Test, public ::testing::WithParamInterface<IdleTap> {};

TEST_P(MiniGame18Idle, TapsThatMoveNothing) {
    const IdleTap& t = GetParam();
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    // One real move comes first, so that there is a step that could be undone and a pause that
    // could still be running.
    Play(game, "U");
    ASSERT_EQ(PlayerCell(game), (Cell{7, 1}));
    // Half a second outlasts the pause between moves, so the tap fails for its position alone; 0
    // leaves it inside the pause.
    Seconds(t.after);
    if (t.onUndo) {
        // Caught mid-turn, the button's own handler does nothing: only the board could move.
        game->resetBtn->SetLocalEulerZ(-45.0f);
        TapObject(game->resetBtn.get());
    } else {
        TapWorld(glm::vec2(Player(game)->position()) + t.offset);
    }
    EXPECT_EQ(PlayerCell(game), (Cell{7, 1}));
    // One record means that nothing happened at all: another move would make it two, and an undo
    // of the only move would start the board over with none.
    EXPECT_EQ(game->stepRecords.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame18Idle,
                         ::testing::Values(IdleTap{"within_half_a_unit", {0.3f, 0.2f}, 0.5f},
                                           IdleTap{"ten_units_away", {10.2f, 0.0f}, 0.5f},
                                           IdleTap{"too_soon_after_a_move", {1.6f, 0.0f}, 0.0f},
                                           IdleTap{"on_the_undo_button", {}, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame18Test, ATapOnTheSkipButtonMovesNothingAndTheSkipAsksForAVideo) {
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->skipBtn->activeSelf());
    EXPECT_FALSE(game->skipBtn->GetChild(0)->activeSelf()) << "its cover is lifted at start-up";
    // Gets past any pause between moves, so that a player who stays put shows that the button
    // swallowed the tap.
    Seconds(0.5f);
    TapObject(game->skipBtn.get());
    EXPECT_EQ(PlayerCell(game), (Cell{8, 1}));
    EXPECT_EQ(video.shown, 1);
    // Closing the video before its end gives no reward, so the board must stay unsolved and in
    // play.
    CloseVideoEarly();
    Seconds(1.0f);
    EXPECT_FALSE(SwitchOn(1159)) << "no reward, no skip";
    EXPECT_TRUE(game->isRun);
}

TEST_F(MiniGame18Test, UndoRebuildsAfterTheFirstMoveAndStepsBackOneMoveAfterMore) {
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    // Three records: up to (7, 1), right to (7, 2), then a push that moves the box from (7, 3) to
    // (7, 4). In the sorted list that box is the last, at index 4.
    Play(game, "URR");
    ASSERT_EQ(Boxes(game)[4], (Cell{7, 4}));
    // Two or more records are left here, so only the last step is taken back: the box returns to
    // (7, 3) and the player to (7, 2), still facing right.
    TapObject(game->resetBtn.get());
    EXPECT_EQ(PlayerCell(game), (Cell{7, 2}));
    EXPECT_NEAR(Player(game)->localEulerZ(), 0.0f, 0.01f);
    EXPECT_EQ(Boxes(game), kFirstBoxes) << "the push is taken back";
    // Tapped again with no wait, so the button is in mid-turn and the two remaining records must
    // survive.
    TapObject(game->resetBtn.get());
    EXPECT_EQ(game->stepRecords.size(), 2u) << "the button is still turning";
    // Gives the button time to finish turning, after which it takes taps again.
    Seconds(0.6f);
    TapObject(game->resetBtn.get());
    EXPECT_EQ(PlayerCell(game), (Cell{7, 1}));
    // The facing is taken back with the place: after the step up he looked up.
    EXPECT_NEAR(Player(game)->localEulerZ(), 90.0f, 0.01f);
    Seconds(0.6f);
    TapObject(game->resetBtn.get());
    EXPECT_EQ(PlayerCell(game), (Cell{8, 1})) << "one move left: the board starts over";
    EXPECT_EQ(game->stepRecords.size(), 0u);
    EXPECT_EQ(Boxes(game), kFirstBoxes);
    // The player is looked up again for this tap, so it is aimed at the one on the rebuilt board.
    Play(game, "U");
    EXPECT_EQ(PlayerCell(game), (Cell{7, 1})) << "the new board plays";
}

TEST_F(MiniGame18Test, EachBoardSolvedInTurnThenTheExitAndTheClosingStoryEndTheChapter) {
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    Play(game, kSolutions[0]);
    // Play stops the moment the last target is covered, before the next board is put up.
    EXPECT_FALSE(game->isRun);
    EXPECT_TRUE(Boxes(game).empty()) << "the placed boxes stand as walls";
    Seconds(2.5f);
    EXPECT_TRUE(SwitchOn(1159));
    // `level` counts from 0, so 1 is the second board.
    EXPECT_EQ(game->level, 1);
    EXPECT_EQ(ShownDialog(), 284);
    EXPECT_EQ(SpriteOf(game->bg4.get()), "MiniGame18/Stomach") << "the second board's picture";
    FinishDialog();
    Seconds(1.0f);
    EXPECT_EQ(PlayerCell(game), (Cell{8, 4}));

    Play(game, kSolutions[1]);
    Seconds(2.5f);
    EXPECT_TRUE(SwitchOn(1160));
    EXPECT_EQ(game->level, 2);
    Seconds(1.5f);
    // The boxes that start on targets are among the nine: they wear another picture but keep the
    // code of a box, so they can still be pushed.
    EXPECT_EQ(Boxes(game).size(), 9u);
    EXPECT_EQ(SpriteOf(game->Cell(35)), "MiniGame18/BoxOnHollow") << "two boxes start on targets";
    EXPECT_EQ(SpriteOf(game->Cell(39)), "MiniGame18/BoxOnHollow");

    Play(game, kSolutions[2]);
    EXPECT_TRUE(game->isGameOver);
    EXPECT_FALSE(game->resetBtn->activeSelf());
    EXPECT_TRUE(Boxes(game).empty()) << "the placed boxes are walls now, the spare one is gone";
    Seconds(0.5f);
    EXPECT_EQ(SpriteOf(game->Cell(117)), "MiniGame18/ExitOpen");
    EXPECT_FALSE(game->exitBtn->activeSelf());
    EXPECT_TRUE(game->isRun) << "waiting for the walk out";
    // Covering the targets only opens the exit; the switch for the end has to wait for the walk.
    EXPECT_FALSE(SwitchOn(2028));

    // Cleared so that the achievement lines found below can only come from the walk out and what
    // follows it.
    log.Clear();
    const std::string walk = kWalkOut;
    // The last of the eight moves is held back. Seven bring him to (9, 7), where the game must
    // still be waiting; the eighth goes down to (10, 7) and starts the closing story.
    Play(game, walk.substr(0, walk.size() - 1));
    Seconds(0.5f);
    EXPECT_EQ(PlayerCell(game), (Cell{9, 7})) << "where the exit picture bobs now";
    EXPECT_TRUE(game->isRun) << "only the gap it left is the way out";
    Play(game, walk.substr(walk.size() - 1));
    Seconds(0.5f);
    EXPECT_EQ(PlayerCell(game), (Cell{10, 7}));
    EXPECT_TRUE(SwitchOn(2028));
    EXPECT_TRUE(events().isAutoPlot);
    EXPECT_TRUE(Logged("完成成就：Homeless"));

    // Runs the closing story until the chapter number is written, or for sixty seconds at most,
    // and collects the dialogs on the way.
    std::vector<int> shown = PlayThrough(
        0.5f, 60.0f, [&] { return Charter() != 0; }, [](int) {});
    EXPECT_EQ(shown, std::vector<int>{285});
    EXPECT_EQ(Charter(), 3);
    EXPECT_TRUE(Logged("完成成就：Disaster_Game"));
    EXPECT_EQ(Reported("finish_chapter2"), 1);
    EXPECT_EQ(Sounds("落水"), 1);
    EXPECT_EQ(Sounds("魔王魂15"), 1);
    // The closing words are revealed by filling an image, so 1 means that they are shown in full.
    EXPECT_FLOAT_EQ(game->words->GetChild(0)->GetComponent<Image>()->fillAmount, 1.0f);
    EXPECT_TRUE(events().isAutoPlot) << "left for the start of chapter 3";
    EXPECT_FALSE(game->skipBtn->activeSelf()) << "nothing left to skip";
    EXPECT_FALSE(MainPanelShown());
}

TEST_F(MiniGame18Test, ThePlayerWhoLeftThroughTheExitButtonNeverEarnsTheHomelessAchievement) {
    // With the first two boards recorded as solved, the puzzle opens on the third.
    MiniGame18* game = OpenBoard({{1159, true}, {1160, true}});
    ASSERT_NE(game, nullptr);
    game->isRun = true;
    TapObject(game->exitBtn.get());
    EXPECT_EQ(Puzzle(), nullptr);
    // The price of the exit button: the flag is kept in the game data, outside the puzzle, so it
    // still holds when the puzzle is opened again below.
    EXPECT_TRUE(data().gameData.UnableToUnlockAchievement7);
    EXPECT_TRUE(MainPanelShown());
    // The tune fades and is not cut, so its name is gone only after a while.
    Seconds(1.5f);
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "") << "the music has faded out";

    game = OpenBoard({{1159, true}, {1160, true}});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level, 2) << "back on the board not yet solved";
    EXPECT_EQ(game->blackMask->GetComponent<SpriteRenderer>()->maskInteraction,
              SpriteMaskInteraction::None)
        << "the cover keeps no hole from the circle the story opened from";
    EXPECT_FALSE(game->blackMask->GetChild(0)->activeSelf());
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "第一章");
    // Makes the last check cover this second visit alone.
    log.Clear();
    Play(game, kSolutions[2]);
    Seconds(0.5f);
    Play(game, kWalkOut);
    Seconds(1.0f);
    EXPECT_TRUE(SwitchOn(2028));
    // The same boxes and the same walk earn the achievement in the test before, so only the
    // earlier exit through the button can make the difference.
    EXPECT_FALSE(Logged("完成成就：Homeless"));
}

// The switches that record the boards already solved, and the index of the board that must open as
// a result.
struct Skip {
    const char* name;
    std::vector<std::pair<int, bool>> done;
    int board;
};

class MiniGame18Skip : public MiniGame18Test, public ::testing::WithParamInterface<Skip> {};

TEST_P(MiniGame18Skip, AWatchedVideoPassesTheBoardUnsolved) {
    const Skip& s = GetParam();
    // Set here because OpenBoard is called without a list of its own; it must see them before the
    // puzzle opens.
    for (const auto& [index, on] : s.done) data().SetSwitch(index, on);
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->level, s.board);
    TapObject(game->skipBtn.get());
    // Unlike the video closed early, one watched to the end gives the reward and with it the skip.
    WatchVideo();
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_FALSE(game->isGameOver) << "the boxes were not placed";
    Seconds(3.0f);
    if (s.board < 2) {
        // Each board has a switch of its own: skipping board 0 sets 1159 and skipping board 1 sets
        // 1160.
        EXPECT_TRUE(SwitchOn(s.board == 0 ? 1159 : 1160));
        EXPECT_EQ(game->level, s.board + 1);
        EXPECT_TRUE(game->skipBtn->activeSelf()) << "the next board can be skipped too";
    } else {
        // Here the skip replaces the walk as well: no move is made, yet the switch that the walk
        // out would set is on.
        EXPECT_TRUE(SwitchOn(2028)) << "the exit opens and the closing story starts at once";
        EXPECT_FALSE(game->skipBtn->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame18Skip,
                         ::testing::Values(Skip{"first_board", {}, 0},
                                           Skip{"second_board", {{1159, true}}, 1},
                                           Skip{"third_board", {{1159, true}, {1160, true}}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame18Test, TheOpeningStoryWaitsForATapOnEachCaptionAndIsToldOnce) {
    // Gives the puzzle some music to stop; with none playing, the empty name checked below would
    // prove nothing.
    AudioManager::Instance()->PlayBGM("灯坳夜", true);
    // Opened directly, because OpenBoard marks the story as seen and there would be nothing to
    // watch.
    MiniGame18* game = OpenAs<MiniGame18>(18);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(MainPanelShown());
    EXPECT_FALSE(game->exitBtn->activeSelf());
    // Drawn only outside the mask, the black cover gets a hole where the circle is, and the
    // growing circle uncovers the scene.
    EXPECT_EQ(game->blackMask->GetComponent<SpriteRenderer>()->maskInteraction,
              SpriteMaskInteraction::VisibleOutsideMask);
    Seconds(2.0f);
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "") << "the map's music has stopped";
    EXPECT_EQ(ShownDialog(), 278);
    FinishDialog();
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "第一章");
    Seconds(3.0f);
    EXPECT_NEAR(game->blackMask->GetChild(0)->localScale().x, 10.0f, 0.01f) << "the circle opened";

    // Captions 0, 1, 2, 3 and 4 each wait for a tap; group 279 comes after caption 1.
    GameObject* caption[5];
    for (int k = 0; k < 5; ++k) caption[k] = game->dialog->GetChild(k);
    std::vector<int> waited;
    // Looks at the story every half second until the board appears. The limit of 60 counts these
    // steps only, not the waits made for the captions.
    for (float t = 0.0f; t < 60.0f && !game->bg4->activeSelf(); t += 0.5f) {
        if (ShownDialog() == 279) {
            EXPECT_EQ(waited, (std::vector<int>{0, 1}));
            FinishDialog();
        }
        // A caption counts as waiting once the story asks for a tap and the caption is fully
        // opaque. One that is still fading in is left for a later round.
        for (int k = 0; k < 5; ++k)
            if (game->action && caption[k]->GetComponent<SpriteRenderer>()->color.a == 1.0f) {
                waited.push_back(k);
                // Two seconds without a tap show that the story does not move on by itself.
                Seconds(2.0f);
                EXPECT_TRUE(game->action) << "caption " << k << " stays until it is tapped";
                Tap({960, 540});
                EXPECT_FALSE(game->action);
                // The caption has to be fully gone by now, so the loop cannot take it for a
                // waiting one again.
                Seconds(1.1f);
                EXPECT_FLOAT_EQ(caption[k]->GetComponent<SpriteRenderer>()->color.a, 0.0f);
            }
        // By the time of the rain the cover must be whole again, without the circle's hole, and
        // the rain's texture must already have moved.
        if (game->rain->activeSelf()) {
            EXPECT_EQ(game->blackMask->GetComponent<SpriteRenderer>()->maskInteraction,
                      SpriteMaskInteraction::None);
            EXPECT_GT(game->rain->GetComponent<SpriteRenderer>()->material().mainTextureOffset.y,
                      0.0f);
        }
        Seconds(0.5f);
    }
    EXPECT_EQ(waited, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(SwitchOn(1158));
    EXPECT_EQ(Sounds("下雨"), 1);
    EXPECT_TRUE(game->bg4->activeSelf());
    EXPECT_TRUE(game->exitBtn->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(ShownDialog(), 283);
    FinishDialog();
    TapObject(game->exitBtn.get());
    EXPECT_EQ(Puzzle(), nullptr);

    // The first visit set switch 1158, so this one has to begin with the board's own dialog, 283,
    // and not with 278.
    ASSERT_NE(OpenAs<MiniGame18>(18), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(ShownDialog(), 283) << "the story is not told again";
}

TEST_F(MiniGame18Test, TheRainScrollsEveryFixedStepAndWrapsAcross) {
    MiniGame18* game = OpenBoard();
    ASSERT_NE(game, nullptr);
    // A reference, so that writing the offset below changes the material the puzzle itself is
    // scrolling.
    Material& rain = game->rain->GetComponent<SpriteRenderer>()->material();
    rain.mainTextureOffset = {0.5f, 0.0f};
    Seconds(1.0f);
    // Fifty steps of 0.00141 make 0.0705, so x should be near 0.5705. The tolerance is two steps,
    // since the second may take in a step more or less.
    EXPECT_NEAR(rain.mainTextureOffset.x, 0.5f + 50 * 1.41f * 0.001f, 2 * 1.41f * 0.001f)
        << "fifty fixed steps a second, shown or not";
    // Both axes move by the same amount, so the gap of 0.5 they started with must remain.
    EXPECT_NEAR(rain.mainTextureOffset.x, rain.mainTextureOffset.y + 0.5f, 1e-4f);
    // A few steps of 0.00141 from 0.95 do not reach 1, yet x must already have gone back below
    // 0.2: the wrap comes before the full texture width. Meanwhile y goes on from 0.2 without a
    // jump.
    rain.mainTextureOffset = {0.95f, 0.2f};
    Frame(2);
    EXPECT_LT(rain.mainTextureOffset.x, 0.2f);
    EXPECT_GT(rain.mainTextureOffset.y, 0.2f);
}

TEST_F(MiniGame18Test, OpenedAgainAfterTheChapterEndedItTellsAndPlaysNothing) {
    // All the puzzle's progress switches are on, the last being the one that the closing story
    // sets.
    SetSwitches({{1158, true}, {1159, true}, {1160, true}, {2028, true}});
    MiniGame18* game = OpenAs<MiniGame18>(18);
    ASSERT_NE(game, nullptr);
    Seconds(3.0f);
    EXPECT_EQ(ShownDialog(), 0);
    EXPECT_FALSE(game->bg4->activeSelf());
    EXPECT_EQ(Charter(), 0) << "the chapter does not end twice";
    EXPECT_FALSE(events().isAutoPlot);
    // With no story and no board, the exit button is the way out and has to work.
    TapObject(game->exitBtn.get());
    EXPECT_EQ(Puzzle(), nullptr);
}

}  // namespace
}  // namespace lantern::test
