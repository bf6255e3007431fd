// Puzzle 19, the light-pattern board: 55 lamps in five rows of eleven, each tap switching one on or
// off. When the lit lamps form the board's one pattern a dialog plays, at whose end the board is
// solved (switch 707) and the fuse (item 36) is traded for item 37; from then on the board blinks
// between the pattern and its inverse, and a solved board opens blinking. Leaves by itself.
#pragma once

#include <array>

#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame19 : public Component {
public:
    static constexpr int kColumns = 11;
    static constexpr int kRows = 5;
    static constexpr int kCells = kColumns * kRows;
    // Game seconds between two steps of the blinking.
    static constexpr float kBlinkSeconds = 0.5f;

    // One child per lamp, row by row from the top left; a lamp's child 0 is its light (shown =
    // lit).
    Ref<GameObject> background;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // 1 where the lamp must be lit, in child order.
    static constexpr std::array<int, kCells> password{0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0,  //
                                                      1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1,  //
                                                      0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,  //
                                                      1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0,  //
                                                      0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0};

    static void Bind(FieldBinder<MiniGame19>& b);

    void Start() override;

    // A tap on lamp i, as its click handler does it.
    void Tap(int i);
    bool IsLit(int i) const;
    // The blinking of the solved board has begun.
    bool blinking() const { return blinking_; }

private:
    void Check();
    void Solve();
    void ShowPattern(bool inverse);
    void Skip();
    Task Success();

    bool isComplete_ = false;
    bool blinking_ = false;
};

}  // namespace lantern
