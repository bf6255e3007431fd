// Puzzle 5: a keypad with a red and a green lamp. Three key presses make an entry; the right one
// (once the story has given the code, switch 647) lights the green lamp, records the solution and
// closes the keypad after a short blink; a wrong one blinks the red lamp and clears the entry.
#pragma once

#include <array>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame5 : public Component {
public:
    // The keys in key order; each key's sprite is its press flash (transparent at rest).
    Ref<GameObject> digitalBoard;
    // Each lamp's child 0 is the lit lamp.
    Ref<GameObject> redLight;
    Ref<GameObject> greenLight;
    Ref<GameObject> exitBtn;

    // The keys to press, in order.
    static constexpr std::array<int, 3> answer = {1, 4, 1};

    // The keys pressed so far in this entry.
    std::vector<int> tempList;

    static void Bind(FieldBinder<MiniGame5>& b);

    void Start() override;

    bool IsRedLit() const;
    bool IsGreenLit() const;

private:
    void PressKey(int k);
    void Check();
    void Fail();
    void Succeed();
    Task IERedBlink();
    Task IEGreenBlink();

    CoroutineId redBlink_ = 0;
    CoroutineId greenBlink_ = 0;
};

}  // namespace lantern
