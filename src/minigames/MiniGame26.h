// Puzzle 26, the turntable of ten pieces: the numbered wheel at the back of the cold store, its ten
// slots holding numbered lantern tags that must read round as the ledger lists the crates (1, 8, 3,
// 7, 9, 6, 10, 4, 5, 2) with tag 1 hanging at the ledger's angle. The wheel is turned by dragging
// it (it snaps to tenths of a turn); a tap moves a tag between the slot nearest a side peg and that
// peg, so the three pegs park tags while the wheel is reordered. Nothing moves until 崇明 has
// recognised the numbers (switch 2000). Solved, it shows the photo behind the wheel, takes the
// negative (item 61) and goes on to the back office.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/PointerEvents.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame26 : public Component,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr int kSlots = 10;
    static constexpr int kHoles = 3;
    // A tenth of a turn.
    static constexpr float kSnapDegrees = 36.0f;
    // The world z rotation tag 1 must hang at.
    static constexpr float kLowestAngle = 188.0f;
    static constexpr float kHighestAngle = 208.0f;
    static constexpr float kSkipAngle = -72.0f;
    static constexpr float kPhotoSeconds = 2.0f;
    // The tags in slot order from the slot of tag 1.
    static constexpr std::array<int, kSlots> answer{1, 8, 3, 7, 9, 6, 10, 4, 5, 2};

    // The wheel, on the root; children 0 to 9 are the slots, a tenth of a turn apart.
    Ref<GameObject> turntable;
    // The three pegs beside the wheel, children 0 to 2.
    Ref<GameObject> hole;
    // Behind the wheel, transparent until solved.
    Ref<GameObject> photo;
    // The tags slot by slot as the ad skip shows them (with the wheel at kSkipAngle).
    std::vector<SpritePtr> sprites;
    Ref<GameObject> skipBtn;
    Ref<GameObject> exitBtn;

    // The wheel is held, or the solved sequence runs.
    bool isRun = false;
    bool canSkip = false;

    static void Bind(FieldBinder<MiniGame26>& b);

    // For each peg, the slot nearest to it in the world (the first one on a tie), -1 without slots.
    int AlignedSlot(int holeIndex) const;
    // Tag 1 and the nine after it read the ledger's order and tag 1 hangs at its angle.
    bool IsSolved() const;
    bool IsComplete() const { return complete_; }

    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    GameObject* Slot(int k) const;
    GameObject* Hole(int k) const;
    static int ChildIndexUnder(GameObject* hit, GameObject* group, int count);
    void Check();
    void Complete();
    void Leave();
    void Skip();

    // The slots' rotations on the wheel as the template sets them, for the skip's layout.
    std::array<float, kSlots> slotAngles_{};
    // The wheel is held (a drag that began on it).
    bool turning_ = false;
    bool complete_ = false;
};

}  // namespace lantern
