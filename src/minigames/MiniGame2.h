// Puzzle 2: a box held shut by twelve sliding bolts. Item 8 fits four handles to it; each turn of
// a handle slides a set of bolts that depends on how often that handle has been turned. With every
// bolt withdrawn the box opens on a charm, item 3.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame2 : public Component {
public:
    // The twelve bolts: 0-3 slide up out of the top, 4-7 down out of the bottom, 8-9 out to the
    // left, 10-11 out to the right.
    Ref<GameObject> wood;
    // The four handles, hidden until fitted.
    Ref<GameObject> handle;
    // The box body (with a collider); the item is used on it. Its child "lid" covers the charm
    // until the box opens.
    Ref<GameObject> box;
    Ref<GameObject> spell;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // Turns of each handle so far.
    std::vector<int> clickList;
    // Bolts are sliding.
    bool isMove = false;

    // Shut and withdrawn coordinates along each bolt's axis.
    static constexpr float kTopShut = 1.97f, kTopOut = 3.72f;
    static constexpr float kSideShut = 2.84f, kSideOut = 6.41f;
    static constexpr float kSlideSeconds = 1.0f;

    static void Bind(FieldBinder<MiniGame2>& b);

    void Start() override;

    // Bolt `i` stands at its withdrawn position.
    bool IsWithdrawn(int i) const;

private:
    void UseItemOnBox();
    void TurnHandle(int h);
    // Slides bolt `i` to its other position; false when it stands at neither.
    bool SlideBolt(int i);
    void Check();
    void Complete();
    void WithdrawAll();
    void OpenLid();
    void TakeCharm();
    void Skip();

    bool complete_ = false;
};

}  // namespace lantern
