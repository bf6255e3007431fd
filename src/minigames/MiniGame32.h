// Puzzle 32, sliding blocks and a turntable: a grid of 5 rows and 7 columns with a turntable in its
// middle. Once item 56 is used, four numbered blocks stand in the bottom row. A swipe on a block
// slides it one cell into an empty neighbour; a swipe round the turntable turns it a quarter turn,
// carrying the blocks on its four edge cells and turning them with it. A lamp lights for each block
// at home in the leftmost column (block k in row k) and upright; four lamps solve it.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame32 : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 7;
    static constexpr int kBlocks = 4;
    // Distance between neighbouring cells under `block` (local units).
    static constexpr float kCell = 1.8f;
    // A block stands on a cell when it is this close to the cell's point.
    static constexpr float kOnCell = 1.0f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kTurnSeconds = 0.7f;
    static constexpr float kBlipGap = 0.2f;

    enum Cell { kEmpty = 0, kFixed = 1 };
    struct CellPos {
        int row = 0;
        int column = 0;
        bool operator==(const CellPos&) const = default;
    };
    using Grid = std::array<std::array<int, kColumns>, kRows>;
    static const Grid resetArray;
    static const Grid password;

    // The backdrop: item 56 is used on it.
    Ref<GameObject> bg;
    // The four blocks, named "1" to "4"; hidden until item 56 is used.
    Ref<GameObject> block;
    // The turntable over rows 1 to 3, columns 2 to 4.
    Ref<GameObject> disc;
    // The lamps of rows 1 to 4; each is lit by showing its child 0.
    Ref<GameObject> lights;
    Ref<GameObject> resetBtn;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    Grid array = resetArray;
    bool isRun = false;
    Ref<GameObject> moveGo;
    int lightUpTempNum = 0;

    static void Bind(FieldBinder<MiniGame32>& b);

    void Start() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    // The block named `k` (1 to 4), or null.
    GameObject* Block(int k) const;
    // The cell block `k` stands on, or nothing between cells.
    std::optional<CellPos> CellOf(int k) const;
    // Quarter turns of block `k` counterclockwise, 0 to 3: upright at 0.
    int QuarterTurns(int k) const { return turns_[k - 1]; }

private:
    void UseItem();
    void Turn(bool clockwise);
    void Slide(GameObject* moved, glm::vec2 endWorld);
    void Check();
    void Solved();
    void Reset();
    void Skip();
    // Puts block `k` upright on `cell`.
    void PlaceBlock(int k, CellPos cell);
    void LampsOff();

    std::array<int, kBlocks> turns_{};
};

}  // namespace lantern
