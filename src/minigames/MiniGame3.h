// Puzzle 3: a board of 20 wire tiles in 4 rows of 5 with a lamp at the right end of each row. The
// current enters at the top-left tile; each click turns a tile a quarter turn clockwise, and a
// row's lamp lights when a path of wires leads from the top-left tile out of that row's right
// edge. All four lamps lit solves it, and leaving then takes the player to map 13.
#pragma once

#include <array>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame3 : public Component {
public:
    // Sides of a tile, in the order of its flags.
    enum Side { Left = 0, Up = 1, Right = 2, Down = 3 };
    using Openings = std::array<int, 4>;  // 1 = open

    static constexpr int kColumns = 5;
    static constexpr int kRows = 4;
    static constexpr int kTiles = kColumns * kRows;

    // The tiles, row-major from the top left; each sprite's name is its kind, "1", "2" or "3".
    Ref<GameObject> wires;
    // Child r is the lamp of row r, shown when lit.
    Ref<GameObject> lights;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The openings of every tile as it lies now.
    std::vector<Openings> wiresList;

    // Quarter turns each tile starts with.
    static constexpr std::array<int, kTiles> wiresRotate = {2, 2, 2, 0, 3, 0, 2, 0, 2, 1,
                                                            0, 2, 0, 0, 3, 0, 0, 2, 2, 3};
    // The layout the ad skip shows (quarter turns from the unturned tiles).
    static constexpr std::array<int, kTiles> solvedRotate = {2, 2, 2, 0, 2, 1, 3, 1, 2, 0,
                                                             0, 1, 0, 1, 2, 0, 0, 2, 1, 0};

    // Openings of a tile kind before any turn; all closed for an unknown kind.
    static Openings KindOpenings(const std::string& kind);
    // One quarter turn clockwise.
    static Openings TurnClockwise(const Openings& o);
    // Which rows' lamps a board lights: traced from tile 0 through facing open sides.
    static std::array<bool, kRows> LitRows(const std::vector<Openings>& board);

    static void Bind(FieldBinder<MiniGame3>& b);

    void Start() override;

    bool IsLampLit(int row) const;

private:
    void QuarterTurn(int i);
    void ClickTile(int i);
    void Check();
    void SetLamp(int row, bool lit);
    void Succeed();
    Task IESuccess();
    void Exit();
    void Skip();

    std::array<int, kTiles> turns_{};  // quarter turns of each sprite, kept whole so 4 make 0
};

}  // namespace lantern
