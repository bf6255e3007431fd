// Puzzle 22, the paper rings of the dyeing room: three concentric rings of paper-cut pieces, each
// turned by dragging it around the centre and snapping to its ring's step on release (30° the
// outer, 45° the middle, 90° the inner), and a wooden bar that slides between two rests, each
// slide passing the shown and hidden pieces that lie on the line under the centre one place along
// it. Solved when the inner ring's lantern piece shows and the middle ring's petals stand at the
// four places the frame's tassels point to (every odd piece upright, every even one at 45°). It
// opens the loft (switches 492, 496, 522, 1172).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame22 : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr int kRings = 3;
    static constexpr float kBarLeft = 4.5f;
    static constexpr float kBarRight = 6.0f;
    static constexpr float kBarSeconds = 0.5f;
    // The band of the line under the centre, in world y from the centre.
    static constexpr float kLineLow = -0.64f;
    static constexpr float kLineHigh = -0.44f;

    // The rings, children 0 (outer) to 2 (inner), each with a circle collider and its pieces as
    // children.
    Ref<GameObject> circle;
    Ref<GameObject> wood;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The ring being dragged, -1 when none.
    int n = -1;
    bool canSkip = false;

    static void Bind(FieldBinder<MiniGame22>& b);
    // The step ring `i` snaps to, in degrees.
    static float StepOf(int i);

    void Start() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    GameObject* Ring(int i) const;
    // The pieces on the line under the centre, left to right.
    std::vector<GameObject*> PiecesOnTheLine() const;
    bool IsSolved() const;

private:
    // Where the pointer was at the last turn of the held ring (screen pixels).
    glm::vec2 lastPointer_{0.0f};

    void ClickWood();
    void JossPaperMove(bool right);
    void Check();
    void Success();
    void Completed();
    void Skip();
};

}  // namespace lantern
