// Puzzle 1: a box with a grid of push buttons that locks a drawer. Each button toggles its lit
// marker; once exactly the six right buttons are lit (and the player has learnt the code, switch
// 89) the drawer slides open and shows a screwdriver, item 7.
#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame1 : public Component {
public:
    // One child per button in grid order; a button's child 0 is its lit marker (shown = lit).
    Ref<GameObject> box;
    // The drawer; open at local x 5.
    Ref<GameObject> cassette;
    Ref<GameObject> screwdriver;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The buttons that must be lit.
    static constexpr std::array<int, 6> correct = {1, 3, 4, 6, 9, 14};
    static constexpr float kOpenX = 5.0f;

    static void Bind(FieldBinder<MiniGame1>& b);

    void Start() override;

    // The button's marker is shown.
    bool IsLit(int button) const;

private:
    void PressButton(int button);
    void Check();
    void UnlightAll();
    void OpenDrawer();
    void TakeScrewdriver();
    void Skip();
};

}  // namespace lantern
