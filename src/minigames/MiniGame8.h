// Puzzle 8, the cricket and the centipede: the vegetable (item 10) laid on its spot lures the
// cricket, which leaps onto it and away and can then be picked up (item 12); the chopsticks
// (item 21) pinch the swaying centipede (item 22). Switch 729 records the vegetable, 289 the
// cricket and 290 the centipede; while switch 1035 is on the scene is shown darkened. Leaves by
// itself; the exit and the pieces do nothing while a leap or the pinch plays.
#pragma once

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame8 : public Component {
public:
    Ref<GameObject> bg;
    Ref<GameObject> cricket;
    // Its sprite is flipped back and forth to make it sway.
    Ref<GameObject> centipede;
    // Invisible until placed; child 0 is a second sprite drawn with it.
    Ref<GameObject> vegetable;
    // Children 0 and 1 are the two sticks, invisible at start and turned open in the template, so
    // that turning them to 0 closes them.
    Ref<GameObject> chopsticks;
    // The spot where the vegetable goes.
    Ref<GameObject> range;
    Ref<GameObject> exitBtn;

    // Where the chopsticks close on the centipede (local position).
    static constexpr glm::vec3 kPinchPos{3.46f, 3.75f, 0.0f};
    // The cricket's landing point on the vegetable, and how far right it waits afterwards.
    static constexpr glm::vec3 kVegetablePos{-7.82f, -0.84f, 0.0f};
    static constexpr float kCricketWaitDx = 11.0f;

    static void Bind(FieldBinder<MiniGame8>& b);

    void Start() override;
    void OnDestroy() override;

private:
    bool Blocked() const;
    void PlaceVegetable();
    void TakeCricket();
    void TouchCentipede();
    void StopSway();
    Task Sway();

    Lease autoPlot_;
    CoroutineId sway_ = 0;
    bool swaying_ = false;
    // The centipede's facing before any sway, so a restarted sway ends the way it began.
    bool restFlip_ = false;
};

}  // namespace lantern
