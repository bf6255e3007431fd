// Puzzle 29, the sky from the truck bed: nothing to solve. Seven stars over the water light one
// after another, a second apart, then all go out for a second, over and over, in the order the
// constellation of puzzle 30 asks for them. The water under them ripples (a drop every 5 s).
// Every opening turns switch 931 on, which puzzle 30 waits for; the first one also plays dialog
// group 491. Its exit button leaves it; there is no skip.
#pragma once

#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame29 : public Component {
public:
    static constexpr int kStars = 7;
    static constexpr float kStarSeconds = 1.0f;

    // The water; its sprite renderer is switched on a second after opening.
    Ref<GameObject> waterWaveBG;
    Ref<GameObject> exitBtn;
    // Its children are the stars in the order they light, transparent at first.
    Ref<GameObject> star;

    // The star lit last.
    int n = 0;

    static void Bind(FieldBinder<MiniGame29>& b);

    void Start() override;

private:
    Task Twinkle();
    GameObject* Star(int i) const;
};

}  // namespace lantern
