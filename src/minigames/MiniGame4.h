// Puzzle 4: a padlock with four dials. Each click on a dial shows its next symbol; once the dials
// show the combination (and the story has told it, switch 127) a dialog plays, the player gets
// item 39 and the lock closes.
#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame4 : public Component {
public:
    // Four dials; a dial's children are its symbols in order, exactly one shown at a time.
    Ref<GameObject> padlock;
    Ref<GameObject> exitBtn;

    // The symbol each dial must show.
    static constexpr std::array<int, 4> answer = {2, 2, 0, 1};

    static void Bind(FieldBinder<MiniGame4>& b);

    void Start() override;

    // The symbol dial `d` shows, -1 when none is shown.
    int Shown(int d) const;

private:
    void ClickSymbol(int d, int k);
    void Check();
};

}  // namespace lantern
