// Puzzle 10, the sliding grass tiles: a 4 x 3 grid of tiles of two kinds behind a baffle. The comb
// (item 41) slides the baffle away; then dragging a row left or right, or a column up or down,
// shifts it one cell, the tile that leaves one end coming back in at the other. When every cell
// holds the kind of the pattern (and the pattern is known, switch 1195) the puzzle gives item 19,
// turns switch 207 off and leaves by itself. Switch 714 records the baffle.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame10 : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    enum class Direction { Right, Left, Down, Up };

    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kCells = kColumns * kRows;
    static constexpr float kColumnStep = 2.5f;
    static constexpr float kRowStep = 2.0f;
    static constexpr float kMoveSeconds = 1.0f;

    // Children 0 to 11 are the tiles in reading order (row 0 at the top), each with the sprite
    // "1" or "2"; children 12 and 13 are hidden spare tiles with "1" and "2" that draw the tile
    // entering a row or column during a move.
    Ref<GameObject> grassland;
    Ref<GameObject> baffle;
    // Invisible at start.
    Ref<GameObject> comb;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The twelve cells: the tiles' local positions at start-up.
    std::vector<glm::vec3> stonePos;
    bool isMove = false;
    // The kind wanted in each cell.
    static constexpr std::array<int, kCells> answer{1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1};
    // The tile being dragged, -1 when none.
    int num = -1;
    // Where the drag began (world).
    glm::vec2 pos{0.0f};

    static void Bind(FieldBinder<MiniGame10>& b);

    // Which way a drag from `from` to `to` (world) moves its row or column: horizontal when it went
    // further across than up or down, else vertical (an exact diagonal is vertical).
    static Direction DirectionOf(glm::vec2 from, glm::vec2 to);
    // Shifts tile `tile`'s row or column one cell; ignored while a move runs.
    void Move(int tile, Direction direction);

    void Start() override;
    void OnDestroy() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    bool Busy() const;
    void UseItemOnBaffle();
    void FinishMove(GameObject* leaving, GameObject* spare);
    void Reindex();
    void Check();
    void Solved();
    void Skip();
    int TileUnder(GameObject* hit) const;

    Lease runEvent_;
    bool isComplete_ = false;
};

}  // namespace lantern
