// Puzzle 12, the three-dial padlock: tapping a dial turns it to its next symbol. Showing the
// combination 4, 4, 1 once the story has told it (switch 336) opens the lock: a dialog, switch 224
// off, item 14, and the puzzle leaves by itself. The dials are not remembered between visits.
#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame12 : public Component {
public:
    static constexpr int kDials = 3;

    // Child d is dial d; a dial's children are its symbols in turning order, one of them shown.
    Ref<GameObject> padlock;
    Ref<GameObject> exitBtn;
    // The symbol each dial must show.
    static constexpr std::array<int, kDials> answer{4, 4, 1};

    static void Bind(FieldBinder<MiniGame12>& b);

    // The symbol dial `d` shows, -1 when none is.
    int Shown(int d) const;

    void Start() override;

private:
    void Turn(int d, int s);
    void Check();

    bool isComplete_ = false;
};

}  // namespace lantern
