// Puzzle 18, the box-pushing boards that end chapter 2. An illustrated story of full-screen
// pictures and captions the player taps away opens it; then three boards of 11 x 11 cells, each
// solved by pushing every box onto a target (a tap beside the player walks or pushes one cell that
// way; the undo button steps back a move); then an exit opens in the last board's wall, and walking
// out through it plays the closing story and hands over to the chapter-3 panel. Switches 1158, 1159
// and 1160 record the story and the first two boards, so a player who leaves comes back to the
// board not yet solved; each board can be skipped with a rewarded video. Leaving through the exit
// button gives up achievement 7 for the rest of the game.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "events/Lease.h"
#include "platform/co/Task.h"
#include "platform/core/StepHistory.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame18 : public Component {
public:
    enum class Direction { Left, Down, Up, Right };

    static constexpr int kSide = 11;
    static constexpr int kCells = kSide * kSide;
    static constexpr int kBoards = 3;
    static constexpr float kCellSize = 0.8f;
    using Board = std::array<int, kCells>;

    // Cell codes.
    static constexpr int kFloor = 0;
    static constexpr int kLastWall = 4;
    static constexpr int kBox = 6;
    static constexpr int kTargetA = 8;
    static constexpr int kTargetB = 9;
    static constexpr int kPlayer = 10;

    // The three boards as they start, row 0 at the top.
    static const std::array<Board, kBoards> kStartBoards;

    // Five caption images (children 0 to 4), transparent at start.
    Ref<GameObject> dialog;
    // The black cover between pictures; child 0 is the circular mask it is drawn outside of.
    Ref<GameObject> blackMask;
    Ref<GameObject> bg1, spider1;
    Ref<GameObject> bg2, overcast, weather, rain;
    Ref<GameObject> bg3, spider3;
    // The board picture and the board (child 0 is the cell template).
    Ref<GameObject> bg4, sokoban;
    Ref<GameObject> resetBtn, skipBtn, exitBtn;
    Ref<GameObject> bg5, esophagus, spider5;
    Ref<GameObject> bg6, stomach, spray, spider6;
    // `words` holds two UI images revealed by fill.
    Ref<GameObject> bg7, words;
    // 0-3 walls (codes 1-4), 4 box on a target of kind 8, 5 box, 6 box on a target of kind 9,
    // 7 target of kind 8, 8 target of kind 9, 9 the player, 10 the later boards' picture,
    // 11 the opened exit.
    std::vector<SpritePtr> sprites;

    // The boards; the third one's exit wall is opened in play.
    std::array<Board, kBoards> array = kStartBoards;
    int level = 0;
    // After every accepted move: each cell's local position in cell order, then the player's
    // rotation.
    StepHistory<std::vector<glm::vec3>> stepRecords;
    // What the next tap does while a caption waits.
    std::function<void()> action;
    float rainSpeed = 1.41f;
    float pushCD = 0.2f;
    float pushTime = 0.0f;
    bool isRun = false;
    bool isGameOver = false;
    bool canSkip = false;

    static void Bind(FieldBinder<MiniGame18>& b);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Which way a press `d` away from the player (world units) moves him: along the larger of
    // |dx| and |dy|; none within 0.5 of him, 10 or more away, or exactly on a diagonal.
    static std::optional<Direction> DirectionOf(glm::vec2 d);

    // Sets up the board of `level` from its start layout.
    void GameStart();
    // Turns the player and walks or pushes one cell in `direction` when nothing is in the way.
    void CheckBlock(Direction direction);
    // The undo button: one move back, or the board from scratch after its first move.
    void Undo();

    // The cell objects in cell order and the code each carries (empty before the first set-up).
    GameObject* Cell(int p) const;
    int CodeOf(int p) const;

private:
    void Exit();
    void Press(glm::vec2 world);
    void RefreshBoxes();
    void CheckBoard();
    int PlayerCell() const;
    std::vector<int> CellsNear(glm::vec3 local) const;
    void SetPicture(int p, int code);
    void UnmaskCover();
    void OpenBoardView();
    void OnSkip(bool lastBoard);

    Task IEIllustrationStart();
    Task PlayBoard(int board, int dialogGroup);
    Task Caption(int k);
    Task AwaitCaptionTap(int k);
    Task Sink();
    Task Fall();

    std::vector<Ref<GameObject>> cells_;
    std::vector<int> codes_;
    bool lastSkipped_ = false;
    Lease captionHold_;
    Lease autoPlot_;
};

}  // namespace lantern
