// Puzzle 13, the fifteen fish: each tap on a fish is counted, and after every twelfth check the
// taps per fish are compared with a fixed pattern. The right pattern, once the story has given the
// clue (switch 337), opens the way on (switch 213 off, 236 on) with a dialog and the puzzle leaves
// by itself; anything else resets the count with a hint dialog. A tap made while the previous
// fish is still blinking cuts that blink short, so that tap is counted on its fish but gets no
// check.
#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame13 : public Component {
public:
    static constexpr int kFish = 15;
    static constexpr int kTapsPerCheck = 12;

    // Children 0 to 14 are the fish, each a click target.
    Ref<GameObject> fish;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The wanted number of taps on each fish (twelve in all).
    static constexpr std::array<int, kFish> answer{0, 1, 2, 2, 0, 0, 0, 0, 1, 2, 1, 0, 0, 3, 0};
    // Taps counted on each fish.
    std::array<int, kFish> array{};
    // Checks run since the last reset.
    int clickCount = 0;
    // The running blink of the last tapped fish.
    TweenHandle tween;

    static void Bind(FieldBinder<MiniGame13>& b);

    // A tap on fish k, as its click handler does it.
    void Tap(int k);

    void Start() override;

private:
    void StopBlink();
    void Check();
    void Reset();
    void Solved();

    Ref<GameObject> blinking_;
    bool isComplete_ = false;
};

}  // namespace lantern
