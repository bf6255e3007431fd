// Puzzle 31, the marble maze: a toy board of 15 × 15 cells with stones on it and four holes in its
// rim. Once 崇明's glass marbles (item 50) are in, one marble at a time waits at the top-left
// corner; a tap on the board rolls it towards the tap until a wall or a stone stops it or it drops
// into a hole. A dropped marble fills its hole for good; with all four filled a child laughs and
// the puzzle closes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame31 : public Component, public IPointerClickHandler {
public:
    static constexpr int kSize = 15;
    static constexpr int kHoles = 4;
    // Distance between neighbouring cells under `block` (local units).
    static constexpr float kCell = 0.6005f;
    // Degrees the marble turns each frame while it rolls.
    static constexpr float kSpin = -2.0f;

    enum Cell { kHole = -1, kEmpty = 0, kWall = 1, kStone = 2, kMarble = 3 };
    enum class Roll { Up, Down, Left, Right };
    struct CellPos {
        int row = 0;
        int column = 0;
        bool operator==(const CellPos&) const = default;
    };
    using Board = std::array<std::array<int, kSize>, kSize>;

    static constexpr CellPos kStart{1, 0};
    static const Board kStartBoard;

    // The board picture: the marbles are used on it.
    Ref<GameObject> bg;
    // Child 0 is the cell template; each build adds a copy of it per cell.
    Ref<GameObject> block;
    // 0 the marble, 1 a stone.
    std::vector<SpritePtr> sprites;
    // The spare marbles, shown while the first is on the board.
    Ref<GameObject> aHalfOfMarbles;
    // The copy that is the current marble (set by each build).
    Ref<GameObject> marbles;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    int completeNum = 0;
    bool isComplete = false;
    bool isMove = false;
    Board array = kStartBoard;

    // Where a marble at `from` rolling `roll` comes to rest, or nothing when its way leaves the
    // board.
    static std::optional<CellPos> Target(const Board& board, CellPos from, Roll roll);
    // How long the roll over `distance` local units takes.
    static float RollSeconds(float distance) { return (distance + 2.0f) / 5.0f; }

    static void Bind(FieldBinder<MiniGame31>& b);

    void Start() override;
    void Update() override;
    void OnPointerClick(const PointerEventData& e) override;

    // The cell that holds the marble (row by row, left to right), or nothing.
    std::optional<CellPos> MarbleCell() const;

private:
    void Init();
    void UseItem();
    void Finish();
    void Skip();
    void RollTo(CellPos from, CellPos to);
    GameObject* CopyCell(const CellPos& cell);
};

}  // namespace lantern
