// Puzzle 21, the mill's shift disc: a picture of the disc on the wall opens its close-up, a round
// plate with four levers of three positions each. A tap swings a lever on (from the middle towards
// one end, back to the middle, then to the other end); a tap on the plate gives it a quarter turn.
// Upright and with the levers as the shift chart shows them (2, 2, 1, 0), and only once the chart
// has been found (switch 726), the plate opens on the buyers' seating table, which gives item 43
// for the disc key (item 42). The player stays until he has taken it.
#pragma once

#include <array>

#include "events/Lease.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame21 : public Component {
public:
    static constexpr int kLevers = 4;
    static constexpr int kPositions = 3;
    static constexpr float kQuarterTurn = 90.0f;
    static constexpr float kTurnSeconds = 0.5f;

    // The picture on the wall; a tap opens the close-up.
    Ref<GameObject> background;
    // The close-up: child 0 the plate, whose children 0 to 3 are the levers, each with its three
    // positions as children (one shown).
    Ref<GameObject> disc;
    // What the opened plate shows; a tap takes it.
    Ref<GameObject> seatingTable;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The position each lever must show.
    static constexpr std::array<int, kLevers> password{2, 2, 1, 0};
    // For each lever, the end it swings to when it next leaves the middle.
    std::array<int, kLevers> pos{2, 2, 2, 2};

    static void Bind(FieldBinder<MiniGame21>& b);

    void Start() override;
    void OnDestroy() override;

    // The position lever `i` shows, -1 when none is.
    int Shown(int i) const;
    // The plate stands at a whole quarter turn, not turning.
    bool DiscAtRest() const;
    bool DiscUpright() const;

private:
    GameObject* Plate() const;
    GameObject* Position(int i, int j) const;
    void OpenCloseUp();
    void TurnDisc();
    void ClickPosition(int i, int j);
    void Check();
    void Solve();
    void Reveal();
    void TakeTable();

    Lease autoPlot_;
};

}  // namespace lantern
